#pragma once
// Rectangle transforms: the 2D placement of interface elements inside their parent's
// rectangle. A RectTransform is a component beside the object's Transform; the
// Transform's local position stays the one truth for where the pivot sits, and the
// anchored position is read from it against the parent's rectangle:
//
//   anchor box   = parent rect min + parent rect size * (anchorMin .. anchorMax)
//   rect size    = anchor box size + sizeDelta
//   local pivot  = anchor box min + anchor box size * pivot + anchoredPosition
//   own rect     = (-pivot * size, size) in the element's own space
//
// An element whose parent has no RectTransform sees a zero parent rectangle at the
// parent's origin (its anchored position is its local position). When an element's
// rectangle changes, its children keep their anchored positions (their local
// positions follow), stretched children resize with it, graphics on the changed
// elements are marked for a mesh rebuild and the layout is marked for the next pass.
// Corners are listed bottom-left, top-left, top-right, bottom-right.
#include <array>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"

namespace farsail::engine::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

class LayoutElementSource;
class LayoutController;
class LayoutGroup;
class LayoutElement;
class RectChangeListener;

// The kit's components on one element, found once and kept until the object's
// component list changes (checked by component address and id; ids are never reused).
struct KitParts {
    struct Entry {
        const Component* component;
        int32_t id;
    };
    std::vector<Entry> signature;
    // Each with its behaviour (null for plain components, which follow their object).
    std::vector<std::pair<LayoutElementSource*, const Behaviour*>> elements;
    std::vector<std::pair<LayoutController*, const Behaviour*>> controllers;
    std::vector<std::pair<LayoutGroup*, const Behaviour*>> groups;
    std::vector<LayoutElement*> layoutElements;
    std::vector<RectChangeListener*> listeners;
};

// Components told when the rectangle of their own element changes size or shape.
class RectChangeListener {
public:
    virtual ~RectChangeListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform final : public Copyable<RectTransform, Component> {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other)
        : Copyable<RectTransform, Component>(other),
          m_anchorMin(other.m_anchorMin),
          m_anchorMax(other.m_anchorMax),
          m_pivot(other.m_pivot),
          m_sizeDelta(other.m_sizeDelta) {}

    // The rectangle transform of an object, or null.
    static RectTransform* Of(const SceneObject* object);
    static RectTransform* Of(const Transform* transform);
    // The element's parent rectangle transform, or null.
    RectTransform* ParentRect() const;

    Vec2 AnchorMin() const { return m_anchorMin; }
    Vec2 AnchorMax() const { return m_anchorMax; }
    Vec2 Pivot() const { return m_pivot; }
    Vec2 SizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);

    Vec2 AnchoredPosition() const;
    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredPosition3D(Vec3 v);

    // Lower-left and upper-right corner relative to the anchor box corners.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The element's rectangle in its own space (x, y = lower-left corner).
    Rect GetRect() const;
    Vec2 Size() const;
    // The size along one axis becomes `size`, anchors kept (sizeDelta absorbs it).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one parent edge at `inset` from it with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;

    // Marks the layout that contains this element for the next layout pass.
    void MarkLayoutDirty();
    // The kit components on this element.
    const KitParts& Parts() const;

protected:
    void OnCreate() override;

private:
    Rect RectIn(const Rect& parent) const;
    Vec2 ReferencePoint(const Rect& parent) const;
    Rect ParentRectValue() const;
    void SetLocalXY(Vec2 xy);
    void SetShape(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, const Vec2* anchored);
    template <class F>
    void ChangeShape(F&& change);
    void Reshaped(const Rect& before);
    void FollowParent(const Rect& oldParent, const Rect& newParent);

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_sizeDelta{100, 100};
    mutable KitParts m_parts;
};

// Adds a rectangle transform (or returns the one there).
RectTransform& AddRect(SceneObject& object);

}  // namespace farsail::engine::ui
