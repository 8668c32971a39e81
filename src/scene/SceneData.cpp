/*
 * Loads, caches and saves scene layouts, and converts between the stored record and the in-memory
 * form. ReadToFile checks the shared cache, then goes through ReadByCache to
 * SceneCacheData::ReadByFile and keeps only a successful result; errors travel back as Result
 * values. Saving runs the other way, from SceneData through a temporary SceneCacheData to a file,
 * while XML is a separate path that leaves the cache alone. OneFloorData works out a floor's
 * middle and holds an object within that floor's limits.
 */
#include "scene/SceneData.h"

#include "platform/engine/Object.h"

#include <algorithm>

#include "boot/ConfigHost.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/ReadAndSaveTool1.h"
#include "util/SerializeHelper1.h"

using farsail::Error;
using farsail::Result;

namespace {

constexpr const char* kAssetFolder = "Res/AutoMesh/Auto1/";
constexpr const char* kXmlFolder = "Res/AutoMesh/Auto/";

// Editor save names are scene ids: decimal digits only.
Result<std::string> EditorPath(const std::string& name, const std::string& folder,
                               const std::string& extension) {
    // The empty test is needed because all_of is true for an empty string. Digits only also keeps
    // separators and dots out of the path: "5301" passes, "../5301" is refused.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return Error{"the layout name '" + name + "' is not a scene id"};
    }
    Result<std::filesystem::path> path = farsail::SafeJoin(
        farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath(), folder + name + extension);
    if (!path) {
        return Error{path.error()};
    }
    return path->string();
}

}  // namespace

// ------------------------------------------------------------------ OneFloorData

float OneFloorData::MiddleX() {
    // 0 marks a midpoint not yet computed. Limits of -4 and 10 store 3, and later changes to them
    // are not seen; limits of -5 and 5 give 0, which is simply computed again on the next call.
    if (MiddleXCache == 0) {
        MiddleXCache = (leftPos->x + rightPos->x) / 2;
    }
    return MiddleXCache;
}

void OneFloorData::SetInRange(const farsail::engine::Ref<farsail::engine::SceneObject>& tran) {
    farsail::engine::SceneObject* node = tran.Get();
    if (node == nullptr) {
        return;
    }
    farsail::engine::Transform& t = node->GetTransform();
    auto vec = [](const Vector3Asset& v) { return farsail::engine::Vec3{v.x, v.y, v.z}; };
    const float x = t.LocalPosition().x;
    if (x < leftPos->x) {
        // The whole stored point is assigned, so y and z change along with x when a limit is
        // crossed. Within the limits nothing is written.
        t.SetLocalPosition(vec(*leftPos));
    } else if (x > rightPos->x) {
        t.SetLocalPosition(vec(*rightPos));
    }
    // The angle as the engine reports it, 0 to 360.
    const float angle = t.LocalEulerAngles().x;
    if (angle < downPos->x) {
        t.SetLocalEulerAngles(vec(*downPos));
    } else if (angle > upPos->x) {
        t.SetLocalEulerAngles(vec(*upPos));
    }
}

// ------------------------------------------------------------------ SceneCacheData

std::string SceneCacheData::SavePath() {
    return kAssetFolder;
}

Result<std::shared_ptr<SceneCacheData>> SceneCacheData::ReadByFile(const std::string& name) {
    const std::string path = kAssetFolder + name;
    bool missing = false;
    // The flag records that the reader fell back to the factory, so the empty record made there
    // becomes an error instead of passing for a layout.
    Result<std::shared_ptr<SceneCacheData>> read = ReadAndSaveToolSomeOne::Read<SceneCacheData>(path, [&] {
        missing = true;
        return std::make_shared<SceneCacheData>();
    });
    if (missing) {
        return Error{"cannot find this sceneName:" + path + ".bin"};
    }
    return read;
}

Result<void> SceneCacheData::SaveToFile(const std::string& name) const {
    Result<std::string> path = EditorPath(name, kAssetFolder, ".bytes");
    if (!path) {
        farsail::engine::Log::Error(path.error());
        return Error{path.error()};
    }
    return ReadAndSaveToolSomeOne::Save<SceneCacheData>(*this, *path);
}

// ------------------------------------------------------------------ SceneData

std::string SceneData::SavePath() {
    return kXmlFolder;
}

Result<std::shared_ptr<SceneData>> SceneData::ReadToFile(const std::string& name, bool isUseCache) {
    const std::string key = name == "100" ? "1001" : name;
    if (isUseCache) {
        auto cached = SceneMainData::CacheSceneDatas.find(key);
        if (cached != SceneMainData::CacheSceneDatas.end()) {
            return cached->second;
        }
    }
    Result<std::shared_ptr<SceneData>> read = ReadByCache(key);
    if (!read) {
        return read;
    }
    if (!SceneMainData::IsUseEditorTool) {
        // Done before the layout enters the cache, so it runs once per read and not on a cache
        // hit.
        SceneNpcData::SetPubStoryId(key, *read);
    }
    // With isUseCache false this replaces the entry, and holders of the earlier object keep that
    // one. A failed read has returned above, leaving any earlier entry in place.
    SceneMainData::CacheSceneDatas.insert_or_assign(key, *read);
    return read;
}

Result<std::shared_ptr<SceneData>> SceneData::ReadByCache(const std::string& name) {
    Result<std::shared_ptr<SceneCacheData>> stored = SceneCacheData::ReadByFile(name);
    if (!stored) {
        farsail::engine::Log::Error(stored.error());
        return Error{stored.error()};
    }
    auto data = std::make_shared<SceneData>();
    data->CopyFrom(**stored);  // SceneCameraType is not carried over
    // A font scale of 0 counts as not set and takes the general one: fontscale 1.5 with
    // enemyfontscale 0 gives 1.5 for enemies.
    if (data->enemyfontscale == 0) {
        data->enemyfontscale = data->fontscale;
    }
    if (data->buildfontscale == 0) {
        data->buildfontscale = data->fontscale;
    }
    return data;
}

Result<void> SceneData::SaveToCache(const std::string& name) const {
    SceneCacheData cache;
    CopyTo(cache);  // SceneCameraType is not carried over
    return cache.SaveToFile(name);
}

Result<void> SceneData::XMLSerialize(const std::string& name) const {
    Result<std::string> path = EditorPath(name, kXmlFolder, ".XML");
    if (!path) {
        farsail::engine::Log::Error(path.error());
        return Error{path.error()};
    }
    return SerializeHelper1::XMLInstaceToFile<SceneData>(*this, *path);
}

Result<std::shared_ptr<SceneData>> SceneData::XMLDeSerialize(const std::string& name) {
    Result<std::string> path = EditorPath(name, kXmlFolder, ".XML");
    if (!path) {
        return Error{path.error()};
    }
    Result<std::shared_ptr<SceneData>> read = SerializeHelper1::XMLFileToInstance<SceneData>(*path);
    if (!read) {
        return read;
    }
    SceneData& data = **read;
    // The listed entries are put into the maps by Id and must not be null. With a repeated Id the
    // later entry replaces the earlier one.
    for (const std::shared_ptr<SceneNpcData>& npc : data.npcDatas1) {
        data.npcDatas.insert_or_assign(npc->Id, npc);
    }
    for (const std::shared_ptr<ScenePortalData>& portal : data.portalDatas1) {
        data.portalDatas.insert_or_assign(portal->Id, portal);
    }
    for (const std::shared_ptr<SceneBuidingData>& building : data.buidingDatas1) {
        data.buidingDatas.insert_or_assign(building->Id, building);
    }
    return read;
}
