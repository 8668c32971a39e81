// [layout] Interface grids, descendants, button states, skeleton anchor heights and
// the screen-shape factors.
//
// A grid is an element whose direct children are cells of one kind; child 0 is the
// template new cells are cloned from, and cells are named by their index. A grid call
// with a cell count below 0 or above kMaxGridCells logs an error and changes nothing.
#include "boot/GameRuningData.h"
#include "platform/base/AssetSource.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "util/GameTools.h"
#include "util/MathTool.h"

using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

namespace {

bool CountInRange(int32_t num, std::string_view operation) {
    // Both ends are allowed. Zero is a valid request that hides the cells, not an error.
    if (num >= 0 && num <= GameTools::kMaxGridCells) {
        return true;
    }
    farsail::engine::Log::Error(std::string(operation) + ": cell count " + farsail::Format(num) +
                                " outside 0.." + farsail::Format(GameTools::kMaxGridCells));
    return false;
}

void Show(Transform* cell, bool shown) {
    cell->Owner().SetActive(shown);
}

struct GridRule {
    int32_t c;              // children taking part
    int32_t templateIndex;  // child cloned for new cells
    bool renameWhenFits;    // children are renamed when the grid does not grow
};

// The common steps of every AddChilds form.
std::vector<Transform*> FillGrid(int32_t num, Transform* grid, const GridRule& rule) {
    std::vector<Transform*> result;
    // Handled before the template check, so clearing a grid that has no children is allowed.
    if (num == 0) {
        for (int32_t k = 0; k < rule.c; ++k) {
            Show(grid->Child(k), false);
        }
        return result;
    }
    assert(rule.c > 0 && "a grid needs its template child");
    // Where asserts are compiled out, a grid without a template yields no cells instead of
    // reaching for a missing child 0.
    if (rule.c <= 0) {
        return result;
    }
    result.reserve(static_cast<size_t>(num));
    // Growing reuses the present cells and clones the rest: with c = 2 and num = 5, children 0 and
    // 1 are shown and clones "2", "3" and "4" are added. Of the present cells only child 0 is
    // renamed, even when renameWhenFits is set.
    if (rule.c < num) {
        for (int32_t k = 0; k < rule.c; ++k) {
            result.push_back(grid->Child(k));
            Show(grid->Child(k), true);
        }
        grid->Child(0)->Owner().SetName("0");
        Show(grid->Child(0), true);
        auto& engine = farsail::engine::Engine::Get();
        for (int32_t k = rule.c; k < num; ++k) {
            farsail::engine::SceneObject* clone =
                engine.Clone(grid->Child(rule.templateIndex)->Owner(), grid);
            Transform& t = clone->GetTransform();
            // Clones start at scale one whatever the template's scale is. AddChildsDonChangeScan
            // depends on knowing this and puts the template's scale back.
            t.SetLocalScale(farsail::engine::Vec3::One());
            clone->SetActive(true);
            clone->SetName(farsail::Format(k));
            result.push_back(&t);
        }
        return result;
    }
    // Surplus cells are hidden, not destroyed, so a later, larger count can reuse them. With c = 5
    // and num = 3, children 0 to 2 are returned and 3 and 4 are hidden.
    for (int32_t k = 0; k < rule.c; ++k) {
        Transform* child = grid->Child(k);
        if (k < num) {
            result.push_back(child);
            if (rule.renameWhenFits) {
                child->Owner().SetName(farsail::Format(k));
            }
        }
        Show(child, k < num);
    }
    return result;
}

}  // namespace

std::vector<Transform*> GameTools::AddChilds(int32_t num, Transform* grid) {
    if (!CountInRange(num, "AddChilds") || grid == nullptr) {
        return {};
    }
    return FillGrid(num, grid, {grid->ChildCount(), 0, true});
}

std::vector<Transform*> GameTools::AddChildsOutLast(int32_t num, Transform* grid) {
    if (!CountInRange(num, "AddChildsOutLast") || grid == nullptr) {
        return {};
    }
    // The last child takes no part: in a grid of four, c is 3 and the fourth is not shown, hidden
    // or renamed. A count above zero therefore needs at least two children.
    return FillGrid(num, grid, {grid->ChildCount() - 1, 0, false});
}

