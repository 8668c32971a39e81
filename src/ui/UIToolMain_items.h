#pragma once
// The classification shared by UIToolMain's files: which table holds an id, per
// column (the columns differ at a few range edges), the guarded id chains and the
// row look-up that reports a missing row.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "tables/RowFormat.h"
#include "tables/TableDict.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

namespace uitoolmain {

enum class ItemKind {
    RandProp,
    TaskItem,
    Hero,
    NpcBattle,
    Piece,
    Resource,
    Equip,
    Inscription,
    HeroSkin,
    Fashion,
    Title,
    CoreValue,
    ShipSkin,
    ShipyardSkin,
    IconBg,
    BackProp,
    EquipEx,
    Handbook,
    Pet,
    PetSkin,
    SkillBook,
    Mount,
    Prop,
};

// Which function asks: the range edges differ between them.
enum class Column { Name, Desc, Category, Source, Sprite };

// The most steps an id chain is followed.
constexpr int kMaxChain = 16;

ItemKind KindOf(int32_t id, Column column);

// The id after the time-limited redirect (SceneMainData::OverDueRealKey), followed at
// most kMaxChain steps.
int32_t Redirect(int32_t id);

// One error line: the chain `what` starting at `id` is longer than kMaxChain.
void ChainTooLong(std::string_view what, int32_t id);

// The row `id` of table R, or null with one error line naming the table and the id.
template <class R>
std::shared_ptr<R> RowOf(const farsail::tables::TablePtr<R>& table, int32_t id) {
    std::shared_ptr<R> row = table ? table->Get(id) : nullptr;
    if (!row) {
        farsail::engine::Log::Error(std::string(R::Format().className) + ": no row " + farsail::Format(id));
    }
    return row;
}

// The row of table R without a report (a probe of whether the table holds the id).
template <class R>
std::shared_ptr<R> FindRow(const farsail::tables::TablePtr<R>& table, int32_t id) {
    return table ? table->Get(id) : nullptr;
}

inline TableCache& Tables() {
    return TableCache::Instance();
}

}  // namespace uitoolmain
