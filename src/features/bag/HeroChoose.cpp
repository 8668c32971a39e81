// HeroChoose: opening and building the panel, the shown list and its orders, the cells,
// the count texts and the slide-in of the cells.
//
// Sections: [opening] [list] [orders] [showing] [slide-in] [closing]
#include "features/bag/HeroChoose.h"

#include <algorithm>
#include <string>

#include "data/AllValueData.h"
#include "data/TreeData.h"
#include "features/guides/GuideManager.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "resources/AssetLoadOld.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIToolMain.h"
#include "ui/widgets/DragSkel.h"
#include "ui/widgets/LoopScroll.h"
#include "ui/widgets/MenuGrid.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::Format;
using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

namespace {

// Opens the hero panel, works out which heroes it lists and in what order, and feeds them to the
// recycling list cell by cell. Data runs from the owned-hero tree through SetHeroDatas and
// SortData into showData and heroDatas, which end up with the same ids in the same order; FillCell
// takes an id from heroDatas by index and its record from showData. FillCell also appends each
// filled cell to moveTra, which ShowPage empties and ShowMove walks. SetHeroDatas therefore has to
// run before ShowPage, and ShowPage before the slide-in.
constexpr float kSlideStartX = 650;
constexpr float kSlideSpeedDivisor = 8000;
constexpr float kFakeTabsHide = 0.15f;
constexpr int32_t kPvpUnlock = 18;
constexpr int32_t kMultiPvpUnlock = 22;
constexpr int kTeamTabs = 6;

// Null when the handle is empty or its object is gone, so callers pass on or test a null Transform
// instead of keeping raw pointers between frames.
Transform* TransformOf(const farsail::engine::Ref<SceneObject>& ref) {
    SceneObject* o = ref.Get();
    return o ? &o->GetTransform() : nullptr;
}

SceneObject* Part(Transform& root, std::string_view path) {
    Transform* t = root.Find(path);
    return t ? &t->Owner() : nullptr;
}

TreeData::Root* Tree() {
    return AllValueData::Instance().rootData.get();
}

// The i-th value of a choice list; missing values mean all (-2).
int32_t ChoiceAt(const std::vector<int32_t>& lst, size_t i) {
    // Lists of different length are normal here: filterList starts with two values, so index 2
    // reads as -2, which SortData treats as its default order.
    return i < lst.size() ? lst[i] : -2;
}

}  // namespace

// Deferred callbacks hold this flag weakly beside `this` and test it before they touch a member.
HeroChoose::HeroChoose() : m_alive(std::make_shared<bool>(true)) {}

// Cleared before the members go, so a callback that holds a locked copy of the flag while the
// object is destroyed also reads false.
HeroChoose::~HeroChoose() {
    *m_alive = false;
}

LoopScroll* HeroChoose::List() const {
    SceneObject* o = loopTrf.Get();
    return o ? o->GetComponent<LoopScroll>() : nullptr;
}

// ------------------------------------------------------------------ [opening]

