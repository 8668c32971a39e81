#pragma once
// For the life of the object: table texts held in memory (the test adds the rows
// it needs), a fresh data tree installed as AllValueData's root (NoTree() takes it
// away), the table manager dropped at the end, an empty toast queue and the world-scene state
// the text helpers read at its start values. Everything is put back afterwards.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Toasts.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/TaskData.h"
#include "features/guides/GuideMgr.h"
#include "features/world/CrossAreaAccessor.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/ui/Canvas.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "tables/RowFormat.h"
#include "tables/TableTextSource.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/Msg.h"

namespace farsail::testing {

// The world-scene fields the helpers read, put to their start values now and again
// at the end.
class SceneStateScope {
public:
    SceneStateScope() { Restore(); }
    ~SceneStateScope() { Restore(); }
    SceneStateScope(const SceneStateScope&) = delete;
    SceneStateScope& operator=(const SceneStateScope&) = delete;

    static void Restore() {
        SceneMainData::Clear();
        SceneMainData::dic.clear();
        SceneMainData::afterDic.clear();
        SceneMainData::afterCallbacks.clear();
        SceneMainData::CheckSomeOneId = 0;
        SceneMainData::BlackRoleIds.clear();
        SceneMainData::BlockRoleIds.clear();
        SceneMainData::OurRoleId = 0;
        SceneMainData::userInfoTime = 60;
        SceneMainData::sceneType = {};
        SceneMainData::modifyNorLv = {{1, 50}, {4, 10}, {7, 10}, {10, 15}};
        SceneMainData::CanvasScaler = 1.0f;
        SceneMainData::TipsTaskHand = false;
        SceneMainData::OurItemPos = std::make_shared<ItemPosData>();
        SceneMainData::OpenTipNames.clear();
        SceneMainData::ShowMountsOverdue = false;
        SceneMainData::OurRoleIcon = 0;
        SceneMainData::OurRoleLv = 0;
        SceneMainData::isEditorTool = false;
        TaskData::Instance().clear();
        GuideMgr::Instance().clear();
        CrossAreaAccessor::Instance().clear();
        Msg::Clear();
    }
};

class LookupsScope {
public:
    LookupsScope()
        : m_tables(std::make_shared<tables::MemoryTableTextSource>()),
          root(std::make_shared<TreeData::Root>()),
          m_oldRoot(AllValueData::Instance().rootData) {
        PlatformService<tables::TableTextSource>::Install(m_tables);
        TableCache::Instance().clear();
        AllValueData::Instance().rootData = root;
    }
    ~LookupsScope() {
        AllValueData::Instance().rootData = m_oldRoot;
        TableMgr::Instance().clear();
        TableCache::Instance().clear();
        PlatformService<tables::TableTextSource>::Reset();
    }
    LookupsScope(const LookupsScope&) = delete;
    LookupsScope& operator=(const LookupsScope&) = delete;

    // Adds row `id` to the table text of `asset`: `width` cells, "0" in every
    // cell that `cells` (by cell index) does not give.
    void AddRow(const std::string& asset, int width, int32_t id, const std::map<int, std::string>& cells) {
        std::string text;
        for (int i = 0; i < width; ++i) {
            if (i > 0) {
                text += "↕";
            }
            auto it = cells.find(i);
            text += i == 0 ? std::to_string(id) : it == cells.end() ? "0" : it->second;
        }
        text += "⋚";
        m_tables->Append(asset, text);
        TableCache::Instance().clear();
    }

    // Adds row `id` to the table of R: the named columns set, "0" in every other cell.
    template <typename R>
    void AddRowOf(int32_t id, const std::map<std::string_view, std::string>& columns) {
        const tables::RowFormat& format = R::Format();
        std::map<int, std::string> cells;
        for (const auto& [name, value] : columns) {
            bool found = false;
            for (const tables::Column& column : format.columns) {
                if (column.name == name) {
                    cells[column.cell] = value;
                    found = true;
                }
            }
            EXPECT_TRUE(found) << format.className << " has no column " << name;
        }
        AddRow(std::string(format.className), format.cellCount, id, cells);
    }

    // No data tree, as before the local store has loaded one.
    void NoTree() { AllValueData::Instance().rootData = nullptr; }

    // basecolor rows 1..10 with the codes "c1".."c10".
    void FillBaseColors() {
        for (int i = 1; i <= 10; ++i) {
            AddRow("basecolor", 4, i, {{1, "c" + std::to_string(i)}});
        }
    }

    // Toasts queued, in order.
    std::vector<std::string> Toasts() const { return WaitingToasts(); }

    // An Our.Item.Itemlist entry.
    void Own(int32_t id, int64_t num, int64_t add = 0, int64_t reduce = 0) {
        auto entry = std::make_shared<TreeData::Itemlistone>();
        entry->Key(id);
        entry->Num(num);
        entry->Add(add);
        entry->Reduce(reduce);
        root->Our()->Item()->Itemlist()->Put(std::to_string(id), entry);
    }

    // The live table manager, fresh for this scope.
    TableMgr& Manager() { return TableMgr::Instance(); }

private:
    std::shared_ptr<tables::MemoryTableTextSource> m_tables;
    SceneStateScope m_scene;

public:
    std::shared_ptr<TreeData::Root> root;

private:
    std::shared_ptr<TreeData::Root> m_oldRoot;
};

}  // namespace farsail::testing
