// [children] Grids of repeated items, their layout, single clones, reparenting,
// clearing and hierarchy walks.
//
// Template replacement (a grid call with a template name): a grid that is empty, or
// holds only the child the template replaces, receives a clone of
// "BaseUIPrefab/<name>" below Config::PrefabPath() at the scale of the replaced child;
// a grid that already holds two or more items keeps them and reuses them (so refreshing
// a list never grows it). Items made by the same call carry that scale.
#include <string>
#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "resources/AssetLoadOld.h"
#include "util/GameTools.h"
#include "util/StringTool.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Quat;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

namespace {

// UI elements are placed by anchored position. A plain transform takes x and y as local position
// and keeps its own z, so depth set in the scene survives the layout.
void Anchor(Transform* item, Vec2 position) {
    if (RectTransform* rt = RectTransform::Of(item)) {
        rt->SetAnchoredPosition(position);
    } else {
        item->SetLocalPosition({position.x, position.y, item->LocalPosition().z});
    }
}

// A grid call's missing grid or count outside 0..kMaxGridCells: logged, false.
bool CountUsable(Transform* grid, int64_t num, std::string_view operation) {
    // The missing check has to come first, because the count message below reads the grid's name.
    if (TranTool::IsMissing(grid)) {
        Log::Error("TranTool." + std::string(operation) + ": the grid is missing");
        return false;
    }
    if (num < 0 || num > GameTools::kMaxGridCells) {
        Log::Error("TranTool." + std::string(operation) + ": item count " + farsail::Format(num) +
                   " outside 0.." + farsail::Format(GameTools::kMaxGridCells) + " on " +
                   grid->Owner().Name());
        return false;
    }
    return true;
}

// Items asked of a grid with no child to clone: a caller error, logged, false.
bool HasTemplate(Transform* grid, int64_t num, std::string_view operation) {
    // A count of zero passes even on an empty grid, since nothing has to be cloned for it.
    if (num > 0 && grid->ChildCount() == 0) {
        Log::Error("TranTool." + std::string(operation) + ": " + grid->Owner().Name() +
                   " has no child to clone items from");
        return false;
    }
    return true;
}

// Template replacement; returns the scale of the items.
float ReplaceTemplate(Transform* grid, std::string_view baseUIName) {
    float s = 1;
    const int count = grid->ChildCount();
    // With two or more children the grid is left alone and the scale is 1, whatever scale those
    // children have.
    if (count >= 2) {
        return s;
    }
    if (count == 1) {
        // The scale is read before the child is destroyed. A single child at 0.8 is removed, the
        // prefab's clone is set to 0.8, and 0.8 is returned for the further clones.
        s = grid->Child(0)->LocalScale().x;
        Engine::Get().DestroyImmediate(&grid->Child(0)->Owner());
    }
    AssetLoadOld::Instance().LoadPrefab("BaseUIPrefab/" + std::string(baseUIName),
                                        [grid, s](farsail::engine::Template* prefab) {
                                            // By now the old child is already gone, so a prefab
                                            // that cannot be loaded leaves the grid empty, and a
                                            // caller asking for items then fails in HasTemplate.
                                            if (prefab == nullptr) {
                                                return;
                                            }
                                            SceneObject* item = prefab->Instantiate(grid);
                                            item->GetTransform().SetLocalScale({s, s, s});
                                        });
    return s;
}

// Reuse-and-clone with item scale s.
std::vector<Transform*> ReuseAndClone(Transform* grid, int32_t num, float s) {
    // The child count is taken before AddChilds adds to it, as it marks where the new clones
    // begin. With 3 children and num 5, only items 3 and 4 get scale s; items 0 to 2 keep theirs.
    const int32_t before = grid->ChildCount();
    std::vector<Transform*> items = GameTools::AddChilds(num, grid);
    for (int32_t i = before; i < static_cast<int32_t>(items.size()); ++i) {
        items[static_cast<size_t>(i)]->SetLocalScale({s, s, s});
    }
    return items;
}

void HideAll(Transform* grid) {
    for (int i = 0; i < grid->ChildCount(); ++i) {
        grid->Child(i)->Owner().SetActive(false);
    }
}

// The children collected first, then destroyed at once.
template <class Keep>
void DestroyChildren(Transform* father, Keep keep) {
    if (TranTool::IsMissing(father)) {
        return;
    }
    // Destroying at once shortens the child list, so destroying inside the index loop would skip
    // the sibling that moves into the freed place. It would also give keep() shifted indices,
    // which matters to ClearChildLeftOne.
    std::vector<SceneObject*> doomed;
    for (int i = 0; i < father->ChildCount(); ++i) {
        if (!keep(i, father->Child(i)->Owner())) {
            doomed.push_back(&father->Child(i)->Owner());
        }
    }
    for (SceneObject* child : doomed) {
        Engine::Get().DestroyImmediate(child);
    }
}

}  // namespace