bool HeroChoose::Build(Transform* paremt, bool ShowAll) {
    farsail::engine::Template* prefab = nullptr;
    // The template is expected before LoadUIPrefab returns: the callback writes to a local by
    // reference, and the next statement reads it. A loader that answers later would need the rest
    // of Build moved into the callback.
    AssetLoadOld::Instance().LoadUIPrefab("HeroChoose",
                                          [&prefab](farsail::engine::Template* t) { prefab = t; });
    if (prefab == nullptr) {
        Log::Error("HeroChoose: no template UIPrefab/HeroChoose");
        return false;
    }
    SceneObject* panel = prefab->Instantiate(paremt);
    panel->SetActive(true);
    heroChoose = panel;
    Transform& root = panel->GetTransform();
    // A path that the template lacks leaves its handle empty, and the panel still opens. Code that
    // uses these handles has to test for null.
    filterBtn = Part(root, "bg/fliter");
    closeBtn = Part(root, "bg/chooseclose");
    totalText = Part(root, "bg/heronum");
    loopTrf = Part(root, "bg/herogrid");
    prevBtn = Part(root, "bg/prev");
    nextBtn = Part(root, "bg/next");
    pageText = Part(root, "bg/page");
    SceneObject* menu = Part(root, "menugrid");
    Menu = menu ? menu->GetComponent<MenuGrid>() : nullptr;

    // The delayed steps below capture this weak handle and not `this`, so a panel destroyed in the
    // meantime is skipped and the chooser itself need not exist any more.
    farsail::engine::Ref<SceneObject> panelRef = panel;
    MonoTool::Instance().WaitEndFrame([panelRef] {
        SceneObject* p = panelRef.Get();
        Transform* spine = p ? p->GetTransform().Find("default/spine") : nullptr;
        auto* canvas = spine ? spine->Owner().GetComponent<farsail::engine::ui::Canvas>() : nullptr;
        if (canvas) {
            canvas->SetSortingLayerName("msg");
        }
    });
    for (const char* path : {"bg/noclosebg/zhenrong", "bg/herogrid/gird/0/item/otheron/text"}) {
        Transform* t = root.Find(path);
        auto* text = t ? t->Owner().GetComponent<farsail::engine::ui::Text>() : nullptr;
        if (text) {
            text->SetText(StringTool::ChangePrefabStr(text->GetText()));
        }
    }
    // The two backgrounds exclude each other. This is set once per built panel: a later opening
    // that finds the panel still there does not apply its own ShowAll.
    TranTool::SetActive(&root, ShowAll, "bg/noclosebg");
    TranTool::SetActive(&root, ShowAll, "bg/noclosebg/fake");
    TranTool::SetActive(&root, !ShowAll, "bg/bg");
    // The "fake" tabs are switched on just above and hidden again after kFakeTabsHide. Their lock
    // marks are set at once, so they are right during that short time.
    if (ShowAll) {
        MonoTool::Instance().Wait(kFakeTabsHide, [panelRef] {
            if (SceneObject* p = panelRef.Get()) {
                TranTool::SetActive(&p->GetTransform(), false, "bg/noclosebg/fake");
            }
        });
        if (Transform* lock = root.Find("bg/noclosebg/fake/2/lockpvp")) {
            UIToolMain::SetLockState(lock, kPvpUnlock, false, true);
        }
        if (Transform* lock = root.Find("bg/noclosebg/fake/3/lockmpvp")) {
            UIToolMain::SetLockState(lock, kMultiPvpUnlock, false, true);
        }
    }
    return true;
}

