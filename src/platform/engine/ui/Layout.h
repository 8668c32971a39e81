#pragma once
// Layout elements, groups and fitters, and the per-axis layout passes.
//
// A layout root (the topmost element of a chain of layout groups) is rebuilt in four
// passes: CalculateLayoutInputHorizontal on every layout element, children before
// their parents; SetLayoutHorizontal on every controller, parents before children
// (self controllers such as the content size fitter before the groups on the same
// object); then the vertical input and vertical set passes. Groups place their
// children by anchoring them to the top-left of the group's rectangle.
//
// Sizes of an element are taken from its active layout elements: for each property
// the element with the highest layoutPriority that gives a value >= 0 wins (equal
// priorities: the larger value); preferred sizes are at least the minimum sizes.
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/RectTransform.h"

namespace farsail::engine::ui {

class LayoutElementSource {
public:
    virtual ~LayoutElementSource() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return 0; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return 0; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Self controllers size their own element and run before the groups of the object.
    virtual bool IsSelfController() const { return false; }
};

namespace layout_util {
float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
// Whether the element takes part in its parent's layout group.
bool IgnoresLayout(const RectTransform& rect);
}  // namespace layout_util

// Explicit sizes for an element (values < 0 give nothing).
class LayoutElement : public Copyable<LayoutElement>, public LayoutElementSource {
public:
    bool IgnoreLayout() const { return m_ignore; }
    void SetIgnoreLayout(bool v);
    void SetMinWidth(float v) { Set(m_minW, v); }
    void SetMinHeight(float v) { Set(m_minH, v); }
    void SetPreferredWidth(float v) { Set(m_prefW, v); }
    void SetPreferredHeight(float v) { Set(m_prefH, v); }
    void SetFlexibleWidth(float v) { Set(m_flexW, v); }
    void SetFlexibleHeight(float v) { Set(m_flexH, v); }
    void SetLayoutPriority(int v) {
        m_priority = v;
        Dirty();
    }

    float MinWidth() const override { return m_minW; }
    float PreferredWidth() const override { return m_prefW; }
    float FlexibleWidth() const override { return m_flexW; }
    float MinHeight() const override { return m_minH; }
    float PreferredHeight() const override { return m_prefH; }
    float FlexibleHeight() const override { return m_flexH; }
    int LayoutPriority() const override { return m_priority; }

protected:
    void OnEnable() override { Dirty(); }
    void OnDisable() override { Dirty(); }

private:
    void Set(float& field, float v) {
        if (field != v) {
            field = v;
            Dirty();
        }
    }
    void Dirty();
    bool m_ignore = false;
    float m_minW = -1, m_minH = -1, m_prefW = -1, m_prefH = -1, m_flexW = -1, m_flexH = -1;
    int m_priority = 1;
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

class LayoutGroup : public Copyable<LayoutGroup>,
                    public LayoutElementSource,
                    public LayoutController,
                    public RectChangeListener {
public:
    LayoutGroup() = default;
    // Copies the settings; the children list is the copy's own, found at its next pass.
    LayoutGroup(const LayoutGroup& other)
        : Copyable<LayoutGroup>(other),
          LayoutElementSource(other),
          LayoutController(other),
          RectChangeListener(other),
          padding(other.padding),
          childAlignment(other.childAlignment) {}

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return m_totalMin[0]; }
    float PreferredWidth() const override { return m_totalPreferred[0]; }
    float FlexibleWidth() const override { return m_totalFlexible[0]; }
    float MinHeight() const override { return m_totalMin[1]; }
    float PreferredHeight() const override { return m_totalPreferred[1]; }
    float FlexibleHeight() const override { return m_totalFlexible[1]; }
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    // Marks this group's layout for the next pass (call after changing settings).
    void SetDirty();
    // The active children that take part, in sibling order (valid during a pass).
    const std::vector<RectTransform*>& RectChildren() const { return m_rectChildren; }
    RectTransform& GroupRect() const { return AddRect(*Owner()); }

    void OnRectTransformDimensionsChange() override { SetDirty(); }
    // A summary of the children taking part; the kit re-marks the group when it changes.
    size_t ChildSignature() const;
    size_t lastSignature = 0;

protected:
    void OnCreate() override;
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

    void CollectChildren();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    // Anchors the child to the group's top-left and places it `pos` in along the axis.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

    std::vector<RectTransform*> m_rectChildren;
    float m_totalMin[2] = {0, 0};
    float m_totalPreferred[2] = {0, 0};
    float m_totalFlexible[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public Copyable<HorizontalOrVerticalLayoutGroup, LayoutGroup> {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public Copyable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public Copyable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup : public Copyable<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // at least 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);
};

// Sizes its own element to the minimum or preferred size of its content, per axis.
class ContentSizeFitter : public Copyable<ContentSizeFitter>,
                          public LayoutController,
                          public RectChangeListener {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return m_horizontal; }
    FitMode VerticalFit() const { return m_vertical; }
    void SetHorizontalFit(FitMode mode);
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { HandleSelfFittingAlongAxis(0); }
    void SetLayoutVertical() override { HandleSelfFittingAlongAxis(1); }
    bool IsSelfController() const override { return true; }
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void SetDirty();

protected:
    void OnCreate() override;
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void HandleSelfFittingAlongAxis(int axis);

private:
    FitMode m_horizontal = FitMode::Unconstrained;
    FitMode m_vertical = FitMode::Unconstrained;
};

}  // namespace farsail::engine::ui
