#pragma once
// The one holder of the platform services the game reaches through an interface:
// the configuration host, the credential store, the asset source (until the
// resource layer loads assets itself) and the device clock. Everything else the
// game calls directly.
//
//   PlatformService<Service>::Get()      the installed service; Service::MakeDefault()
//                                        builds the default on first use
//   PlatformService<Service>::Shared()   the same, shared
//   PlatformService<Service>::Install(s) replaces it (a platform layer, or a test)
//   PlatformService<Service>::Reset()    back to the default, built afresh on next use
//   PlatformService<Service>::Installed() what is installed now (null: the default, unbuilt)
//
// PlatformServiceScope installs a service for the life of the object and puts the
// previous one back on the way out (tests). Main thread only; nothing is locked.
#include <memory>
#include <utility>

namespace farsail {

template <typename Service>
class PlatformService {
public:
    static Service& Get() {
        std::shared_ptr<Service>& slot = Slot();
        if (!slot) {
            slot = Service::MakeDefault();
        }
        return *slot;
    }
    // The same, shared: for work that goes on elsewhere and keeps the service it began with
    // through a later swap, or through the process's exit (which destroys the holder).
    static std::shared_ptr<Service> Shared() {
        Get();
        return Slot();
    }
    static void Install(std::shared_ptr<Service> service) { Slot() = std::move(service); }
    static void Reset() { Slot().reset(); }
    // What Install put in (null while the default is in use and not built yet).
    static std::shared_ptr<Service> Installed() { return Slot(); }

private:
    static std::shared_ptr<Service>& Slot() {
        static std::shared_ptr<Service> slot;
        return slot;
    }
};

// Installs `service` now and puts back what was installed before when it ends (scopes nest).
template <typename Service, typename Impl = Service>
class PlatformServiceScope {
public:
    explicit PlatformServiceScope(std::shared_ptr<Impl> installed)
        : service(std::move(installed)), m_previous(PlatformService<Service>::Installed()) {
        PlatformService<Service>::Install(service);
    }
    template <typename... Args>
    static PlatformServiceScope Make(Args&&... args) {
        return PlatformServiceScope(std::make_shared<Impl>(std::forward<Args>(args)...));
    }
    ~PlatformServiceScope() { PlatformService<Service>::Install(std::move(m_previous)); }
    PlatformServiceScope(const PlatformServiceScope&) = delete;
    PlatformServiceScope& operator=(const PlatformServiceScope&) = delete;

    Impl& operator*() const { return *service; }
    Impl* operator->() const { return service.get(); }

    std::shared_ptr<Impl> service;

private:
    std::shared_ptr<Service> m_previous;
};

}  // namespace farsail