// Stores the callbacks and limits first, because SetHeroDatas, FillCell and ShowHeroUseNum read
// them from the members. Then come the panel, the list, the page, the slide-in and the button
// handlers. Calling it again on an open panel replaces all of these.
void HeroChoose::ShowHeroChoose(Transform* paremt, InitItemFunc initItemFunc_, FilterFunc filterFunc_,
                                std::function<void()> close_, bool canClose,
                                const std::vector<int32_t>* battleList, int32_t teamMax,
                                TeamButton callbackTeamBtn, RightTips callbackRightTips_, bool ShowAll,
                                int64_t powerLimit, int32_t quaLimit) {
    callbackRightTips = std::move(callbackRightTips_);
    filterFunc = std::move(filterFunc_);
    initItemFunc = std::move(initItemFunc_);
    PowerLimit = powerLimit;
    QuaLimit = quaLimit;
    close = std::move(close_);
    // A copy is kept because the filter pop-up answers long after this call, when the caller's
    // vector may be gone. Null and an empty list differ: null means every owned hero, an empty
    // list means none.
    if (battleList) {
        m_battleList = *battleList;
    } else {
        m_battleList.reset();
    }
    // `paremt` and ShowAll count only when a panel is built. When the template is missing, the
    // method stops here with the new callbacks already stored and no list made.
    if (!heroChoose.Get() && !Build(paremt, ShowAll)) {
        return;
    }

    std::vector<int32_t> choice = fitterList.empty() ? std::vector<int32_t>{-2, -2, -2} : fitterList;
    SetHeroDatas(choice, battleList);
    ShowPage(false);
    ShowHeroUseNum();

    if (!GuideManager::Instance().Start) {
        // moveTra holds the cells the list has filled up to now. They are hidden here and the
        // slide-in starts at the end of the frame; while a guide runs, both steps are left out and
        // the cells stay where they are.
        for (const auto& cell : moveTra) {
            if (SceneObject* c = cell.Get()) {
                c->SetActive(false);
            }
        }
        std::weak_ptr<bool> alive = m_alive;
        MonoTool::Instance().WaitEndFrame([this, alive] {
            if (auto a = alive.lock(); a && *a) {
                ShowMove(std::nullopt, nullptr, 0);
            }
        });
    }

    std::weak_ptr<bool> alive = m_alive;
    if (EventTriggerListener* listener = EventTriggerListener::Get(filterBtn.Get())) {
        // Assigned, not added, so opening the panel again replaces the handler and one press opens
        // one pop-up.
        listener->onClick = [this, alive](SceneObject* button) {
            if (auto a = alive.lock(); !a || !*a) {
                return;
            }
            Log::Info("click" + (button ? button->Name() : std::string()));
            farsail::OrderedMap<std::string, std::string> titles;
            // The titles follow the positions of the choice list: race is value 0, profession
            // value 1 and sort value 2, as SetHeroDatas reads them.
            titles[StringTool::ChangeTextStr("种族")] = "race";
            titles[StringTool::ChangeTextStr("职业")] = "profession";
            titles[StringTool::ChangeTextStr("排序")] = "sort";
            UIToolMain::OpenNewFilter(
                TransformOf(filterBtn), filterList, 3, titles,
                [this, alive](const std::vector<int32_t>& chosen) {
                    if (auto a = alive.lock(); !a || !*a) {
                        return;
                    }
                    // A new choice rebuilds the list from the owned heroes, not from the heroes
                    // shown now, so widening a filter brings heroes back. The cells are refilled
                    // without a slide-in.
                    OnPage = 0;
                    fitterList = chosen;
                    SetHeroDatas(fitterList, m_battleList ? &*m_battleList : nullptr);
                    ShowPage(false);
                    ShowHeroUseNum();
                },
                1);
        };
    }

    // canClose is captured per opening. When it is false the button is hidden, and the handler
    // ignores a press that reaches it by another way.
    if (SceneObject* button = closeBtn.Get()) {
        button->SetActive(canClose);
        EventTriggerListener::Get(button)->onClick = [this, alive, canClose](SceneObject*) {
            if (auto a = alive.lock(); a && *a && canClose) {
                CloseChoose();
            }
        };
    }

    if (MenuGrid* menu = Menu.Get()) {
        Transform& bar = menu->Owner()->GetTransform();
        // With teamMax 3 the tabs "0", "1" and "2" show and "3" to "5" hide. With 1 or less no tab
        // shows and the whole bar is hidden; values above 6 show all six.
        for (int i = 0; i < kTeamTabs; ++i) {
            TranTool::SetActive(&bar, teamMax != 1 && i < teamMax, Format(i));
        }
        menu->Owner()->SetActive(teamMax > 1);
        menu->ClickMenu(0);
        // The window hears of the tab before the menu's own change is applied, so callbackTeamBtn
        // runs while the previous tab may still be the marked one.
        menu->ClickEvent = [callbackTeamBtn](SceneObject* tab, std::function<void()> apply) {
            if (callbackTeamBtn) {
                callbackTeamBtn(tab);
            }
            if (apply) {
                apply();
            }
        };
    }
}

// ------------------------------------------------------------------ [list]