// The order of the two checks matters: HasTemplate reads the grid without testing it and relies on
// CountUsable having rejected a missing one.
bool TranTool::GridUsable(Transform* grid, int64_t num, std::string_view operation) {
    return CountUsable(grid, num, operation) && HasTemplate(grid, num, operation);
}

// ---------------------------------------------------------------- grids

std::vector<Transform*> TranTool::AddChilds(Transform* grid, int32_t num, std::string_view baseUIName) {
    // The count is checked before ReplaceTemplate, which dereferences the grid and may destroy its
    // only child. A bad call must leave the grid untouched.
    if (!CountUsable(grid, num, "AddChilds")) {
        return {};
    }
    float s = baseUIName.empty() ? 1.0f : ReplaceTemplate(grid, baseUIName);
    // The template check waits until after the replacement, because a named prefab can supply the
    // first child of an empty grid. Checked earlier, such a call would be refused.
    if (!HasTemplate(grid, num, "AddChilds")) {
        return {};
    }
    return ReuseAndClone(grid, num, s);
}

// Sets the size on all returned items, reused ones included, whereas the overload without a size
// scales only new clones. When that overload refuses the call, its empty list makes the loop do
// nothing.
std::vector<Transform*> TranTool::AddChilds(Transform* grid, int32_t num, Vec2 size,
                                            std::string_view baseUIName) {
    std::vector<Transform*> items = AddChilds(grid, num, baseUIName);
    for (Transform* item : items) {
        item->SetLocalScale({size.x, size.y, 0});
    }
    return items;
}

// Takes the x and y scale of the first child and applies them to all the items. The scale has to
// be read before AddChilds, which may destroy that child when a template name is given. A missing
// grid is only skipped here; AddChilds logs it.
std::vector<Transform*> TranTool::AddChildsUseOneSize(Transform* grid, int32_t num,
                                                      std::string_view baseUIName) {
    Vec2 size{1, 1};
    if (!TranTool::IsMissing(grid) && grid->ChildCount() > 0) {
        Vec3 scale = grid->Child(0)->LocalScale();
        size = {scale.x, scale.y};
    }
    return AddChilds(grid, num, size, baseUIName);
}

std::vector<Transform*> TranTool::AddChildsNoUseDefault(Transform* grid, int32_t num,
                                                        std::string_view baseUIName) {
    if (!CountUsable(grid, num, "AddChildsNoUseDefault")) {
        return {};
    }
    // Zero items hides the children and returns before the copy is made, so no "default" child is
    // added.
    if (num == 0) {
        HideAll(grid);
        return {};
    }
    // The first child is cloned before AddChilds runs, because template replacement may destroy
    // it. On an empty grid there is nothing to keep and copy stays null.
    SceneObject* copy = grid->ChildCount() > 0 ? Engine::Get().Clone(grid->Child(0)->Owner()) : nullptr;
    std::vector<Transform*> items = AddChilds(grid, num, baseUIName);
    if (copy != nullptr) {
        Transform& t = copy->GetTransform();
        t.SetParent(grid, false);
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalScale(Vec3::One());
        t.SetLocalRotation(Quat{});
        // The hidden copy becomes child 0 and pushes the others back by one. After the call
        // items[0] is therefore at child index 1; use the returned list rather than child indices
        // to reach the items.
        t.SetAsFirstSibling();
        copy->SetActive(false);
        copy->SetName("default");
    }
    return items;
}

