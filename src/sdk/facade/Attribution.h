#pragma once
// Install-attribution entry points for the script assembly. The attribution service
// is not wired into this build: every event returns without effect. The host
// component only applies the target frame rate when it is created.
#include <cstdint>
#include <string>

#include "boot/Single2.h"
#include "boot/SingleMono2.h"

class AttributionSdk : public Single2<AttributionSdk> {
public:
    // Nothing sets it in this build.
    static inline bool _isInitialized = false;

    void PurchaseEvent(const std::string& money, int32_t recharge_type, const std::string& activityId,
                       const std::string& currency, int32_t buyTime) {}
    void LevelEvent(int32_t level) {}
    void LoginEvent(const std::string& serverId) {}
};

// The scene object hosting the attribution service; sets the engine's target frame
// rate to Config::Frame() when created. Nothing in the game creates it.
class AttributionObjectMono : public SingleMono2<AttributionObjectMono> {
protected:
    void OnCreate() override;
};