void HeroChoose::SetHeroDatas(const std::vector<int32_t>& lst, const std::vector<int32_t>* battleList) {
    // Everything derived from the previous choice is dropped first. Without root data the method
    // leaves all lists empty, and the page then shows 0 heroes.
    showData.clear();
    filterList = lst;
    greyHero.clear();
    ohterOnHero.clear();
    TreeData::Root* root = Tree();
    if (root == nullptr) {
        heroDatas.clear();
        return;
    }
    const auto& owned = *root->Our()->Hero()->HaveHeroDic();
    std::vector<std::pair<int32_t, HeroRecord>> source;
    // The records are shared with the tree, not copied. An id that stands twice in the battle list
    // still gives one cell, because showData keeps the first entry of a key.
    if (battleList) {
        for (int32_t id : *battleList) {
            if (HeroRecord hero = owned.Find(Format(id))) {
                source.emplace_back(id, hero);
            } else {
                Log::Error("HeroChoose: hero " + Format(id) + " of the battle list is not owned, left out");
            }
        }
    } else {
        for (const auto& [keyText, hero] : owned) {
            auto id = farsail::ParseInt32(keyText);
            if (!id || !hero) {
                Log::Error("Our.Hero.HaveHeroDic: key \"" + keyText + "\" is not a decimal number, left out");
                continue;
            }
            source.emplace_back(*id, hero);
        }
    }
    for (const auto& [id, hero] : source) {
        // An empty choice list skips both filters. Heroes refused here vanish from the panel,
        // while the limits and filterFunc below only mark heroes and leave them listed.
        if (!lst.empty() && (!UIToolMain::Filter(UIToolMain::GetHeroRace(id), ChoiceAt(lst, 0)) ||
                             !UIToolMain::Filter(UIToolMain::GetHeroProfession(id), ChoiceAt(lst, 1)))) {
            continue;
        }
        // The limits are inclusive: with PowerLimit 5000 a hero of power 4999 turns grey and one
        // of 5000 does not. A limit of 0 is off.
        if ((PowerLimit != 0 && hero->Power() < PowerLimit) || (QuaLimit != 0 && hero->Qua() < QuaLimit)) {
            greyHero.push_back(id);
        }
        if (filterFunc && !filterFunc(id, hero)) {
            ohterOnHero.push_back(id);
        }
        showData.emplace(id, hero);
    }
    // Sorting has to come before the grouping, since the stable sort below keeps this order inside
    // each group.
    SortData(ChoiceAt(lst, 2));

    auto in = [](const std::vector<int32_t>& ids, int32_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<std::pair<int32_t, HeroRecord>> ordered(showData.begin(), showData.end());
    // A hero that is both in use and below a limit goes to the last group, yet FillCell still
    // draws it grey. Sorted powers 900 (in use), 800 (grey), 700 and 600 (free) come out as 700,
    // 600, 800, 900.
    auto group = [&](const std::pair<int32_t, HeroRecord>& e) {
        if (in(ohterOnHero, e.first))
            return 2;
        return in(greyHero, e.first) ? 1 : 0;
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const auto& a, const auto& b) { return group(a) < group(b); });
    // Both containers are refilled in one loop, which keeps heroDatas[i] equal to the i-th key of
    // showData.
    showData.clear();
    heroDatas.clear();
    for (const auto& [id, hero] : ordered) {
        showData.emplace(id, hero);
        heroDatas.push_back(id);
    }
}

// ------------------------------------------------------------------ [orders]