std::vector<Transform*> GameTools::AddChildsByIndex(int32_t num, Transform* grid, int32_t index) {
    if (!CountInRange(num, "AddChildsByIndex") || grid == nullptr) {
        return {};
    }
    // Checked even for a count of zero, so unlike AddChilds this form does not accept an empty
    // grid. The index picks only the source of clones; child 0 is still the one named "0" when the
    // grid grows.
    assert(index >= 0 && index < grid->ChildCount() && "AddChildsByIndex template child missing");
    if (index < 0 || index >= grid->ChildCount()) {
        return {};
    }
    return FillGrid(num, grid, {grid->ChildCount(), index, true});
}

// AddChilds has already hidden the surplus, so after a valid call all the children are hidden. The
// returned cells are ready for the caller to show one by one.
std::vector<Transform*> GameTools::AddChildsUseFalse(int32_t num, Transform* grid) {
    std::vector<Transform*> cells = AddChilds(num, grid);
    for (Transform* cell : cells) {
        Show(cell, false);
    }
    return cells;
}

namespace {

void Anchor(Transform* cell, Vec2 position) {
    if (RectTransform* rt = RectTransform::Of(cell)) {
        rt->SetAnchoredPosition(position);
    } else {
        // A plain transform has no anchored position, so x and y go to its local position and its
        // z is kept.
        cell->SetLocalPosition({position.x, position.y, cell->LocalPosition().z});
    }
}

// Where asserts are compiled out, a cell without a RectTransform is dropped. The result can then
// be shorter than the input, and its indices no longer match the cells.
std::vector<RectTransform*> Rects(const std::vector<Transform*>& cells) {
    std::vector<RectTransform*> out;
    out.reserve(cells.size());
    for (Transform* cell : cells) {
        RectTransform* rt = RectTransform::Of(cell);
        assert(rt != nullptr && "grid cells are interface elements");
        if (rt != nullptr) {
            out.push_back(rt);
        }
    }
    return out;
}

}  // namespace

std::vector<RectTransform*> GameTools::AddChildsRT(int32_t num, Transform* grid) {
    std::vector<Transform*> cells = AddChilds(num, grid);
    for (Transform* cell : cells) {
        Anchor(cell, {0, 0});
    }
    return Rects(cells);
}

// Puts child 0's x and y scale on each returned cell, since new clones come out of AddChilds at
// scale one; z scale becomes 0. The template child is required even for a count of zero.
std::vector<RectTransform*> GameTools::AddChildsDonChangeScan(int32_t num, Transform* grid) {
    if (grid == nullptr || grid->ChildCount() == 0) {
        assert(false && "AddChildsDonChangeScan needs the template child");
        return {};
    }
    Vec3 scale = grid->Child(0)->LocalScale();
    std::vector<Transform*> cells = AddChilds(num, grid);
    for (Transform* cell : cells) {
        Anchor(cell, {0, 0});
        cell->SetLocalScale({scale.x, scale.y, 0});
    }
    return Rects(cells);
}

std::vector<Transform*> GameTools::AddChilds(int32_t num, Transform* grid, Vec2 space) {
    std::vector<Transform*> cells = AddChilds(num, grid);
    for (size_t i = 0; i < cells.size(); ++i) {
        float f = static_cast<float>(i);
        // Cell 0 sits at the origin and cell i at i times space: with space (100, 0), cell 3 lands
        // at (300, 0).
        Anchor(cells[i], {space.x * f, space.y * f});
    }
    return cells;
}

std::vector<Transform*> GameTools::AddChildsDiffPos(int32_t num, int32_t widthNum, Transform* grid,
                                                    Vec2 widthspace, Vec2 heightspace) {
    // Rejected before the grid is touched, because the width divides the index below.
    if (widthNum < 1) {
        farsail::engine::Log::Error("AddChildsDiffPos: row width " + farsail::Format(widthNum) +
                                    " is not positive");
        return {};
    }
    std::vector<Transform*> cells = AddChilds(num, grid);
    const int32_t count = static_cast<int32_t>(cells.size());
    std::vector<Transform*> result(cells.size(), nullptr);
    for (int32_t i = 0; i < count; ++i) {
        int32_t a = i % widthNum;
        int32_t b = i / widthNum;
        // The last row may be short, and it is mirrored within its own length so that it leaves no
        // gap at its start.
        int32_t rowLen = std::min(widthNum, count - b * widthNum);
        // Mirrors the index within its row. With widthNum 3 and 5 cells, i = 0 to 4 gives k = 2,
        // 1, 0, 4, 3, so cell 2 takes column 0 of the first row and cell 4 column 0 of the second.
        // The returned list follows positions: its item i stands in column i % widthNum of row i /
        // widthNum.
        int32_t k = b * widthNum + rowLen - a - 1;
        float fa = static_cast<float>(a);
        float fb = static_cast<float>(b);
        Anchor(cells[static_cast<size_t>(k)],
               {widthspace.x * fa + heightspace.x * fb, widthspace.y * fa + heightspace.y * fb});
        result[static_cast<size_t>(k)] = cells[static_cast<size_t>(i)];
    }
    return result;
}

