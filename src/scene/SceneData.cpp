#include "scene/SceneData.h"

#include <algorithm>

#include "boot/ConfigHost.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/FileUtil.h"
#include "util/NumberFormat.h"
#include "util/ReadAndSaveTool1.h"
#include "util/SerializeHelper1.h"

using farsail::Error;
using farsail::Result;

namespace {

constexpr const char* kAssetFolder = "Res/AutoMesh/Auto1/";
constexpr const char* kXmlFolder = "Res/AutoMesh/Auto/";

// Editor save names are scene ids: decimal digits only.
Result<std::string> EditorPath(const std::string& name, const std::string& folder, const std::string& extension) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return Error{"the layout name '" + name + "' is not a scene id"};
    }
    Result<std::filesystem::path> path =
        farsail::SafeJoin(farsail::boot::Host().DataPath(), folder + name + extension);
    if (!path) {
        return Error{path.error()};
    }
    return path->string();
}

}  // namespace

// ------------------------------------------------------------------ OneFloorData

float OneFloorData::MiddleX() {
    if (MiddleXCache == 0) {
        MiddleXCache = (leftPos->x + rightPos->x) / 2;
    }
    return MiddleXCache;
}

// ------------------------------------------------------------------ SceneCacheData

std::string SceneCacheData::SavePath() { return kAssetFolder; }

Result<std::shared_ptr<SceneCacheData>> SceneCacheData::ReadByFile(const std::string& name) {
    const std::string path = kAssetFolder + name;
    bool missing = false;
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

// ------------------------------------------------------------------ placed objects

namespace {

// The stored fields of a placed object, from its stored record to its run-time object
// or back.
template <typename A, typename B>
void CopyNpc(const A& from, B& to) {
    to.Id = from.Id;
    to.pos = from.pos;
    to.rota = from.rota;
    to.isLeft = from.isLeft;
    to.prarm = from.prarm;
    to.aiId = from.aiId;
    to.skelPath = from.skelPath;
    to.name = from.name;
    to.floorIndex = from.floorIndex;
    to.scale = from.scale;
    to.npcTalk = from.npcTalk;
    to.rangX = from.rangX;
}

template <typename A, typename B>
void CopyPortal(const A& from, B& to) {
    to.Id = from.Id;
    to.gotoName = from.gotoName;
    to.funEvent = from.funEvent;
    to.pos = from.pos;
    to.rota = from.rota;
    to.needRoleLv = from.needRoleLv;
    to.floorIndex = from.floorIndex;
    to.gotoSceneId = from.gotoSceneId;
}

template <typename A, typename B>
void CopyBuilding(const A& from, B& to) {
    to.Id = from.Id;
    to.funEvent = from.funEvent;
    to.buildName = from.buildName;
    to.buildPic = from.buildPic;
    to.icon = from.icon;
    to.gotoName = from.gotoName;
    to.pos = from.pos;
    to.rota = from.rota;
    to.needRoleLv = from.needRoleLv;
    to.floorIndex = from.floorIndex;
    to.isShowBuildName = from.isShowBuildName;
}

template <typename A, typename B>
void CopyCollect(const A& from, B& to) {
    to.itemName = from.itemName;
    to.skelId = from.skelId;
    to.moveAI = from.moveAI;
    to.Id = from.Id;
    to.awardItemId = from.awardItemId;
    to.awardMin = from.awardMin;
    to.awardMax = from.awardMax;
    to.floors = from.floors;
    to.posLsts = from.posLsts;
    to.isSearch = from.isSearch;
}

// The fields both forms share, the three arrays by reference.
template <typename A, typename B>
void CopyCommon(const A& from, B& to) {
    to.isRota = from.isRota;
    to.scale = from.scale;
    to.portalModify = from.portalModify;
    to.fontscale = from.fontscale;
    to.enemyfontscale = from.enemyfontscale;
    to.buildfontscale = from.buildfontscale;
    to.roleRota = from.roleRota;
    to.skelRota = from.skelRota;
    to.ratio = from.ratio;
    to.BridgeWidth = from.BridgeWidth;
    to.sceneName = from.sceneName;
    to.sceneType = from.sceneType;
    to.rangX = from.rangX;
    to.highPanelDatas = from.highPanelDatas;
    to.cacheFloorDatas = from.cacheFloorDatas;
    to.floorDatas = from.floorDatas;
}

}  // namespace

void SceneNpcData::SetPubStoryId(const std::string& sceneName, const std::shared_ptr<SceneData>& data) {
    const std::shared_ptr<farsail::OrderedMap<std::int32_t, std::int32_t>> pubs = SceneMainData::HeroPubIds;
    if (sceneName != "1005" || !pubs || !data) {
        return;
    }
    std::int32_t i = 0;
    for (const auto& [storyId, heroId] : *pubs) {
        ++i;
        auto found = data->npcDatas.find(-i);
        if (found == data->npcDatas.end()) {
            continue;
        }
        std::shared_ptr<SceneNpcData> npc = found->second;
        data->npcDatas.erase(found);
        npc->skelPath = farsail::Format(heroId);
        auto row = TableCache::Instance().heroTable()->Get(heroId);
        npc->name = row ? row->name() : std::string();
        npc->Id = heroId;
        data->npcDatas.insert_or_assign(heroId, npc);
    }
}

void SceneNpcData::StopLookAt() {
    if (farsail::engine::Behaviour* walker = lookAtMove.Get()) {
        walker->SetEnabled(true);
    }
    lookAtMove = nullptr;
}

// ------------------------------------------------------------------ SceneData

std::string SceneData::SavePath() { return kXmlFolder; }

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
        SceneNpcData::SetPubStoryId(key, *read);
    }
    SceneMainData::CacheSceneDatas.insert_or_assign(key, *read);
    return read;
}