// Each item is activated before its callback, so a callback may hide the item again and have that
// last. Indices start at 0 and follow the returned list.
std::vector<Transform*> TranTool::AddChilds(Transform* grid, int32_t num, const ItemCallback& callback) {
    if (!GridUsable(grid, num, "AddChilds")) {
        return {};
    }
    std::vector<Transform*> items = GameTools::AddChilds(num, grid);
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->Owner().SetActive(true);
        callback(static_cast<int32_t>(i), items[i]);
    }
    return items;
}

// Drops the routine handle. A caller that may need to stop a yielding build has to call
// AddChildsCanDestory itself.
void TranTool::AddChilds(Transform* grid, int32_t num, int32_t widthNum, bool isYield, Vec2 space,
                         const ItemCallback& callback, std::function<void()> endback, float waitTime) {
    AddChildsCanDestory(grid, num, widthNum, isYield, space, callback, std::move(endback), waitTime);
}

// Returns a handle to a running build only when isYield is true and there are items to place. A
// refused call, a count of zero and an immediate build all return an empty handle.
TranTool::RoutineHandle TranTool::AddChildsCanDestory(Transform* grid, int32_t num, int32_t widthNum,
                                                      bool isYield, Vec2 space, const ItemCallback& callback,
                                                      std::function<void()> endback, float waitTime) {
    if (!GridUsable(grid, num, "AddChildsCanDestory")) {
        return {};
    }
    // Zero items goes straight to GameTools::AddChilds and starts no build, so neither callback
    // nor endback is used on this path.
    if (num == 0) {
        GameTools::AddChilds(0, grid);
        return {};
    }
    // Both forms place items with the one grid step; the yielding one spreads the
    // steps over GameMono's timed runner, the other runs them all now.
    farsail::anim::Animation build =
        farsail::anim::AddChildsOneByOne(*grid, num, widthNum, space, callback, std::move(endback), waitTime);
    if (isYield) {
        return GameMono::Start(std::move(build));
    }
    // step() returns true once the build is done. No runner owns the build here, so this branch
    // has to call finish() itself, and there is no pause between the steps.
    while (!build.step()) {
    }
    build.finish();
    return {};
}

std::vector<Transform*> TranTool::AddChilds(int32_t num, Transform* grid) {
    if (!GridUsable(grid, num, "AddChilds")) {
        return {};
    }
    std::vector<Transform*> items;
    if (num == 0) {
        HideAll(grid);
        return items;
    }
    // GridUsable has passed and num is above zero, so there is at least one child and Child(0)
    // below is valid.
    const int32_t a = grid->ChildCount();
    items.reserve(static_cast<size_t>(num));
    if (a < num) {
        // The existing children are activated before any cloning, so child 0 is already switched
        // on when it serves as the source.
        for (int32_t i = 0; i < a; ++i) {
            items.push_back(grid->Child(i));
            grid->Child(i)->Owner().SetActive(true);
        }
        grid->Child(0)->Owner().SetName("0");
        Engine& engine = Engine::Get();
        // Clones are named by their index: with 2 children and num 4 the new ones are "2" and "3".
        // Of the reused children only the first is renamed, to "0".
        for (int32_t i = a; i < num; ++i) {
            SceneObject* clone = engine.Clone(grid->Child(0)->Owner());
            Transform& t = clone->GetTransform();
            t.SetParent(grid, true);
            // Parenting with the world pose kept can change the local scale, so it is set back to
            // one afterwards.
            t.SetLocalScale(Vec3::One());
            clone->SetActive(true);
            clone->SetName(farsail::Format(i));
            items.push_back(&t);
        }
        return items;
    }
    // Enough children exist, so surplus ones are hidden and not destroyed. With 5 children and num
    // 3, children 0 to 2 are shown and returned, and 3 and 4 are switched off for a later call to
    // reuse.
    for (int32_t i = 0; i < a; ++i) {
        Transform* child = grid->Child(i);
        if (i < num) {
            items.push_back(child);
        }
        child->Owner().SetActive(i < num);
    }
    return items;
}