void HeroChoose::SortData(int32_t typ) {
    struct Entry {
        int32_t id;
        HeroRecord hero;
        int32_t special;
    };
    // A hero without a table row, or a table that is absent, counts as Special 0 and the hero
    // stays in the list.
    auto heroes = TableCache::Instance().heroTable();
    std::vector<Entry> entries;
    entries.reserve(showData.size());
    for (const auto& [id, hero] : showData) {
        auto row = heroes ? heroes->Get(id) : nullptr;
        entries.push_back({id, hero, row ? row->Special : 0});
    }
    // Three-way: negative puts a first; `desc` puts the larger value first.
    auto by = [](int64_t a, int64_t b, bool desc) { return a == b ? 0 : ((a > b) == desc ? -1 : 1); };
    auto compare = [&](const Entry& a, const Entry& b) {
        const auto& A = *a.hero;
        const auto& B = *b.hero;
        int c = 0;
        switch (typ) {
            case 1:
            case 2:
                // For typ 2 and powers 300 and 500, `by` gets desc false and returns -1, so 300
                // comes first; typ 1 turns this round. Equal powers fall back to the smaller id.
                c = by(A.Power(), B.Power(), typ == 1);
                return c ? c : by(a.id, b.id, false);
            case 3:
            case 4:
                // The direction of the choice applies to the star alone. Equal stars put the
                // higher quality first for both 3 and 4; choices 5 and 6 treat the level in the
                // same way.
                c = by(A.Star(), B.Star(), typ == 3);
                if (!c)
                    c = by(A.Qua(), B.Qua(), true);
                return c ? c : by(a.id, b.id, false);
            case 5:
            case 6:
                c = by(A.Qua(), B.Qua(), typ == 5);
                if (!c)
                    c = by(A.Lv(), B.Lv(), true);
                return c ? c : by(a.id, b.id, false);
            default:
                // Also taken for -2. Heroes equal in power and Special have no further rule and
                // keep the order in which they entered showData.
                c = by(A.Power(), B.Power(), SortUpAndDown);
                return c ? c : by(a.special, b.special, true);
        }
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
    // The map iterates in insertion order, so it is emptied and refilled to take the new order.
    // The entries hold the records meanwhile.
    showData.clear();
    for (const Entry& e : entries) {
        showData.emplace(e.id, e.hero);
    }
}

// ------------------------------------------------------------------ [showing]

void HeroChoose::ShowPage(bool isReSet) {
    // Cells are appended again as the list refills them; without this the slide-in would walk
    // cells of the previous page.
    moveTra.clear();
    TranTool::SetText(TransformOf(pageText),
                      StringTool::ChangeTextStr("英雄数量:") + Format(static_cast<int32_t>(showData.size())));
    if (LoopScroll* list = List()) {
        // This branch hands over neither a count nor a filler, so it suits new contents in an
        // unchanged list. After SetHeroDatas the page has to be shown with false.
        if (isReSet) {
            list->ReSetItems();
        } else {
            std::weak_ptr<bool> alive = m_alive;
            list->InitItems(static_cast<int32_t>(showData.size()),
                            [this, alive, list](Transform* cell, int32_t index, bool onlySize) {
                                if (auto a = alive.lock(); !a || !*a) {
                                    return list->ItemDefaultSize();
                                }
                                return FillCell(cell, index, onlySize);
                            });
        }
    }
    ShowHeroUseNum();
}

// Called by the list for each cell it needs, also just to learn a size. Each exit returns the
// default size, so every cell of the list is equally large.
Vec2 HeroChoose::FillCell(Transform* cell, int32_t index, bool onlySize) {
    LoopScroll* list = List();
    Vec2 size = list ? list->ItemDefaultSize() : Vec2{};
    if (onlySize || cell == nullptr) {
        return size;
    }
    LoopScroll::NameWithIndex(*cell, index);
    // The cell is named before this test, so one beyond the data still carries its index. Two
    // children are needed because Child(1) is the part that gets filled.
    if (index < 0 || static_cast<size_t>(index) >= heroDatas.size() || cell->ChildCount() < 2) {
        return size;
    }
    const int32_t h = heroDatas[static_cast<size_t>(index)];
    HeroRecord hero = showData.contains(h) ? showData.at(h) : nullptr;
    Transform* item = cell->Child(1);
    item->Owner().SetName(Format(h));
    UIToolMain::ShowHero(item, Format(h));
    if (Transform* box = item->Find("box")) {
        if (auto* drag = box->Owner().GetComponent<DragSkel>()) {
            // CanDrag is read at fill time; a change reaches the visible cells at their next fill,
            // for example through ReFresh.
            drag->SetEnabled(CanDrag);
        }
    }
    TranTool::SetText(
        item, StringTool::ChangeTextStr("战力:") + StringTool::ChangeNum(hero ? hero->Power() : 0), "power");
    const bool grey = std::find(greyHero.begin(), greyHero.end(), h) != greyHero.end();
    if (grey) {
        if (Transform* name = item->Find("name")) {
            if (auto* text = name->Owner().GetComponent<farsail::engine::ui::Text>()) {
                text->SetText(StringTool::RemoveColor(text->GetText()));
            }
        }
    }
    // Also called with false, because a recycled cell may still be grey from the hero it showed
    // before.
    TranTool::SetAllGrey(cell, grey);
    // Has to follow the call above, which covers the whole cell: the power text alone is taken out
    // of the grey again.
    if (item->Find("power")) {
        TranTool::SetAllGrey(item, false, "power");
    }
    moveTra.push_back(&cell->Owner());
    // Runs last, so what the window changes on the cell is not overwritten by this fill.
    if (initItemFunc) {
        initItemFunc(cell, h);
    }
    return size;
}

void HeroChoose::ShowHeroUseNum() {
    Transform* text = TransformOf(totalText);
    // When the window supplies this callback it owns the count text, and nothing is written here.
    // It receives null when the panel has no count element.
    if (callbackRightTips) {
        callbackRightTips(text);
        return;
    }
    TreeData::Root* root = Tree();
    const auto owned = root ? static_cast<int32_t>(root->Our()->Hero()->HaveHeroDic()->size()) : 0;
    // The first number counts all listed heroes, grey and in-use ones included. With 12 listed of
    // 40 owned the text ends in "12/40".
    TranTool::SetText(text, StringTool::ChangeTextStr("英雄数量: ") +
                                Format(static_cast<int32_t>(showData.size())) + "/" + Format(owned));
}

void HeroChoose::ReFresh() {
    // Repaints the cells from the present lists; it does not filter or sort again, so newly gained
    // heroes need SetHeroDatas.
    ShowPage(true);
}

// ------------------------------------------------------------------ [slide-in]

void HeroChoose::ShowMove(std::optional<Vec3> endPos, Transform* item, int32_t index) {
    // Ends the chain, and covers an empty page when the first step is started.
    if (index < 0 || static_cast<size_t>(index) >= moveTra.size()) {
        return;
    }
    SceneObject* cell = moveTra[static_cast<size_t>(index)].Get();
    if (cell == nullptr) {
        return;
    }
    // First form of the call: it looks up the cell, takes the start at the cell's own height and
    // calls itself once with the item filled in.
    if (item == nullptr) {
        float y = cell->GetTransform().LocalPosition().y;
        ShowMove(Vec3{kSlideStartX, y, 0}, &cell->GetTransform(), index);
        return;
    }
    Vec3 start = endPos.value_or(Vec3{kSlideStartX, 0, 0});
    farsail::engine::Ref<SceneObject> target = &item->Owner();
    std::weak_ptr<bool> alive = m_alive;
    // Each step waits for a frame end before it starts the next, so the cells set off one after
    // another and the calls do not nest. `start` is the endPos argument; the place to stop at is
    // read only now.
    MonoTool::Instance().WaitEndFrame([this, alive, target, start, index] {
        SceneObject* moving = target.Get();
        if (auto a = alive.lock(); !a || !*a || moving == nullptr) {
            return;
        }
        Vec3 end = moving->GetTransform().LocalPosition();
        // For a cell resting at x 50 with the same y and z as its start, the distance is 600, so
        // 360000 / 8000 gives 45. The value grows with the square of the distance.
        float speed = (end - start).SqrMagnitude() / kSlideSpeedDivisor;
        UIToolMain::ShowItemMove(&moving->GetTransform(), start, end, speed);
        const int32_t next = index + 1;
        // Tested against the present size, because ShowPage may have emptied or refilled moveTra
        // since the last step.
        if (static_cast<size_t>(next) < moveTra.size()) {
            if (SceneObject* nextCell = moveTra[static_cast<size_t>(next)].Get()) {
                float y = nextCell->GetTransform().LocalPosition().y;
                ShowMove(Vec3{kSlideStartX, y, 0}, &nextCell->GetTransform(), next);
            }
        }
    });
}

// ------------------------------------------------------------------ [closing]

void HeroChoose::CloseChoose() {
    // Runs while the panel still exists, so the window can read its parts a last time.
    if (close) {
        close();
    }
    if (SceneObject* panel = heroChoose.Get()) {
        farsail::engine::Engine::Get().Destroy(panel);
    }
    // Emptied at once so that the next ShowHeroChoose builds a new panel, whatever moment Destroy
    // takes effect.
    heroChoose = nullptr;
}
