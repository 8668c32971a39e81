/*
 * Computes and applies automatic layout for trees of rectangles: it queries elements for minimum,
 * preferred and flexible sizes, then lets controllers size and place rectangles.
 * MarkLayoutForRebuild queues the topmost affected rectangle in the shared UiState, and
 * RebuildLayout runs four passes over it: inputs then control horizontally, then the same
 * vertically. Inputs are gathered from children up to parents, control runs from parents down to
 * children. Groups collect their children in the horizontal input pass and reuse that list and the
 * stored totals in the later ones, so the passes depend on this order.
 */
#include "platform/engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/ui/UiSystem.h"

namespace farsail::engine::ui {

namespace {

// A part without a behaviour has no enabled state of its own, so it counts as active whenever its
// object is active in the hierarchy.
bool Active(const Behaviour* b, const SceneObject& owner) {
    return b == nullptr ? owner.ActiveInHierarchy() : b->IsActiveAndEnabled();
}

// Axis 0 is horizontal, anything else vertical; which selects 0 minimum, 1 preferred, otherwise
// flexible.
float Get(const LayoutElementSource& e, int axis, int which) {
    switch (which) {
        case 0:
            return axis == 0 ? e.MinWidth() : e.MinHeight();
        case 1:
            return axis == 0 ? e.PreferredWidth() : e.PreferredHeight();
        default:
            return axis == 0 ? e.FlexibleWidth() : e.FlexibleHeight();
    }
}

// Picks one value among the rectangle's active elements: the highest priority wins, and at equal
// priority the larger value. With 50 and 80 both at priority 0 the result is 80; a further element
// giving 30 at priority 1 makes it 30. The fallback is returned when no element supplies a value.
float LayoutProperty(const RectTransform& rect, int axis, int which, float fallback) {
    const SceneObject& owner = *rect.Owner();
    float value = fallback;
    int best = std::numeric_limits<int>::min();
    for (const auto& [e, b] : rect.Parts().elements) {
        if (!Active(b, owner)) {
            continue;
        }
        float v = Get(*e, axis, which);
        // A negative value means the element has no opinion on this size. It is skipped before its
        // priority is read, so a high-priority element that sets only a width doesn't hide another
        // element's height.
        if (v < 0) {
            continue;
        }
        int priority = e->LayoutPriority();
        if (priority > best) {
            value = v;
            best = priority;
        } else if (priority == best && v > value) {
            value = v;
        }
    }
    return value;
}

// Works on lists of pairs whose second member is the behaviour, which may be null; an empty list
// gives false.
template <class List>
bool AnyActive(const List& list, const SceneObject& owner) {
    for (const auto& entry : list) {
        if (Active(entry.second, owner)) {
            return true;
        }
    }
    return false;
}

// Input pass, depth first: children calculate before their parent, because a group's totals are
// built from its children's sizes.
void Calculate(RectTransform& rect, bool horizontal) {
    const SceneObject& object = *rect.Owner();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const KitParts& parts = rect.Parts();
    // Descent ends at a rectangle with neither an active element nor an active group, so anything
    // below it is left out of this pass.
    if (!AnyActive(parts.elements, object) && !AnyActive(parts.groups, object)) {
        return;
    }
    Transform& t = rect.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (RectTransform* child = RectTransform::Of(t.Child(i))) {
            Calculate(*child, horizontal);
        }
    }
    // The active elements are copied out first, so the calls below don't run while the parts list
    // is being iterated.
    std::vector<LayoutElementSource*> elements;
    for (const auto& [e, b] : rect.Parts().elements) {
        if (Active(b, object)) {
            elements.push_back(e);
        }
    }
    for (LayoutElementSource* e : elements) {
        if (horizontal) {
            e->CalculateLayoutInputHorizontal();
        } else {
            e->CalculateLayoutInputVertical();
        }
    }
}

// Control pass, parents first: a child can only divide up its own rectangle once its parent has
// given it its size. A rectangle without an active controller ends the descent.
void Control(RectTransform& rect, bool horizontal) {
    const SceneObject& object = *rect.Owner();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    std::vector<LayoutController*> controllers;
    for (const auto& [c, b] : rect.Parts().controllers) {
        if (Active(b, object)) {
            controllers.push_back(c);
        }
    }
    if (controllers.empty()) {
        return;
    }
    auto run = [horizontal](LayoutController* c) {
        if (horizontal) {
            c->SetLayoutHorizontal();
        } else {
            c->SetLayoutVertical();
        }
    };
    // Self controllers go first, so that a group on the same object arranges its children in the
    // rectangle's new size rather than the old one.
    for (LayoutController* c : controllers) {
        if (c->IsSelfController()) {
            run(c);
        }
    }
    for (LayoutController* c : controllers) {
        if (!c->IsSelfController()) {
            run(c);
        }
    }
    Transform& t = rect.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (RectTransform* child = RectTransform::Of(t.Child(i))) {
            Control(*child, horizontal);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- rebuilding

void MarkLayoutForRebuild(RectTransform& rect) {
    UiState& ui = Ui();
    // Requests made while a rebuild is running are dropped; otherwise the size changes of the
    // passes themselves could queue the same tree again.
    if (ui.inLayout) {
        return;
    }
    RectTransform* root = &rect;
    // Climbs as long as each direct parent has an active group, since a changed child can alter
    // the size of every group in that chain. An element in a vertical group inside a horizontal
    // group queues the horizontal one. The first parent without an active group ends the climb,
    // even if a group sits higher up.
    for (RectTransform* parent = rect.ParentRect(); parent != nullptr; parent = parent->ParentRect()) {
        if (!AnyActive(parent->Parts().groups, *parent->Owner())) {
            break;
        }
        root = parent;
    }
    // With no group above and no active controller on the rectangle itself, a rebuild would have
    // nothing to move.
    if (root == &rect && !AnyActive(rect.Parts().controllers, *rect.Owner())) {
        return;
    }
    Ref<RectTransform> ref(root);
    // Several changes under one root lead to a single entry in the queue.
    if (std::find(ui.layoutRoots.begin(), ui.layoutRoots.end(), ref) == ui.layoutRoots.end()) {
        ui.layoutRoots.push_back(ref);
    }
}

// The horizontal axis is finished before the vertical one starts, so heights can depend on final
// widths; a flexible grid, for example, derives its row count from its width.
void RebuildLayout(RectTransform& root) {
    UiState& ui = Ui();
    // The earlier flag is restored instead of cleared, so a nested call doesn't end the outer
    // rebuild's protection.
    bool was = ui.inLayout;
    ui.inLayout = true;
    Calculate(root, true);
    Control(root, true);
    Calculate(root, false);
    Control(root, false);
    ui.inLayout = was;
    ++ui.layoutRebuilds;
}

// ---------------------------------------------------------------- utility

namespace layout_util {

float GetMinSize(const RectTransform& rect, int axis) {
    return LayoutProperty(rect, axis, 0, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    // The preferred size is at least the minimum: a minimum of 40 with a preferred size of 30
    // gives 40.
    return std::max(LayoutProperty(rect, axis, 0, 0), LayoutProperty(rect, axis, 1, 0));
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return LayoutProperty(rect, axis, 2, 0);
}

bool IgnoresLayout(const RectTransform& rect) {
    // One active layout element asking to be ignored is enough, whatever the others on the object
    // say.
    for (LayoutElement* e : rect.Parts().layoutElements) {
        if (e->IsActiveAndEnabled() && e->IgnoreLayout()) {
            return true;
        }
    }
    return false;
}

}  // namespace layout_util

// ---------------------------------------------------------------- layout element

void LayoutElement::SetIgnoreLayout(bool v) {
    if (v != m_ignore) {
        m_ignore = v;
        Dirty();
    }
}

void LayoutElement::Dirty() {
    // An element that is gone or has no owner has no rectangle to mark, so the call does nothing.
    if (Alive() && Owner() != nullptr) {
        if (RectTransform* rt = RectTransform::Of(Owner())) {
            rt->MarkLayoutDirty();
        }
    }
}

// ---------------------------------------------------------------- layout group

void LayoutGroup::OnCreate() {
    AddRect(*Owner());
    Ui().watchedGroups.emplace_back(this);
}

void LayoutGroup::SetDirty() {
    if (Alive() && Owner() != nullptr) {
        GroupRect().MarkLayoutDirty();
    }
}

// Hashes what decides a group's child list: each child's identity in order, its active state and
// whether it ignores layout. Adding, removing, reordering or toggling a child thus shows as a
// different value, barring a hash collision, without storing the old list.
size_t LayoutGroup::ChildSignature() const {
    size_t h = 1469598103934665603ull;
    auto mix = [&h](size_t v) { h = (h ^ v) * 1099511628211ull; };
    const Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        const Transform* child = t.Child(i);
        mix(reinterpret_cast<size_t>(child));
        mix(child->Owner().ActiveInHierarchy() ? 1 : 2);
        RectTransform* rt = RectTransform::Of(child);
        mix(rt != nullptr && layout_util::IgnoresLayout(*rt) ? 3 : 4);
    }
    return h;
}

// Keeps the transform's child order. Inactive children and those ignoring layout are left out, so
// the group neither counts nor moves them. The list holds plain pointers and is refilled at each
// horizontal input pass.
void LayoutGroup::CollectChildren() {
    m_rectChildren.clear();
    const Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        const Transform* child = t.Child(i);
        RectTransform* rt = RectTransform::Of(child);
        if (rt != nullptr && child->Owner().ActiveInHierarchy() && !layout_util::IgnoresLayout(*rt)) {
            m_rectChildren.push_back(rt);
        }
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    m_totalMin[axis] = min;
    m_totalPreferred[axis] = preferred;
    m_totalFlexible[axis] = flexible;
}

// Reads the alignment as a cell of a three by three grid, row by row, and returns 0, 0.5 or 1 for
// left/top, centre, right/bottom. The value 5 gives 5 % 3 = 2, so 1 horizontally, and 5 / 3 = 1,
// so 0.5 vertically.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Returns the inset at which content starts. With width 200, 10 of padding on each side and 100
// required, the surplus is 80, so centred content starts at 10 + 40 = 50. A negative surplus
// shifts the start the other way, letting centred content overflow on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    Vec2 size = GroupRect().Size();
    float available = axis == 0 ? size.x : size.y;
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// Moves the child but keeps its size on that axis; for groups that don't control child sizes.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    Vec2 delta = child.SizeDelta();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? delta.x : delta.y);
}

// The position is an inset from the left or top edge, so vertical positions grow downwards.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? Edge::Left : Edge::Top, pos, size);
}

// ---------------------------------------------------------------- horizontal / vertical

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size isn't controlled counts with its present size as both minimum and
    // preferred, so the group reserves exactly that much for it.
    if (!controlSize) {
        Vec2 delta = child.SizeDelta();
        min = preferred = axis == 0 ? delta.x : delta.y;
        flexible = 0;
    } else {
        min = layout_util::GetMinSize(child, axis);
        preferred = layout_util::GetPreferredSize(child, axis);
        flexible = layout_util::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their cell then takes a share of the spare space,
    // while the child keeps its size and is aligned within the cell.
    if (forceExpand) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the stacking direction: the vertical axis of a horizontal
    // group or the horizontal axis of a vertical one. Across, sizes combine by maximum; along, by
    // sum.
    bool alongOtherAxis = isVertical != (axis == 1);
    for (size_t i = 0; i < m_rectChildren.size(); ++i) {
        float min, preferred, flexible;
        GetChildSizes(*m_rectChildren[i], axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added one gap per child, one too many. Preferred sizes 50 and 70 with spacing 10
    // and total padding 10 give 10 + 60 + 80 - 10 = 140. An empty group added no gap and keeps
    // just its padding.
    if (!alongOtherAxis && !m_rectChildren.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs the totals that CalcAlongAxis stored for this axis and the group's own final size, so it
// has to follow both.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Vec2 rectSize = GroupRect().Size();
    float size = axis == 0 ? rectSize.x : rectSize.y;
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    size_t n = m_rectChildren.size();
    // Reversal affects only the order of placement; the stored totals are the same in either
    // order.
    auto childAt = [&](size_t i) -> RectTransform& {
        return *m_rectChildren[reverseArrangement ? n - 1 - i : i];
    };
    if (alongOtherAxis) {
        float inner = size - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (size_t i = 0; i < n; ++i) {
            RectTransform& child = childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child may fill the inner space, others stop at their preferred size, and
            // none goes below its minimum. With inner space 100, minimum 20 and preferred 60 the
            // result is 60, or 100 if flexible; a minimum of 120 gives 120 and overflows.
            float upper = flexible > 0 ? size : preferred;
            float required = inner < min ? min : (inner > upper ? upper : inner);
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                Vec2 delta = child.SizeDelta();
                // Places an uncontrolled child inside its cell: a child of 60 in a cell of 100
                // moves by 40 at alignment 1 and by 20 when centred.
                float offsetInCell = (required - (axis == 0 ? delta.x : delta.y)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0;
    float surplus = size - m_totalPreferred[axis];
    if (surplus > 0) {
        // With nothing flexible to absorb the surplus, the whole block is shifted by the
        // alignment. The stored total includes padding, which is taken off here because
        // GetStartOffset adds it again.
        if (m_totalFlexible[axis] == 0) {
            pos = GetStartOffset(
                axis, m_totalPreferred[axis] -
                          static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical()));
        } else if (m_totalFlexible[axis] > 0) {
            // Spare space is shared in proportion to flexible sizes: a surplus of 60 over flexible
            // sizes 1 and 2 gives a multiplier of 20, so the children gain 20 and 40.
            flexMultiplier = surplus / m_totalFlexible[axis];
        }
    }
    // When space is short of the preferred total, all children shrink by the same fraction between
    // minimum and preferred. Totals of 100 and 200 in a size of 150 give 0.5. Below the minimum
    // total the fraction stays 0 and the children overflow. The inequality test avoids dividing by
    // zero.
    float minMaxLerp = 0;
    if (m_totalMin[axis] != m_totalPreferred[axis]) {
        minMaxLerp = math::Clamp01((size - m_totalMin[axis]) / (m_totalPreferred[axis] - m_totalMin[axis]));
    }
    for (size_t i = 0; i < n; ++i) {
        RectTransform& child = childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = math::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            Vec2 delta = child.SizeDelta();
            float offsetInCell = (childSize - (axis == 0 ? delta.x : delta.y)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so uncontrolled children still keep
        // to the computed cells.
        pos += childSize + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call fills the child list and must come first; the vertical calculation relies on
    // that list and doesn't collect again.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // As in the horizontal group, children are collected before anything is measured.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}

// ---------------------------------------------------------------- grid

namespace {
// Rounds a division up; the small subtraction keeps a rounding error in an exact quotient from
// adding a row. 7 by 3 gives 3, 6 by 3 gives 2, and 0 items give 0. The divisor must not be zero,
// which callers ensure by keeping it at 1 or more.
int CeilCount(int n, int per) {
    return static_cast<int>(std::ceil(n / static_cast<float>(per) - 0.001f));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(m_rectChildren.size());
    // A constraint count of zero or less is treated as 1, since it is used as a divisor.
    int count = std::max(1, constraintCount);
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilCount(n, count);
    } else {
        minColumns = 1;
        // Without a constraint the preferred shape is near square: 10 children prefer 4 columns,
        // while the minimum stays at one column.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(padding.Horizontal());
    // Each column brings a gap and the last one is taken off: 3 columns of 100 with spacing 10
    // need 320 plus padding. The flexible size of -1 is negative, the kind of value LayoutProperty
    // passes over.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(m_rectChildren.size());
    int count = std::max(1, constraintCount);
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilCount(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = count;
    } else {
        // Uses the width already set by the horizontal control pass. One gap is added because the
        // last column needs none, and the 0.001 keeps an exact fit from rounding down: width 320
        // without padding, cells of 100 and spacing 10 give 330.001 / 110, so 3 columns, and 7
        // children need 3 rows.
        float width = GroupRect().Size().x;
        int cellsX =
            std::max(1, static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
        minRows = CeilCount(n, cellsX);
    }
    float value = static_cast<float>(padding.Vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(value, value, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int n = static_cast<int>(m_rectChildren.size());
    if (axis == 0) {
        // Sizes first; positions for both axes follow in the vertical pass.
        for (RectTransform* child : m_rectChildren) {
            // Both anchors sit at the top left corner, so the size delta is the full cell size and
            // doesn't stretch with the parent.
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    Vec2 size = GroupRect().Size();
    int count = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        cellsY = n > cellsX ? CeilCount(n, cellsX) : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        cellsX = n > cellsY ? CeilCount(n, cellsY) : 1;
    } else {
        auto fit = [](float space, float cell, float gap, int pad) {
            // Cells that take up no space would mean dividing by zero or a negative number, so an
            // unlimited count is returned; it is clamped to the number of children further down.
            if (cell + gap <= 0) {
                return std::numeric_limits<int>::max();
            }
            return std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
        };
        cellsX = fit(size.x, cellSize.x, spacing.x, padding.Horizontal());
        cellsY = fit(size.y, cellSize.y, spacing.y, padding.Vertical());
    }
    // Splits the corner into two flags: the remainder mirrors columns, the quotient mirrors rows.
    // The value 3 sets both and so starts at the bottom right.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    // The actual counts cover only the cells in use, so that alignment moves the occupied block:
    // with room for 5 columns but 2 children, actualX is 2. The inner maximum of 1 keeps the clamp
    // bounds valid for an empty grid.
    int perMainAxis, actualX, actualY;
    if (startAxis == StartAxis::Horizontal) {
        perMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, std::max(1, n));
        actualY = std::clamp(cellsY, 1, std::max(1, CeilCount(n, perMainAxis)));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, n));
        actualX = std::clamp(cellsX, 1, std::max(1, CeilCount(n, perMainAxis)));
    }
    Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                  actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        // Fills one line along the start axis before moving to the next: with 3 per row, index 4
        // lands in column 1, row 1.
        if (startAxis == StartAxis::Horizontal) {
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        if (cornerX == 1) {
            // Mirrors within the used block, not the full capacity; with 3 columns in use, column
            // 0 becomes 2.
            px = actualX - 1 - px;
        }
        if (cornerY == 1) {
            py = actualY - 1 - py;
        }
        RectTransform& child = *m_rectChildren[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// ---------------------------------------------------------------- content size fitter

void ContentSizeFitter::OnCreate() {
    AddRect(*Owner());
}

void ContentSizeFitter::SetDirty() {
    if (Alive() && Owner() != nullptr) {
        if (RectTransform* rt = RectTransform::Of(Owner())) {
            rt->MarkLayoutDirty();
        }
    }
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    // Only a real change marks the layout dirty, so setting the same mode repeatedly costs no
    // rebuild.
    if (mode != m_horizontal) {
        m_horizontal = mode;
        SetDirty();
    }
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (mode != m_vertical) {
        m_vertical = mode;
        SetDirty();
    }
}

// Resizes the fitter's own rectangle to what the elements on the same object report, so their
// inputs for this axis must have been calculated before.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    FitMode mode = axis == 0 ? m_horizontal : m_vertical;
    if (mode == FitMode::Unconstrained) {
        return;
    }
    // Dereferenced without a check, relying on the rectangle set up in OnCreate.
    RectTransform& rt = *RectTransform::Of(Owner());
    float size = mode == FitMode::MinSize ? layout_util::GetMinSize(rt, axis)
                                          : layout_util::GetPreferredSize(rt, axis);
    // The anchors are kept and only the size changes, so the rectangle stays attached to its
    // parent as before.
    rt.SetSizeWithCurrentAnchors(axis == 0 ? Axis::Horizontal : Axis::Vertical, size);
}

}  // namespace farsail::engine::ui
