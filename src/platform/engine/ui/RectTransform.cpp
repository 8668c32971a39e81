/*
 * Works out an element's rectangle from its parent's on demand and pushes changes down the tree.
 * No rectangle is stored: reading one walks up through the parent rects, so the anchors, pivot,
 * size delta and local position are the whole state. The shape setters note the anchored position
 * and the old rectangle, change the fields, put the pivot back and, if the rectangle differs, go
 * to Reshaped. That tells the listeners, marks the layout and has the children follow, which may
 * reshape them in turn.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/UiSystem.h"

namespace farsail::engine::ui {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

RectTransform* RectTransform::Of(const SceneObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    // The type is final: an exact type match finds it without a dynamic cast.
    for (Component* c : object->Components()) {
        if (&typeid(*c) == &typeid(RectTransform)) {
            return static_cast<RectTransform*>(c);
        }
    }
    return nullptr;
}

// Refills the cached lists only when the owner's components differ from the signature in count,
// order, address or id. The id catches a new component placed at a freed address. The result
// refers to the cache itself, so a later call may overwrite it.
const KitParts& RectTransform::Parts() const {
    const std::vector<Component*>& components = Owner()->Components();
    bool same = components.size() == m_parts.signature.size();
    for (size_t i = 0; same && i < components.size(); ++i) {
        same =
            m_parts.signature[i].component == components[i] && m_parts.signature[i].id == components[i]->Id();
    }
    if (same) {
        return m_parts;
    }
    m_parts = KitParts{};
    for (Component* c : components) {
        m_parts.signature.push_back({c, c->Id()});
        const auto* b = dynamic_cast<const Behaviour*>(c);
        if (auto* e = dynamic_cast<LayoutElementSource*>(c)) {
            m_parts.elements.emplace_back(e, b);
        }
        if (auto* lc = dynamic_cast<LayoutController*>(c)) {
            m_parts.controllers.emplace_back(lc, b);
        }
        if (auto* g = dynamic_cast<LayoutGroup*>(c)) {
            m_parts.groups.emplace_back(g, b);
        }
        if (auto* le = dynamic_cast<LayoutElement*>(c)) {
            m_parts.layoutElements.push_back(le);
        }
        if (auto* l = dynamic_cast<RectChangeListener*>(c)) {
            m_parts.listeners.push_back(l);
        }
    }
    return m_parts;
}

RectTransform* RectTransform::Of(const Transform* transform) {
    return transform != nullptr ? Of(&transform->Owner()) : nullptr;
}

RectTransform& AddRect(SceneObject& object) {
    return *object.GetOrAddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    return Owner() != nullptr ? Of(GetTransform().Parent()) : nullptr;
}

void RectTransform::OnCreate() {
    MarkLayoutDirty();
}

Rect RectTransform::ParentRectValue() const {
    RectTransform* parent = ParentRect();
    return parent != nullptr ? parent->GetRect() : Rect{};
}

// The pivot is the origin of the element's own space, so the lower-left corner lies at -pivot *
// size. With a parent 400 wide, anchors 0 and 1, size delta -20 and pivot 0.5, the width is 380
// and x is -190.
Rect RectTransform::RectIn(const Rect& parent) const {
    Vec2 size = Mul({parent.width, parent.height}, m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// The point in the parent's space where the pivot sits at anchored position zero. For a parent
// from -200 to 200 with both anchors at 1, it is -200 + 400 = 200, the right edge.
Vec2 RectTransform::ReferencePoint(const Rect& parent) const {
    Vec2 parentSize{parent.width, parent.height};
    Vec2 boxMin = Vec2{parent.x, parent.y} + Mul(parentSize, m_anchorMin);
    Vec2 boxSize = Mul(parentSize, m_anchorMax - m_anchorMin);
    return boxMin + Mul(boxSize, m_pivot);
}

Rect RectTransform::GetRect() const {
    return RectIn(ParentRectValue());
}

Vec2 RectTransform::Size() const {
    Rect r = GetRect();
    return {r.width, r.height};
}

void RectTransform::SetLocalXY(Vec2 xy) {
    Transform& t = GetTransform();
    Vec3 p = t.LocalPosition();
    t.SetLocalPosition({xy.x, xy.y, p.z});
}

Vec2 RectTransform::AnchoredPosition() const {
    Vec3 p = GetTransform().LocalPosition();
    return Vec2{p.x, p.y} - ReferencePoint(ParentRectValue());
}

Vec3 RectTransform::AnchoredPosition3D() const {
    Vec2 a = AnchoredPosition();
    return {a.x, a.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    SetLocalXY(ReferencePoint(ParentRectValue()) + v);
}

void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    Vec2 xy = ReferencePoint(ParentRectValue()) + Vec2{v.x, v.y};
    GetTransform().SetLocalPosition({xy.x, xy.y, v.z});
}

template <class F>
void RectTransform::ChangeShape(F&& change) {
    // Position and rectangle must be read before change() runs, as both depend on the fields it
    // writes. Anchors that move together leave the size alone, so the element shifts without a
    // reshape; a new pivot moves the rectangle's corner and does count as one.
    Rect parent = ParentRectValue();
    Vec3 local = GetTransform().LocalPosition();
    Vec2 anchored = Vec2{local.x, local.y} - ReferencePoint(parent);
    Rect before = RectIn(parent);
    change();
    SetLocalXY(ReferencePoint(parent) + anchored);
    if (RectIn(parent) != before) {
        Reshaped(before);
    }
}

void RectTransform::Reshaped(const Rect& before) {
    Rect now = GetRect();
    // Copied, as a listener may add or remove components, and the next Parts call would then
    // refill the list being walked.
    std::vector<RectChangeListener*> listeners = Parts().listeners;
    for (RectChangeListener* listener : listeners) {
        listener->OnRectTransformDimensionsChange();
    }
    MarkLayoutDirty();
    Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (RectTransform* child = Of(t.Child(i))) {
            child->FollowParent(before, now);
        }
    }
}

// Runs while the local position still belongs to the parent's old rectangle, hence both rectangles
// as arguments. An element whose anchors coincide keeps its size, so it is only moved and the walk
// down stops there.
void RectTransform::FollowParent(const Rect& oldParent, const Rect& newParent) {
    Vec3 local = GetTransform().LocalPosition();
    Vec2 anchored = Vec2{local.x, local.y} - ReferencePoint(oldParent);
    Rect before = RectIn(oldParent);
    SetLocalXY(ReferencePoint(newParent) + anchored);
    if (RectIn(newParent) != before) {
        Reshaped(before);
    }
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v != m_anchorMin) {
        ChangeShape([&] { m_anchorMin = v; });
    }
}

void RectTransform::SetAnchorMax(Vec2 v) {
    if (v != m_anchorMax) {
        ChangeShape([&] { m_anchorMax = v; });
    }
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min != m_anchorMin || max != m_anchorMax) {
        ChangeShape([&] {
            m_anchorMin = min;
            m_anchorMax = max;
        });
    }
}

void RectTransform::SetPivot(Vec2 v) {
    if (v != m_pivot) {
        ChangeShape([&] { m_pivot = v; });
    }
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v != m_sizeDelta) {
        ChangeShape([&] { m_sizeDelta = v; });
    }
}

Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Mul(m_sizeDelta, m_pivot);
}

Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Mul(m_sizeDelta, Vec2{1, 1} - m_pivot);
}

// Moves the lower-left corner and holds the upper-right one. With size delta 100, pivot 0.5 and
// anchored position 0, going from -50 to -30 shifts by 20: the size delta becomes 80, the position
// 10, and the upper offset stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 shift = v - OffsetMin();
    Vec2 anchored = AnchoredPosition() + Mul(shift, Vec2{1, 1} - m_pivot);
    SetSizeDelta(m_sizeDelta - shift);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 shift = v - OffsetMax();
    Vec2 anchored = AnchoredPosition() + Mul(shift, m_pivot);
    SetSizeDelta(m_sizeDelta + shift);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = static_cast<int>(axis);
    Rect parent = ParentRectValue();
    Vec2 parentSize{parent.width, parent.height};
    Vec2 delta = m_sizeDelta;
    Vec2 span = m_anchorMax - m_anchorMin;
    // A parent of 400 with an anchor span of 0.5 already gives 200, so a size of 150 needs a delta
    // of -50.
    At(delta, a) = size - At(parentSize, a) * At(span, a);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool farEdge = edge == Edge::Top || edge == Edge::Right;
    float anchor = farEdge ? 1.0f : 0.0f;
    Vec2 min = m_anchorMin, max = m_anchorMax, delta = m_sizeDelta;
    At(min, axis) = anchor;
    At(max, axis) = anchor;
    At(delta, axis) = size;
    Vec2 anchored = AnchoredPosition();
    Vec2 pivot = m_pivot;
    // Measured from the edge to the pivot, so negative for the far edges. For Right with inset 10,
    // size 100 and pivot 0.5 it is -10 - 50 = -60, which leaves the right side 10 inside the
    // parent. The other axis keeps the position read above.
    At(anchored, axis) = farEdge ? -inset - size * (1 - At(pivot, axis)) : inset + size * At(pivot, axis);
    SetShape(min, max, delta, &anchored);
}

// Applies all three fields with at most one reshape. A null `anchored` keeps the present anchored
// position. The pivot is placed before Reshaped, so listeners find the element already moved.
void RectTransform::SetShape(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, const Vec2* anchored) {
    Rect parent = ParentRectValue();
    Vec3 local = GetTransform().LocalPosition();
    Vec2 keep = anchored != nullptr ? *anchored : Vec2{local.x, local.y} - ReferencePoint(parent);
    Rect before = RectIn(parent);
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_sizeDelta = sizeDelta;
    Vec2 xy = ReferencePoint(parent) + keep;
    if (xy.x != local.x || xy.y != local.y) {
        SetLocalXY(xy);
    }
    if (RectIn(parent) != before) {
        Reshaped(before);
    }
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    return {Vec3{x0, y0, 0}, Vec3{x0, y1, 0}, Vec3{x1, y1, 0}, Vec3{x1, y0, 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vec3, 4> corners = GetLocalCorners();
    Mat4 toWorld = GetTransform().LocalToWorld();
    for (Vec3& c : corners) {
        c = toWorld.MultiplyPoint(c);
    }
    return corners;
}

void RectTransform::MarkLayoutDirty() {
    if (Owner() != nullptr && Alive()) {
        MarkLayoutForRebuild(*this);
    }
}

}  // namespace farsail::engine::ui