Result<std::shared_ptr<SceneData>> SceneData::ReadByCache(const std::string& name) {
    Result<std::shared_ptr<SceneCacheData>> stored = SceneCacheData::ReadByFile(name);
    if (!stored) {
        farsail::engine::Log::Error(stored.error());
        return Error{stored.error()};
    }
    const SceneCacheData& from = **stored;
    auto data = std::make_shared<SceneData>();
    CopyCommon(from, *data);
    if (data->enemyfontscale == 0) {
        data->enemyfontscale = data->fontscale;
    }
    if (data->buildfontscale == 0) {
        data->buildfontscale = data->fontscale;
    }
    for (const auto& [key, npc] : from.npcDatas) {
        auto to = std::make_shared<SceneNpcData>();
        CopyNpc(*npc, *to);
        data->npcDatas.insert_or_assign(key, to);
    }
    for (const auto& [key, portal] : from.portalDatas) {
        auto to = std::make_shared<ScenePortalData>();
        CopyPortal(*portal, *to);
        data->portalDatas.insert_or_assign(key, to);
    }
    for (const auto& [key, building] : from.buidingDatas) {
        auto to = std::make_shared<SceneBuidingData>();
        CopyBuilding(*building, *to);
        data->buidingDatas.insert_or_assign(key, to);
    }
    for (const auto& [key, collect] : from.collectDatas) {
        auto to = std::make_shared<SceneCollectData>();
        CopyCollect(*collect, *to);
        data->collectDatas.insert_or_assign(key, to);
    }
    return data;
}

Result<void> SceneData::SaveToCache(const std::string& name) const {
    SceneCacheData cache;
    CopyCommon(*this, cache);
    for (const auto& [key, npc] : npcDatas) {
        auto to = std::make_shared<SceneNpcDataCache>();
        CopyNpc(*npc, *to);
        cache.npcDatas.insert_or_assign(key, to);
    }
    for (const auto& [key, portal] : portalDatas) {
        auto to = std::make_shared<ScenePortalDataCache>();
        CopyPortal(*portal, *to);
        cache.portalDatas.insert_or_assign(key, to);
    }
    for (const auto& [key, building] : buidingDatas) {
        auto to = std::make_shared<SceneBuidingDataCache>();
        CopyBuilding(*building, *to);
        cache.buidingDatas.insert_or_assign(key, to);
    }
    for (const auto& [key, collect] : collectDatas) {
        auto to = std::make_shared<SceneCollectDataCache>();
        CopyCollect(*collect, *to);
        cache.collectDatas.insert_or_assign(key, to);
    }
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
