#pragma once
// What the game-text helpers of StringTool and TextTool read of parts of the
// client that sit above them: the table manager's derived lookups, item
// presentation and toasts, awards, task conditions, the world scene and the
// interface widgets. (Table rows come straight from TableCache; the data tree's
// root through util/TimeSeams.h, the one accessor of the root until its owner,
// the server value intake, exists.)
//
// Each owner fills its own table of functions once it is up (the table
// manager fills TableManager, the window manager Presentation, and so on); the text
// helpers ask at every call, so an owner that is dropped and rebuilt is seen
// at once. A function that is not filled reads as "no such row / no value":
// look-ups give std::nullopt, flags false, counts 0, texts empty, and a toast
// goes nowhere. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"
#include "platform/engine/Math.h"

namespace farsail::engine {
class Transform;
}

namespace farsail::lookups {

// A text of one row, or nullopt when the row is missing.
using RowText = std::function<std::optional<std::string>(int32_t rowId)>;
using RowInt = std::function<std::optional<int32_t>(int32_t rowId)>;

// The derived lookups and on-demand split tables of the table manager.
struct TableManager {
    // ModifyHeroId / ModifyNpcId of Init: hero or NPC battle row -> its non-zero ModifyId.
    RowInt ModifyHeroId;
    RowInt ModifyNpcId;
    RowText BattleArrayName;    // GetNewBATable(id).name, loaded on demand
    RowText ExplorePirateName;  // GetNewEPTable(id).name, loaded on demand
    // BackProp: the id of the back_prop row whose BindProp is the decimal text `itemId`.
    std::function<std::optional<int32_t>(std::string_view itemId)> BackPropId;
    // MoblvLock: RoleLv under the decimal scene id followed by the decimal monster type.
    std::function<std::optional<int32_t>(std::string_view key)> MoblvLock;
    // StoryChinese: the story text in the current language; nullopt when the map is
    // absent or lacks the text.
    std::function<std::optional<std::string>(std::string_view text)> StoryChinese;
};

// The fields of an award record the text helpers read.
struct AwardView {
    int32_t id = 0;
    int64_t num = 0;
    bool showTime = false;
    int32_t realTime = 0;
};

struct Presentation {
    // Display name of an item id (-3: the plain name; other times add a duration tag).
    std::function<std::string(int32_t iconId, int32_t time)> GetIconName;
    // Display description of an item id (-3, -3: the plain description).
    std::function<std::string(int32_t iconId, int32_t realTime, int32_t endTime)> GetIconMsc;
    // Queues a finished (translated and filled) text as a toast.
    std::function<void(const std::string& text)> ShowToast;
    // The award record of the first item of an award text; nullopt for an empty text;
    // an error for a malformed one.
    std::function<Result<std::optional<AwardView>>(std::string_view award, bool checkRank)> ToOneAward;
    // The awards of a '|'-separated award text written out as item name, '*' and count, joined by ','.
    std::function<Result<std::string>(std::string_view award)> AwardNamesText;
};

struct Tasks {
    // Player-facing text of one condition string.
    std::function<std::string(std::string_view condition)> GetLockTitle;
};

struct World {
    std::function<bool()> SceneSyncIsCross;              // cross-server scene synchronisation runs
};

// The recycling list component (LoopScroll) of a grid, as the award grids drive it.
class RecyclingList {
public:
    virtual ~RecyclingList() = default;
    // Gap between items.
    virtual void SetSpace(engine::Vec2 space) = 0;
    // Size of one item view.
    virtual engine::Vec2 ItemDefaultSize() const = 0;
    // Fills an item view for an index (or, with onlySize, only measures it) and returns its size.
    using ShowItem = std::function<engine::Vec2(engine::Transform& item, int32_t index, bool onlySize)>;
    // (Re)starts the list with `count` items, without click, load, change-click or finish actions.
    virtual void InitItems(int32_t count, ShowItem showItem) = 0;
};

struct Widgets {
    // The recycling list of the grid, or null when it has none.
    std::function<RecyclingList*(engine::Transform& grid)> LoopScrollOf;
};

TableManager& TableManagerOf();
Presentation& PresentationOf();
Tasks& TasksOf();
World& WorldOf();
Widgets& WidgetsOf();

// Empties every table (tests start and end with it).
void ResetAll();

}  // namespace farsail::lookups
