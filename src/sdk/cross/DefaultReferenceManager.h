#pragma once
// The reference table: engine-side objects the Java side may call, by id.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "sdk/cross/Api.h"

namespace Kestrin::Cross::Impl {

// The table of engine-side objects the Java side may call. Ids run 0, 1, 2, ...
// and are never given twice; -1 holds the preset object.
class DefaultReferenceManager : public Api::IReferenceManager,
                                public Api::IAttachCrossContext,
                                public std::enable_shared_from_this<DefaultReferenceManager> {
public:
    int64_t Ref(const TypeDesc& type, Box object) override;
    // Unknown ids are ignored.
    void UnRef(int64_t id) override;
    // An unknown id fails with "objRef: {id} not found!".
    Api::TypedObject Get(int64_t id) const override;
    void PutPresetObject(Api::TypedObject object) override;
    // Entries held now (the preset included).
    size_t LiveCount() const;

    std::function<void()> OnProvide(Api::ICrossContext& context) override;

private:
    mutable std::mutex m_lock;
    int64_t _currentRef = 0;
    std::unordered_map<int64_t, Api::TypedObject> _reg;
};

}  // namespace Kestrin::Cross::Impl
