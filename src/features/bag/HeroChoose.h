#pragma once
// HeroChoose: the panel in which the player picks heroes, opened by a script window
// under a parent of its own.
//
// Theory of operation. One object per script window; it may open its panel many
// times. ShowHeroChoose builds the panel from the template "UIPrefab/HeroChoose" when
// it has no scene object (first use, or after CloseChoose), then rebuilds the shown
// list: the owned heroes (or those of battleList) through the race and profession
// choice, sorted by the chosen order, then split into three groups kept in that order
// (free, grey below the power or quality limit, in use elsewhere by filterFunc). The
// recycling list shows them; each filled cell goes to initItemFunc so the window
// decides what a press on it does. Unless a forced guide runs, the filled cells slide
// in from the right one after another. The filter pop-up's last choice (fitterList) is
// kept in the object and used by the next opening.
//
// Panel parts by path below the panel object: "bg/fliter" (filter button),
// "bg/chooseclose" (close button), "bg/heronum" (count text), "bg/herogrid" (the
// recycling list), "bg/prev", "bg/next", "bg/page" (page text), "menugrid" (team tabs
// "0".."5"), "bg/bg" / "bg/noclosebg" (backgrounds), "default/spine" (canvas).
// The object must outlive its panel's callbacks only as far as this: presses and
// frame steps that arrive after the object is gone do nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace TreeData {
class HaveHeroDicone;
}
class MenuGrid;
class LoopScroll;

class HeroChoose {
public:
    using Transform = farsail::engine::Transform;
    using SceneObject = farsail::engine::SceneObject;
    using Vec3 = farsail::engine::Vec3;
    using HeroRecord = std::shared_ptr<TreeData::HaveHeroDicone>;
    using FilterFunc = std::function<bool(int32_t heroId, const HeroRecord& hero)>;
    using InitItemFunc = std::function<void(Transform* cell, int32_t heroId)>;
    using TeamButton = std::function<void(SceneObject* tab)>;
    using RightTips = std::function<void(Transform* countText)>;
    template <class T>
    using Ref = farsail::engine::Ref<T>;

    HeroChoose();
    ~HeroChoose();
    HeroChoose(const HeroChoose&) = delete;
    HeroChoose& operator=(const HeroChoose&) = delete;

    // ---- panel state
    std::vector<int32_t> heroDatas;                     // hero ids in display order
    farsail::OrderedMap<int32_t, HeroRecord> showData;  // hero id -> owned record, display order
    int32_t OnPage = 0;
    int64_t PowerLimit = 0;  // not 0: heroes below it are grey
    int32_t QuaLimit = 0;    // not 0: heroes of a lower quality are grey
    FilterFunc filterFunc;   // answers no for a hero in use elsewhere
    InitItemFunc initItemFunc;
    std::function<void()> close;
    Ref<SceneObject> heroChoose;
    Ref<SceneObject> filterBtn, closeBtn, totalText, loopTrf, prevBtn, nextBtn, pageText;
    Ref<MenuGrid> Menu;
    RightTips callbackRightTips;
    bool CanDrag = true;
    bool SortUpAndDown = true;                // default order: highest power first
    std::vector<int32_t> fitterList;          // the filter pop-up's last answer
    std::vector<int32_t> filterList{-2, -2};  // race, profession, sort in force
    std::vector<int32_t> greyHero;
    std::vector<int32_t> ohterOnHero;
    std::vector<Ref<SceneObject>> moveTra;  // filled cells of the page, in fill order

    // Opens or refreshes the panel under `paremt`. battleList: the heroes to choose from
    // (null: every owned hero); teamMax: number of team tabs.
    void ShowHeroChoose(Transform* paremt, InitItemFunc initItemFunc, FilterFunc filterFunc,
                        std::function<void()> close, bool canClose, const std::vector<int32_t>* battleList,
                        int32_t teamMax, TeamButton callbackTeamBtn, RightTips callbackRightTips,
                        bool ShowAll, int64_t powerLimit, int32_t quaLimit);
    // Rebuilds the shown list for a choice list (race, profession, sort; -2 all, missing
    // values read as -2).
    void SetHeroDatas(const std::vector<int32_t>& lst, const std::vector<int32_t>* battleList);
    // Shows the list (isReSet: only refills the visible cells).
    void ShowPage(bool isReSet);
    void ShowHeroUseNum();
    // Orders showData: 1/2 power, 3/4 star, 5/6 quality (odd: larger first); any other
    // value power by SortUpAndDown, then the hero row's Special.
    void SortData(int32_t typ);
    // One step of the slide-in: cell `index` of moveTra from endPos (or from x 650 at its
    // own height when item is null).
    void ShowMove(std::optional<Vec3> endPos, Transform* item, int32_t index);
    void ReFresh();
    // Runs `close` and destroys the panel's scene object; the state stays here.
    void CloseChoose();
    void ShowDir() {}

private:
    farsail::engine::Vec2 FillCell(Transform* cell, int32_t index, bool onlySize);
    bool Build(Transform* paremt, bool ShowAll);
    LoopScroll* List() const;
    std::shared_ptr<bool> m_alive;  // read by callbacks to know the object still exists
    std::optional<std::vector<int32_t>> m_battleList;
};
