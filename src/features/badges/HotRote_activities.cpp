// HotRote: the activity group trees. Each fill takes the registry's activity keys in
// order, keeps the open ones of its show type and adds the nodes of the activity's kind;
// a node id already present is shared.
#include <algorithm>
#include <string>
#include <vector>

#include "features/activity/ActivityCenter.h"
#include "features/badges/HotRote.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

namespace {

using Tree = HotRote::Tree;

// Builds the badge trees that follow the activity registry. Each fill puts a new root in its tree
// member, adds the fixed group nodes, then lets EachOpen pass the open activities of one show type
// to a lambda that turns the activity type into nodes through AddWith. Show types 2, 3, 4 and 5 go
// to BonuTree, RechargeTree, ActiveTree and AloneBtnTree. InitAloneBtn also rebuilds CityWarTree,
// because one of its types hangs there. Only nodes are made here; no count is set.
bool In(int32_t type, std::initializer_list<int32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Adds `id` under `parent` with the `children` ids.
void AddWith(const Tree& parent, const std::string& id, std::initializer_list<const char*> children = {}) {
    // The node has to exist before Child looks it up, because the result is dereferenced to add
    // the children.
    parent->AddTree(id);
    Tree node = parent->Child(id);
    for (const char* child : children) {
        node->AddTree(child);
    }
}

// The open activities of show type `showType`: (key, record), in the registry's order.
template <typename F>
void EachOpen(int32_t showType, F&& fill) {
    ActivityCenter& center = ActivityCenter::Instance();
    // The keys are copied before the first fill runs, so a change to the registry during a fill
    // cannot invalidate this walk.
    std::vector<std::string> keys;
    for (const auto& [key, record] : center.Activitys()) {
        keys.push_back(key);
    }
    for (const std::string& key : keys) {
        auto found = center.Activitys().find(key);
        // Skips a key that has left the registry since the copy and a key with a null record, so
        // fill can take the record by reference.
        if (found == center.Activitys().end() || !found->second) {
            continue;
        }
        if (center.GetActivityShowType(key) != showType || center.IsClose(key)) {
            continue;
        }
        fill(key, *found->second);
    }
}

}  // namespace

void HotRote::InitBonu() {
    BonuTree = NewRoot();
    BonuTree->AddTree("0");
    Tree group = BonuTree->Child("0");
    EachOpen(2, [&](const std::string& key, const TreeData::Activitysone& record) {
        const int32_t type = record.ActType();
        // A type that matches none of these branches adds no node, even though its activity is
        // open under this show type.
        if (In(type, {4, 23, 27, 28, 40, 44})) {
            AddWith(group, key);
        } else if (In(type, {5, 7})) {
            AddWith(group, key, {"0", "1"});
        } else if (type == 12) {
            AddWith(group, key);
            Tree node = group->Child(key);
            // The children are named by Period and not by row id, so rows with periods 1, 1 and 2
            // give two nodes, "1" and "2". Without the table the activity node stays childless.
            auto table = TableCache::Instance().active_level_over_lofTable();
            if (table) {
                for (const auto& [id, row] : *table) {
                    node->AddTree(farsail::Format(row->Period));
                }
            }
        } else if (type == 20) {
            AddWith(group, key, {"Give"});
        } else if (type == 22) {
            AddWith(group, key, {"Level"});
        } else if (type == 25) {
            AddWith(group, key, {"Extra"});
        }
    });
}

void HotRote::InitRecharge() {
    RechargeTree = NewRoot();
    RechargeTree->AddTree("0");
    Tree group = RechargeTree->Child("0");
    auto types = TableCache::Instance().activity_typeTable();
    EachOpen(3, [&](const std::string& key, const TreeData::Activitysone& record) {
        const int32_t type = record.ActType();
        Tree target = group;
        auto row = types ? types->Get(type) : nullptr;
        // A nonzero Parent puts the activity one level deeper, under a group node named by the
        // negated parent: Parent 7 gives "0" / "-7" / key. With no table, no row or Parent 0 it
        // sits directly under "0".
        if (row && row->Parent != 0) {
            // Widening to 64 bits before the minus keeps the negation from overflowing for the
            // smallest 32-bit value.
            const std::string id = farsail::Format(-int64_t{row->Parent});
            // The group node is added before the type is tested, so it appears even when no branch
            // below adds an activity to it.
            group->AddTree(id);
            target = group->Child(id);
        }
        if (In(type, {8, 9, 10, 11, 13, 14, 15, 16, 32, 34, 35})) {
            AddWith(target, key);
        } else if (type == 6) {
            AddWith(target, key, {"0", "1"});
        } else if (type == 19) {
            AddWith(target, key);
            Tree node = target->Child(key);
            auto gifts = TableCache::Instance().active_gift_typeTable();
            if (gifts) {
                for (const auto& [id, giftRow] : *gifts) {
                    // The child is named by the row's key, so each gift row gets a node of its
                    // own.
                    node->AddTree(farsail::Format(id));
                }
            }
        }
    });
}

void HotRote::InitActive() {
    ActiveTree = NewRoot();
    // Both groups are made up front because the lambda fetches them with Child and hands them
    // straight to AddWith.
    ActiveTree->AddTree("0");
    ActiveTree->AddTree("1");
    auto ranks = TableCache::Instance().growth_rankTable();
    EachOpen(4, [&](const std::string& key, const TreeData::Activitysone& record) {
        if (record.ActType() == 18) {
            AddWith(ActiveTree->Child("0"), key);
        } else if (record.ActType() == 17) {
            auto rank = ranks ? ranks->Get(record.RankId()) : nullptr;
            // A missing rank row is logged but does not drop the activity: it falls into group
            // "0", like a rank whose isCross is not 1. A missing table counts as a missing row for
            // each type 17 activity.
            if (!rank) {
                farsail::engine::Log::Error("growth_rank: no row " + farsail::Format(record.RankId()) +
                                            " for " + key);
            }
            AddWith(ActiveTree->Child(rank && rank->isCross == 1 ? "1" : "0"), key);
        }
    });
}

void HotRote::InitCityWar() {
    CityWarTree = NewRoot();
    CityWarTree->AddTree("0");
    CityWarTree->AddTree("1");
}

void HotRote::InitAloneBtn() {
    AloneBtnTree = NewRoot();
    AloneBtnTree->AddTree("0");
    // This must run before EachOpen, since type 41 below adds its activities to CityWarTree.
    // Calling InitCityWar alone later leaves both of its groups empty.
    InitCityWar();
    Tree group = AloneBtnTree->Child("0");
    EachOpen(5, [&](const std::string& key, const TreeData::Activitysone& record) {
        switch (record.ActType()) {
            case 21:
                // Apart from type 41, the nodes here have fixed names instead of the activity key,
                // so two open activities of the same type share one node.
                AddWith(group, "ActiveSiegePirate", {"0", "1"});
                break;
            case 24:
                AddWith(group, "ActiveTriggerGift");
                break;
            case 26:
                AddWith(group, "ActiveShipRisk", {"Gift", "Dice"});
                break;
            case 30:
                AddWith(group, "ActiveEveryOneOrb");
                break;
            case 33:
                // CheckOneHeroUpStar looks for its per-hero nodes under this name, so the two
                // strings must stay equal.
                AddWith(group, "ActiveUpStar");
                break;
            case 36:
                AddWith(group, "ActiveNewScoop", {"Task", "System"});
                break;
            case 37:
                AddWith(group, "ActiveNewFrist");
                break;
            case 38:
                AddWith(group, "ActiveSevenDay");
                break;
            case 39:
                AddWith(group, "ActivePublicTestGift");
                break;
            case 41:
                // The key is the node id here, so several open activities of this type keep
                // separate nodes.
                AddWith(CityWarTree->Child("0"), key);
                break;
            case 42:
                AddWith(group, "ActiveMorePower");
                break;
            case 43:
                AddWith(group, "ActiveSeasonTask", {"Level"});
                break;
            default:
                break;
        }
    });
}
