#pragma once
// For the life of the object: table texts held in memory (the test adds the rows
// it needs), a fresh data tree handed out as the live root (util/TimeSeams.h;
// NoTree() takes it away), and empty game
// look-up tables (util/GameLookups.h) for the test to fill. Everything is put
// back afterwards.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "tables/TableTextSource.h"
#include "tables/rows/TableCache.gen.h"
#include "util/GameLookups.h"
#include "util/TimeSeams.h"

namespace farsail::testing {

class LookupsScope {
public:
    LookupsScope()
        : m_tables(std::make_shared<tables::MemoryTableTextSource>()),
          root(std::make_shared<TreeData::Root>()) {
        lookups::ResetAll();
        tables::SetTableTextSource(m_tables);
        TableCache::Instance().clear();
        timeseam::SetTreeRootSource([this] { return root; });
    }
    ~LookupsScope() {
        timeseam::SetTreeRootSource({});
        lookups::ResetAll();
        TableCache::Instance().clear();
        tables::SetTableTextSource(nullptr);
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

    // No data tree, as before the server value intake holds one.
    void NoTree() {
        timeseam::SetTreeRootSource([] { return std::shared_ptr<TreeData::Root>(); });
    }

    // basecolor rows 1..10 with the codes "c1".."c10".
    void FillBaseColors() {
        for (int i = 1; i <= 10; ++i) {
            AddRow("basecolor", 4, i, {{1, "c" + std::to_string(i)}});
        }
    }

    // Toasts shown, in order.
    std::vector<std::string>& CaptureToasts() {
        presentation.ShowToast = [this](const std::string& text) { toasts.push_back(text); };
        return toasts;
    }

    // An Our.Item.Itemlist entry.
    void Own(int32_t id, int64_t num, int64_t add = 0, int64_t reduce = 0) {
        auto entry = std::make_shared<TreeData::Itemlistone>();
        entry->Key(id);
        entry->Num(num);
        entry->Add(add);
        entry->Reduce(reduce);
        root->Our()->Item()->Itemlist()->Put(std::to_string(id), entry);
    }

private:
    std::shared_ptr<tables::MemoryTableTextSource> m_tables;

public:
    std::shared_ptr<TreeData::Root> root;
    lookups::TableManager& manager = lookups::TableManagerOf();
    lookups::Presentation& presentation = lookups::PresentationOf();
    lookups::Tasks& tasks = lookups::TasksOf();
    lookups::World& world = lookups::WorldOf();
    lookups::Widgets& widgets = lookups::WidgetsOf();
    std::vector<std::string> toasts;
};

// A row function over a fixed map.
template <typename Value>
auto RowsOf(std::map<int32_t, Value> rows) {
    return [rows = std::move(rows)](int32_t id) -> std::optional<Value> {
        auto it = rows.find(id);
        if (it == rows.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

}  // namespace farsail::testing
