/*
 * Keeps union records by id and answers what the player's union position permits. InitUnions
 * writes the wanted ids into the data tree and sends the request; on the reply the tree's records
 * go through SetUnion into `dic`, where GetUnion finds them. The player's own union id and
 * position are not stored here but read from the tree at each call, so they read as none while
 * there is no tree.
 */
#include "features/UnionData.h"

#include <optional>

#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/TreeData.gen.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/NumberFormat.h"
#include "util/StringTool.h"

namespace {

TreeData::Root* Tree() {
    return AllValueData::Instance().rootData.get();
}

int32_t OwnServerId() {
    TreeData::Root* root = Tree();
    return root != nullptr ? root->Our()->Role()->SerId() : 0;
}

}  // namespace

void UnionData::InitUnions(int32_t pull, const std::vector<std::string>& unionIds, std::function<void()> callback) {
    std::vector<std::string> ask;
    for (const std::string& id : unionIds) {
        // An id that occurs twice in the input is asked for twice, since `dic` is filled only by
        // the reply.
        if (id.empty() || (pull == 0 && dic.find(id) != dic.end())) {
            continue;
        }
        ask.push_back(id);
    }
    TreeData::Root* root = Tree();
    if (ask.empty() || root == nullptr) {
        // The callback runs even when nothing could be fetched, so a caller waiting for it can go
        // on; GetUnion then hands out placeholders for the missing ids.
        if (!ask.empty()) {
            farsail::engine::Log::Error("UnionData.InitUnions: no data tree, unions not fetched");
        }
        if (callback) {
            callback();
        }
        return;
    }
    auto list = std::make_shared<farsail::TreeList<TreeData::StrIdsone>>();
    for (const std::string& id : ask) {
        auto entry = std::make_shared<TreeData::StrIdsone>();
        entry->Key(id);
        list->push_back(std::move(entry));
    }
    // The request call takes only the callback, so the ids have to be in the tree's Temp node
    // before it is made.
    root->Our()->Temp()->StrIds(list);
    ProtoCenter::Common_GetUnions([callback = std::move(callback)] {
        std::vector<std::shared_ptr<TreeData::Unionsone>> arrived;
        // The tree is looked up again because it may have been replaced or dropped between request
        // and reply.
        if (TreeData::Root* now = Tree()) {
            for (const auto& entry : *now->All()->Union()->Unions()) {
                arrived.push_back(entry);
            }
        }
        UnionData::Instance().SetUnion(arrived);
        if (callback) {
            callback();
        }
    });
}

void UnionData::SetUnion(const std::vector<std::shared_ptr<TreeData::Unionsone>>& unions) {
    for (const auto& entry : unions) {
        if (!entry) {
            continue;
        }
        // 120034 becomes 34, while 20000 becomes 0 and so takes the player's own server. The value
        // is written back into the shared record itself; reducing it a second time changes
        // nothing.
        int32_t serId = entry->SerId() % 10000;
        if (serId == 0) {
            serId = OwnServerId() % 10000;
        }
        entry->SerId(serId);
        dic.insert_or_assign(entry->Key(), entry);
    }
}

std::shared_ptr<TreeData::Unionsone> UnionData::GetUnion(const std::string& unionId) const {
    if (auto found = dic.find(unionId); found != dic.end()) {
        return found->second;
    }
    // A new object for each call, so changes made to it do not reach the cache or other callers.
    auto placeholder = std::make_shared<TreeData::Unionsone>();
    placeholder->Key(unionId);
    placeholder->Lv(1);
    return placeholder;
}

std::string UnionData::myUnionId() const {
    TreeData::Root* root = Tree();
    return root != nullptr ? root->All()->Union()->MyUnionId() : std::string();
}

bool UnionData::HaveUnion() const {
    return !myUnionId().empty();
}

std::shared_ptr<TreeData::Unionsone> UnionData::myUnionData() const {
    return GetUnion(myUnionId());
}

namespace {

// The lowest-ranking position allowed `demand`, or nullopt (logged) without its row.
std::optional<int32_t> AllowedPosition(tableMenu::union_permission demand) {
    const int32_t id = static_cast<int32_t>(demand);
    auto row = TableCache::Instance().union_permissionTable()->Get(id);
    if (!row) {
        farsail::engine::Log::Error("union_permission: no row " + farsail::Format(id));
        return std::nullopt;
    }
    return row->union_member_type;
}

}  // namespace

bool UnionData::GetLimits(tableMenu::union_permission demand, std::int32_t indexPos) const {
    TreeData::Root* root = Tree();
    const int32_t pos = root != nullptr ? root->All()->Union()->Pos() : 0;
    if (pos == 0) {
        return false;
    }
    std::optional<int32_t> allowed = AllowedPosition(demand);
    // The second limit is strict: at position 2 with 3 allowed, an `indexPos` of 3 passes, but 2
    // fails because equals may not act on each other.
    return allowed && pos <= *allowed && (indexPos == 0 || pos < indexPos);
}

std::string UnionData::GetLimitsPosName(tableMenu::union_permission demand) const {
    std::optional<int32_t> allowed = AllowedPosition(demand);
    if (!allowed) {
        return {};
    }
    std::vector<std::string> names;
    for (const auto& [id, row] : *TableCache::Instance().union_member_typeTable()) {
        if (id <= *allowed) {
            names.push_back(row->name());
        }
    }
    return StringTool::Join(StringTool::ChangeTextStr("和"), names, [](const std::string& name) { return name; });
}