farsail::engine::SceneObject* GameTools::AddChild(Transform* father, farsail::engine::SceneObject* child,
                                                  Vec3 pos) {
    if (father == nullptr || child == nullptr || !child->Alive()) {
        farsail::engine::Log::Error("AddChild: missing father or child");
        return nullptr;
    }
    farsail::engine::SceneObject* clone = farsail::engine::Engine::Get().Clone(*child, father);
    Transform& t = clone->GetTransform();
    t.SetLocalScale(Vec3::One());
    // Clears the position copied from the original. Anchor then sets x and y and, for a plain
    // transform, keeps this zero z; pos.z plays no part.
    t.SetLocalPosition({0, 0, 0});
    Anchor(&t, {pos.x, pos.y});
    return clone;
}

void GameTools::SetParent(Transform* child, Transform* father) {
    if (child == nullptr) {
        return;
    }
    // The local scale is read before the move and written back last, so the child keeps it
    // whatever the new parent's scale is. The position is not kept: the child ends at the father's
    // origin or anchor.
    Vec3 scale = child->LocalScale();
    child->SetParent(father, true);
    if (RectTransform* rt = RectTransform::Of(child)) {
        rt->SetAnchoredPosition3D({0, 0, 0});
    } else {
        child->SetLocalPosition({0, 0, 0});
    }
    child->SetLocalScale(scale);
}

void GameTools::SetAnchor(Transform* myTran) {
    if (myTran == nullptr) {
        farsail::engine::Log::Error("error: myTran is null");
        return;
    }
    const GameRuningData& running = GameRuningData::Instance();
    // Until the canvas size has been set, the element silently keeps its own size.
    if (!running.isSetCanvasSize) {
        return;
    }
    if (RectTransform* rt = RectTransform::Of(myTran)) {
        rt->SetSizeWithCurrentAnchors(farsail::engine::ui::Axis::Horizontal, running.CanvasSize.x);
        rt->SetSizeWithCurrentAnchors(farsail::engine::ui::Axis::Vertical, running.CanvasSize.y);
    }
}

// Null, or a transform that is not an interface element, gives four zero corners, which a caller
// cannot tell from an element of no size at the origin.
std::array<Vec3, 4> GameTools::GetWorldCorners(Transform* tran) {
    RectTransform* rt = tran == nullptr ? nullptr : RectTransform::Of(tran);
    return rt == nullptr ? std::array<Vec3, 4>{} : rt->GetWorldCorners();
}

std::array<Vec3, 4> GameTools::GetLocalCorners(Transform* tran) {
    RectTransform* rt = tran == nullptr ? nullptr : RectTransform::Of(tran);
    return rt == nullptr ? std::array<Vec3, 4>{} : rt->GetLocalCorners();
}

namespace {

farsail::engine::Vec4 FourPos(const std::array<Vec3, 4>& c) {
    // Takes x from corners 0 and 2 and y from corners 1 and 3. Corners (0,0), (0,10), (20,10),
    // (20,0) give (0, 10, 20, 0).
    return {c[0].x, c[1].y, c[2].x, c[3].y};
}

Transform* RootTransform() {
    farsail::engine::SceneObject* root = GameTools::Root.Get();
    // Without a live root the null passes on to the corner getters, so both screen queries return
    // four zeros.
    return root == nullptr ? nullptr : &root->GetTransform();
}

}  // namespace

farsail::engine::Vec4 GameTools::WorldScreenFourPos() {
    return FourPos(GetWorldCorners(RootTransform()));
}

farsail::engine::Vec4 GameTools::LocalScreenFourPos() {
    return FourPos(GetLocalCorners(RootTransform()));
}

// Lists direct children only, hidden ones included; GetAllObj is the form that goes deeper.
std::vector<Transform*> GameTools::GetChilds(Transform* go) {
    std::vector<Transform*> out;
    if (go == nullptr) {
        return out;
    }
    for (int i = 0; i < go->ChildCount(); ++i) {
        out.push_back(go->Child(i));
    }
    return out;
}