// Places item i at i times space, the first at the origin. A space of (0, -80) puts the third item
// at (0, -160).
std::vector<Transform*> TranTool::AddChilds(int32_t num, Transform* grid, Vec2 space) {
    std::vector<Transform*> items = AddChilds(num, grid);
    for (size_t i = 0; i < items.size(); ++i) {
        float f = static_cast<float>(i);
        Anchor(items[i], {space.x * f, space.y * f});
    }
    return items;
}

// ---------------------------------------------------------------- single clones

Transform* TranTool::AddChildOne(Transform* grid) {
    if (TranTool::IsMissing(grid) || grid->ChildCount() == 0) {
        Log::Error("TranTool.AddChildOne: no child to clone");
        return nullptr;
    }
    Transform& t = Engine::Get().Clone(grid->Child(0)->Owner(), grid)->GetTransform();
    // Position, scale and rotation are reset so that the new item does not depend on how child 0
    // is currently placed.
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale(Vec3::One());
    t.SetLocalRotation(Quat{});
    return &t;
}

// The copy goes under the item's own parent, so an item at the scene root gives null.
Transform* TranTool::CopyOne(Transform* item) {
    if (TranTool::IsMissing(item) || item->Parent() == nullptr) {
        return nullptr;
    }
    return &Engine::Get().Clone(item->Owner(), item->Parent())->GetTransform();
}

// Unlike AddChildOne, this does not reset the clone's transform and gives null without a log line
// on an empty grid.
Transform* TranTool::CopyOneChild(Transform* grid) {
    if (TranTool::IsMissing(grid) || grid->ChildCount() == 0) {
        return nullptr;
    }
    return &Engine::Get().Clone(grid->Child(0)->Owner(), grid)->GetTransform();
}

// A missing father is accepted and the clone is then made without a parent. Position and rotation
// are zeroed in world space, not relative to the father, and the scale is not touched.
Transform* TranTool::AddOneItem(Transform* father, Transform* item) {
    if (TranTool::IsMissing(item)) {
        return nullptr;
    }
    Transform& t =
        Engine::Get().Clone(item->Owner(), TranTool::IsMissing(father) ? nullptr : father)->GetTransform();
    t.SetPosition({0, 0, 0});
    t.SetRotation(Quat{});
    return &t;
}

// Dereferences t without a test, so the caller must pass an existing object.
std::vector<SceneObject*> TranTool::CopyEngineObject(SceneObject* t, int32_t num) {
    return farsail::anim::CopyEngineObject(*t, num);
}

// ---------------------------------------------------------------- reparenting

void TranTool::SetParentOverride(Transform* child, Transform* father, bool setScale) {
    // Reparenting with the world pose kept recalculates the local scale, so the old value must be
    // saved first. It is put back unless setScale is true.
    Vec3 scale = child->LocalScale();
    child->SetParent(father, true);
    if (RectTransform* rt = RectTransform::Of(child)) {
        // Only UI elements are moved to the anchor point; a plain transform stays where it was in
        // the world.
        rt->SetAnchoredPosition3D({0, 0, 0});
    }
    if (!setScale) {
        child->SetLocalScale(scale);
    }
}

// Passes true for setScale, which skips the restore: the child keeps the scale that reparenting
// gave it.
void TranTool::SetParentOverrideNoScale(Transform* child, Transform* father) {
    SetParentOverride(child, father, true);
}

// Here pos is relative to the new father and is set after reparenting, which would otherwise
// overwrite it.
void TranTool::SetParentOverride(Transform* child, Transform* father, Vec3 pos) {
    child->SetParent(father, true);
    child->SetLocalPosition(pos);
}

