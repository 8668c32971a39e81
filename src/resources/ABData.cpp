/*
 * Opens the listed bundles one after another within the call and keeps them under their own names
 * until Clear; the callback runs even when a bundle did not open.
 */
#include "resources/ABData.h"

#include "boot/Config.h"
#include "platform/engine/Log.h"
#include "resources/AssetLoadOld.h"

void ABData::PreLoad(const std::function<void()>& callback) {
    if (!Config::IsOpenHot()) {
        if (callback)
            callback();
        return;
    }
    ABPreLoads.clear();
    LoadOne(0, callback);
}

void ABData::LoadOne(size_t index, const std::function<void()>& callback) {
    for (size_t i = index; i < prePaths.size(); ++i) {
        farsail::engine::Log::Error(prePaths[i]);
        if (farsail::engine::AssetBundle* bundle = AssetLoadOld::Instance().LoadFromFile(prePaths[i])) {
            ABPreLoads[bundle->Name()] = bundle;
        }
    }
    if (callback)
        callback();
}

void ABData::Clear() {
    for (auto& [name, bundle] : ABPreLoads) {
        // The handle reads as null once the bundle was unloaded elsewhere, so only live ones are
        // unloaded.
        if (auto* live = bundle.Get())
            live->Unload(true);
    }
    ABPreLoads.clear();
    SingleMono2<ABData>::Clear();
}
