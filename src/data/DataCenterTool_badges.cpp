// DataCenterTool: the exploration handbook's badge nodes.
#include <string>

#include "data/DataCenterTool.h"
#include "features/UnLockMgr.h"
#include "features/badges/HotRote.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"

namespace {

constexpr std::int32_t kHandbookUnlock = 31;

HotRote::Tree Tab(std::int32_t tab) { return HotRote::NodeAt(HotRote::Instance().PicExploreTree, {farsail::Format(tab)}); }

}  // namespace

void DataCenterTool::AddPicExploreNode(std::int32_t tab, std::int32_t id) {
    if (HotRote::Tree node = Tab(tab)) {
        HotRote::Instance().AddAndSetOnePicTree(node, id);
    }
}

void DataCenterTool::SetDetialExploreHotTree(std::int32_t tab) {
    HotRote::Tree node = Tab(tab);
    if (!node) {
        return;
    }
    for (const auto& [id, row] : *TableCache::Instance().handbook_detailedTable()) {
        if (row->handbook_type == tab) {
            node->AddTree(farsail::Format(id));
        }
    }
}

bool DataCenterTool::ExploreBadgesOpen() { return UnLockMgr::IsUIOpenSystem(kHandbookUnlock); }

void DataCenterTool::SetPicExploreState(std::int32_t tab, std::string_view key, bool collected) {
    HotRote::Tree node = HotRote::NodeAt(Tab(tab), {std::string(key), "1"});
    if (!node) {
        farsail::engine::Log::Error("探险图鉴标签" + farsail::Format(tab) + "缺少key:" + std::string(key));
        return;
    }
    node->hotNum(collected ? 1 : 0);
}

void DataCenterTool::CheckPicExploreStatus(std::int32_t id, std::int32_t tab) {
    if (!ExploreBadgesOpen()) {
        return;
    }
    if (HotRote::Tree node = HotRote::NodeAt(Tab(tab), {farsail::Format(id)})) {
        node->hotNum(TextTool::GetItemNum(id) > 0 ? 1 : 0);
    }
}