// Fills the shared allobjs list depth first, each parent before its children: A with children B
// and C, where B holds D, gives A, B, D, C. Only a call with clear set empties the list and adds
// father itself; the recursion passes false so that it appends to what is already there.
void GameTools::GetAllObj(Transform* father, bool clear) {
    if (father == nullptr) {
        return;
    }
    if (clear) {
        allobjs.clear();
        allobjs.emplace_back(&father->Owner());
    }
    for (int i = 0; i < father->ChildCount(); ++i) {
        Transform* child = father->Child(i);
        allobjs.emplace_back(&child->Owner());
        GetAllObj(child, false);
    }
}

// Flips the "click" child and returns its new state. False can also mean that there is no such
// child.
bool GameTools::ClickButtonState(Transform* button) {
    Transform* click = button == nullptr ? nullptr : button->Find("click");
    if (click == nullptr) {
        return false;
    }
    bool shown = !click->Owner().ActiveSelf();
    click->Owner().SetActive(shown);
    return shown;
}

void GameTools::SetButtonState(Transform* button, bool isActive) {
    Transform* click = button == nullptr ? nullptr : button->Find("click");
    if (click != nullptr) {
        click->Owner().SetActive(isActive);
    }
}

std::string GameTools::DeleteClone(std::string_view name) {
    constexpr std::string_view kClone = "(Clone)";
    std::string out;
    out.reserve(name.size());
    size_t i = 0;
    while (i < name.size()) {
        // Each "(Clone)" is removed, wherever it stands: "Cell(Clone)(Clone)" gives "Cell". It is
        // a single pass, so a marker formed by joining the remaining pieces stays. Near the end
        // substr returns a shorter piece, which simply does not match.
        if (name.substr(i, kClone.size()) == kClone) {
            i += kClone.size();
        } else {
            out.push_back(name[i++]);
        }
    }
    return out;
}

void GameTools::DontDestroyOnLoad(farsail::engine::SceneObject* target) {
    if (target != nullptr && target->Alive()) {
        target->KeepAcrossLoads();
    }
}

// ---------------------------------------------------------------- skeleton anchors

void GameTools::AddSkelPos() {
    if (skelPos) {
        return;
    }
    // The table exists before it is parsed, so a failed load is not tried again on the next call,
    // and entries read before the error stay usable. An asset that does not load becomes empty
    // text, which ParseSkelPos reports as an error.
    skelPos = std::make_shared<farsail::OrderedMap<int32_t, SkelHeights>>();
    std::string text = farsail::PlatformService<farsail::AssetSource>::Get()
                           .LoadText("spineposcache")
                           .value_or(std::string());
    farsail::Result<void> read = ParseSkelPos(text);
    if (!read) {
        farsail::engine::Log::Error("spineposcache: " + read.error());
    }
}

farsail::Result<void> GameTools::ParseSkelPos(std::string_view text) {
    assert(skelPos && "ParseSkelPos needs skelPos");
    return ParseSkelPos(text, *skelPos);
}

// Reads entries of the form id:top:middle:down, parted by bars, such as "7:120:60:0|8:90:45:0".
// Parsing stops at the first bad entry, but those before it remain in the map. A bar at the very
// end fails too, because it leaves an empty last entry.
farsail::Result<void> GameTools::ParseSkelPos(std::string_view text,
                                              farsail::OrderedMap<int32_t, SkelHeights>& into) {
    if (text.empty()) {
        return farsail::Error{"the table text is empty"};
    }
    size_t start = 0;
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        std::string_view entry = text.substr(start, bar == std::string_view::npos ? text.npos : bar - start);
        std::vector<std::string_view> fields;
        size_t fs = 0;
        while (true) {
            size_t colon = entry.find(':', fs);
            fields.push_back(entry.substr(fs, colon == std::string_view::npos ? entry.npos : colon - fs));
            if (colon == std::string_view::npos) {
                break;
            }
            fs = colon + 1;
        }
        auto fail = [&](const std::string& why) {
            return farsail::Error{"entry \"" + std::string(entry) + "\": " + why};
        };
        // Fields after the fourth are ignored.
        if (fields.size() < 4) {
            return fail("needs id, top, middle and down");
        }
        auto id = farsail::ParseInt32(fields[0]);
        if (!id) {
            return fail("id is not an integer");
        }
        SkelHeights heights{};
        for (size_t i = 0; i < 3; ++i) {
            auto h = farsail::ParseFloat(fields[i + 1]);
            if (!h) {
                return fail("height " + std::string(fields[i + 1]) + " is not a number");
            }
            heights[i] = *h;
        }
        // An existing id keeps its first heights. Ids already in the map before this call count as
        // repeats as well.
        if (!into.emplace(*id, heights).second) {
            return fail("repeated id");
        }
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    return farsail::Ok();
}

