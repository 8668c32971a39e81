#pragma once
// The scene layout: the stored record SceneCacheData (the one format of a layout
// asset, "Res/AutoMesh/Auto1/" + scene id) and its in-memory form SceneData with the
// placed NPCs, portals, buildings and collectables as run-time objects.
//
// Layouts are read on demand and kept in SceneMainData::CacheSceneDatas by scene id
// (the id "100" is read as "1001"); every caller of the cache gets the same object,
// and a SceneData holds the very floor, platform and editor-floor arrays that were
// read from the asset. A missing or damaged asset is an error and nothing is cached.
//
// The editor saves (SaveToCache, SaveToFile, XMLSerialize) write under the data
// folder; the name must be decimal digits, anything else is refused. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "scene/SceneBuidingData.h"
#include "scene/SceneCollectData.h"
#include "scene/SceneLayout.gen.h"
#include "scene/SceneNpcData.h"
#include "scene/ScenePortalData.h"

class SceneData : public SceneDataFields {
public:
    SceneData() = default;

    // The layout of a scene by its id text, from the cache when isUseCache and cached;
    // otherwise read from its asset and (re)stored in the cache.
    static farsail::Result<std::shared_ptr<SceneData>> ReadToFile(const std::string& name, bool isUseCache);
    // Reads the asset and converts it (SceneCameraType is not carried over).
    static farsail::Result<std::shared_ptr<SceneData>> ReadByCache(const std::string& name);

    // "Res/AutoMesh/Auto/".
    static std::string SavePath();
    // Editor: the stored record of this layout written as the asset `name`.
    [[nodiscard]] farsail::Result<void> SaveToCache(const std::string& name) const;
    [[nodiscard]] farsail::Result<void> SaveToFile(const std::string& name) const {
        return SaveToCache(name);
    }
    // Editor: the whole layout as XML (data folder + "/" + SavePath() + name + ".XML").
    [[nodiscard]] farsail::Result<void> XMLSerialize(const std::string& name) const;
    // Editor: reads that XML and adds the listed NPCs, portals and buildings by their Id.
    static farsail::Result<std::shared_ptr<SceneData>> XMLDeSerialize(const std::string& name);
};