// Same as the Vec3 overload of SetParentOverride, except that pos is a world position.
void TranTool::SetParentOverrideWorld(Transform* child, Transform* father, Vec3 pos) {
    child->SetParent(father, true);
    child->SetPosition(pos);
}

// ---------------------------------------------------------------- underlined link

void TranTool::CreateLink(farsail::engine::ui::Text* text, const std::string& str) {
    if (text == nullptr || !text->Alive() || str.empty()) {
        return;
    }
    Transform& parent = text->GetTransform();
    SceneObject* clone = Engine::Get().Clone(*text->Owner());
    clone->SetName("Underline");
    Transform& t = clone->GetTransform();
    SetParentOverride(&t, &parent, false);
    RectTransform& rt = farsail::engine::ui::AddRect(*clone);
    rt.SetAnchoredPosition3D({0, 0, 0});
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    // Anchors from corner to corner with zero offsets make the clone cover its parent's rectangle,
    // so its text is laid out in the same box as the original.
    rt.SetAnchors({0, 0}, {1, 1});

    auto* line = clone->GetComponent<farsail::engine::ui::Text>();
    using farsail::text::ReplaceAll;
    // The clone repeats the text in a fully transparent colour and closes that colour only around
    // str. For "go here" with str "here", shown is "go </color>here<color=#00000000>".
    std::string shown =
        ReplaceAll(StringTool::RemoveColor(line->GetText()), str, "</color>" + str + "<color=#00000000>");
    // Two underscores stand for each UTF-16 unit of str, so "here" becomes eight. The final text
    // is a transparent "go ", eight visible underscores and an empty transparent tail.
    std::string underscores(2 * farsail::utf16::Length(str), '_');
    Log::Info(underscores);
    line->SetText("<color=#00000000>" + ReplaceAll(shown, str, underscores) + "</color>");
}

// ---------------------------------------------------------------- clearing and walks

TranTool::GameObject* TranTool::ChildObject(GameObject* item, std::string_view path) {
    if (item == nullptr) {
        return nullptr;
    }
    Transform* found = item->GetTransform().Find(path);
    return found != nullptr ? &found->Owner() : nullptr;
}

// The keep rule is false for each child, so the father is emptied. A missing father is ignored in
// DestroyChildren.
void TranTool::ClearChild(Transform* father) {
    DestroyChildren(father, [](int, const SceneObject&) { return false; });
}

// Keeps child 0, which the grid calls need as the source for their clones.
void TranTool::ClearChildLeftOne(Transform* father) {
    DestroyChildren(father, [](int i, const SceneObject&) { return i == 0; });
}

// Children named exactly "other" survive; the rest are destroyed.
void TranTool::ClearChildNoHaveOther(Transform* father) {
    DestroyChildren(father, [](int, const SceneObject& child) { return child.Name() == "other"; });
}

// Visits a child, then its whole subtree, then the next sibling; tran itself is not passed.
// Children are read by live index, so a callback that removes or reorders siblings shifts the
// walk.
void TranTool::GetAllChild(Transform* tran, const std::function<void(Transform*)>& callback) {
    if (TranTool::IsMissing(tran)) {
        return;
    }
    for (int i = 0; i < tran->ChildCount(); ++i) {
        Transform* child = tran->Child(i);
        callback(child);
        GetAllChild(child, callback);
    }
}

void TranTool::LoopChild(Transform* target,
                         const std::function<void(Transform*, const std::string&)>& callback,
                         const std::string& path) {
    if (TranTool::IsMissing(target)) {
        return;
    }
    // Unlike GetAllChild, the starting element is visited too, with the path it was given.
    callback(target, path);
    for (int i = 0; i < target->ChildCount(); ++i) {
        Transform* child = target->Child(i);
        std::string next = path + "/" + child->Owner().Name();
        // An empty starting path would give "/a" for a first-level child. Dropping the slash
        // yields "a", and its child then becomes "a/b", a path relative to the starting element.
        if (!next.empty() && next.front() == '/') {
            next.erase(0, 1);
        }
        LoopChild(child, callback, next);
    }
}