// Does not load the table itself: until AddSkelPos has run, skelPos is null and nothing moves.
void GameTools::SetSkelPos(int32_t id, Transform* item) {
    PlaceSkelAnchors(skelPos.get(), id, item);
}

void GameTools::PlaceSkelAnchors(const farsail::OrderedMap<int32_t, SkelHeights>* heights, int32_t id,
                                 Transform* item) {
    if (heights == nullptr || item == nullptr) {
        return;
    }
    auto entry = heights->find(id);
    if (entry == heights->end()) {
        return;
    }
    Transform* top = item->Find("top");
    // "top" decides for all three: without it "middle" and "down" stay where they are, even if
    // present. An unknown id also changes nothing.
    if (top == nullptr) {
        return;
    }
    Transform* middle = item->Find("middle");
    Transform* down = item->Find("down");
    assert(middle != nullptr && down != nullptr && "a skeleton with \"top\" has \"middle\" and \"down\"");
    top->SetLocalPosition({0, entry->second[0], 0});
    if (middle != nullptr) {
        middle->SetLocalPosition({0, entry->second[1], 0});
    }
    if (down != nullptr) {
        down->SetLocalPosition({0, entry->second[2], 0});
    }
}

// ---------------------------------------------------------------- screen-shape factors
// Shape(k) = -750 / w * h + k measures h at a width of 750 (the Phone* factors);
// Spread() = 750 / h * w - 1334 measures w at a height of 750 against the design width.

namespace {

float Shape(float k) {
    // Falls as the screen gets taller: Shape(1624) is 290 at 750 by 1334 and 0 at 750 by 1624.
    // Only the ratio of the sides counts.
    return -750.0f / MathTool::ScreenWidth() * MathTool::ScreenHeight() + k;
}

float Spread() {
    return 750.0f / MathTool::ScreenHeight() * MathTool::ScreenWidth() - 1334.0f;
}

}  // namespace

float GameTools::PhoneScan() {
    // Gives 0.8 at 750 by 1334 (290 * -0.00069 + 1) and 1 at 750 by 1624. Nothing is clamped, so
    // taller shapes go above 1.
    return Shape(1624.0f) * -0.0006896552f + 1.0f;
}

float GameTools::PhoneScanJian() {
    // Steeper than PhoneScan: it also gives 0.8 at 750 by 1334 but reaches 1.1 at 750 by 1624.
    return Shape(1624.0f) * -0.0010344828f + 1.1f;
}

float GameTools::PhoneScanAddDistance() {
    // Zero at 750 by 1334 and negative for taller screens, about -123 at 750 by 1624.
    return Shape(1334.0f) * 0.425f;
}

float GameTools::PhoneMain() {
    return Shape(1600.0f) * -0.0006503759f + 0.848f;
}

float GameTools::PhoneFeiScan() {
    // Runs from 0.8 at 750 by 1334 to 1 at 750 by 1600; PhoneFeiScan1 starts at the same 0.8 but
    // rises half as fast, to 0.9.
    return Shape(1600.0f) * -0.0007518797f + 1.0f;
}

float GameTools::PhoneFeiScan1() {
    return Shape(1600.0f) * -0.00037593985f + 0.9f;
}

float GameTools::PhoneBigScan() {
    return 750.0f / MathTool::ScreenWidth() * MathTool::ScreenHeight() / 1334.0f;
}

float GameTools::GetScreenSclanX() {
    // The landscape counterpart of PhoneBigScan: 1 at 1334 by 750 and about 1.22 at 1624 by 750.
    return (MathTool::ScreenWidth() * 750.0f) / (MathTool::ScreenHeight() * 1334.0f);
}

float GameTools::TerrainRota() {
    // Zero at 1334 by 750. At 1624 by 750 Spread is 290, which gives about -2 here and about 5 in
    // CameraFieldView; narrower screens flip both signs.
    return Spread() * -0.0068965517f;
}

float GameTools::CameraFieldView() {
    return Spread() * 0.01724138f;
}

float GameTools::ScreenRealHigh() {
    return MathTool::ScreenHeight();
}
