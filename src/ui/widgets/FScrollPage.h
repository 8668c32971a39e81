#pragma once
// FScrollPage: a carousel of equal items in a row or a column that always comes to rest
// with one item at the content's origin. It moves the items itself (no scroll view).
//
// Theory of operation
// - States: idle, dragged (isScroll: a finger on the page or one of its items), gliding
//   (the release routine) and moving (the move routine). A press stops the glide and the
//   move where they are; a release glides on for at most 0.35 s and then moves to the
//   item nearest the origin (the earlier one on a tie); a move started while another
//   runs replaces it. NowItemID changes only when a move ends.
// - Only touches drag the page (the first touch's movement along the slide axis);
//   every item moves by the same offset each frame.
// - Moves ease with a back ease-out (overshoot 1.70158) over 0.35 s, or jump when asked;
//   ShowNum keeps moves away from the last items.
// - Look update (PicthScale not 0): items grow toward the centre, are greyed beyond
//   a fifth of a slot when NeedChangeGrey, and the item entering the centre zone is
//   reported to ChooseOne unless a tap-started move runs (click). The grey state is
//   applied to an item when it changes (greying walks the item's subtree).
// - FScrollItem passes an item's presses on to its page and turns a tap (pointer moved at
//   most 0.5) into onClick and, with clickNeedMove, into a move to that item.
// Routines run on the page and stop when it is disabled or destroyed. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/CloneMap.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

enum class FSlideType : int32_t { Horizontal = 0, Vertical = 1 };

class FScrollPage;

// What an item behaviour may do when its page lays it out, taps it or centres it.
class IFScrollItem {
public:
    virtual ~IFScrollItem() = default;
    virtual void OnScrollInit(FScrollPage* page, int32_t ItemID) = 0;
    virtual void OnScrollClick() = 0;
    virtual void OnScrollPitch() = 0;
};

// One item of the page: its rest position now (postion) and before the running move.
struct FScollObject {
    using Vec2 = farsail::engine::Vec2;
    FScollObject(farsail::engine::ui::RectTransform* rectTransform, int32_t countID, Vec2 postion,
                 Vec2 lastpostion)
        : rectTransform(rectTransform), countID(countID), postion(postion), lastpostion(lastpostion) {}

    farsail::engine::Ref<farsail::engine::ui::RectTransform> rectTransform;
    int32_t countID = 0;
    Vec2 postion;
    Vec2 lastpostion;
};

class FScrollPage : public farsail::engine::Copyable<FScrollPage>,
                    public farsail::engine::ui::IPointerDownHandler,
                    public farsail::engine::ui::IPointerUpHandler,
                    public farsail::engine::ui::IPointerExitHandler,
                    public farsail::engine::ui::CloneRemappable {
public:
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using RectTransform = farsail::engine::ui::RectTransform;
    using PointerEventData = farsail::engine::ui::PointerEventData;
    using Action = std::function<void()>;

    static constexpr float kMoveSeconds = 0.35f;
    static constexpr float kGlideSeconds = 0.35f;
    static constexpr float kDragClamp = 60;

    bool NeedChangeGrey = true;
    bool IsAutoInit = true;
    Vec2 StartPivot{0.5f, 0.5f};
    Vec3 StartPos;
    int32_t ShowNum = 0;
    farsail::engine::Ref<RectTransform> Content;
    Vec2 Margin;
    Vec2 ScrollSize;
    FSlideType SlideType = FSlideType::Horizontal;
    float SlideCoefficient = 0;
    float PicthScale = 0;
    std::vector<FScollObject> ScollList;
    bool isScroll = false;
    Vec2 moveVector;
    int32_t NowItemID = 0;
    std::function<void(RectTransform*)> ChooseOne;
    bool click = false;
    farsail::engine::Ref<RectTransform> curTrf;

    // Lays out the children of Content (ChooseOne cleared) and moves to defultID: at once
    // above 6, animated otherwise.
    void Init(int32_t defultID);
    // The same over the map's components in map order, each item's id read from its key;
    // ChooseOne is kept. A key that is not a decimal integer stops the layout there: the
    // items placed so far stay, nothing moves, and the error names the key.
    template <class T>
    [[nodiscard]] farsail::Result<void> Init(int32_t defaultID,
                                             const farsail::OrderedMap<std::string, T*>* scrollList);
    void MoveToItemID(int32_t itemCount, Action callback, bool firstMove);

    // The press and release steps of the page, also passed on by its items.
    void Press();
    void Release();
    // Back ease-out of a progress 0..1 (later values count as 1).
    static float Ease(float t);

    void OnPointerDown(PointerEventData& e) override { Press(); }
    void OnPointerUp(PointerEventData& e) override { Release(); }
    void OnPointerExit(PointerEventData& e) override { Release(); }
    void RemapReferences(const farsail::engine::ui::CloneMap& map) override {
        Content = map.Remap(Content);
        curTrf = map.Remap(curTrf);
    }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void BeginLayout();
    void Place(RectTransform* item, int32_t slot, int32_t id);
    void FinishLayout(int32_t defaultID);
    float Slot() const;
    void DragOffset(Vec2 m);
    // The look of an item whose anchored position is `at`.
    void LookUpdate(FScollObject& item, RectTransform& rt, Vec2 at);
    void SetGrey(const FScollObject& item, bool state);
    farsail::engine::Routine ReleaseRoutine();
    farsail::engine::Routine MoveRoutine(int32_t itemID, Action callback, bool firstMove);

    farsail::engine::RoutineHandle m_move;
    // The grey state last applied to each item of ScollList (kGreyUnknown before the first).
    static constexpr int8_t kGreyUnknown = -1;
    std::vector<int8_t> m_greyed;
};

class FScrollItem : public farsail::engine::Copyable<FScrollItem>,
                    public IFScrollItem,
                    public farsail::engine::ui::IPointerDownHandler,
                    public farsail::engine::ui::IPointerUpHandler,
                    public farsail::engine::ui::CloneRemappable {
public:
    using Vec2 = farsail::engine::Vec2;
    using SceneObject = farsail::engine::SceneObject;
    using PointerEventData = farsail::engine::ui::PointerEventData;
    using ClickAction = std::function<void(SceneObject*)>;

    // The item of the transform's object, added when missing.
    static FScrollItem* Get(farsail::engine::Transform* tran);

    bool clickNeedMove = false;
    farsail::engine::Ref<FScrollPage> scrollPage;
    int32_t ItemID = 0;
    Vec2 lastPointer;
    ClickAction _onClick;
    const ClickAction& onClick() const { return _onClick; }
    void set_onClick(ClickAction action) { _onClick = std::move(action); }

    void OnScrollInit(FScrollPage* page, int32_t itemID) override;
    void OnScrollClick() override;
    void OnScrollPitch() override {}

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void RemapReferences(const farsail::engine::ui::CloneMap& map) override {
        scrollPage = map.Remap(scrollPage);
    }
};

template <class T>
farsail::Result<void> FScrollPage::Init(int32_t defaultID,
                                        const farsail::OrderedMap<std::string, T*>* scrollList) {
    if (scrollList == nullptr) {
        Init(defaultID);
        return {};
    }
    BeginLayout();
    int32_t slot = 0;
    for (const auto& [key, component] : *scrollList) {
        const farsail::ParseResult<int32_t> id = farsail::ParseInt32(key);
        if (!id) {
            farsail::engine::Log::Error("FScrollPage: item key \"" + key +
                                        "\" is not a decimal id; layout stops");
            return farsail::Result<void>::Fail("FScrollPage: item key \"" + key + "\" is not a decimal id");
        }
        if (component != nullptr && component->Owner() != nullptr) {
            Place(RectTransform::Of(component->Owner()), slot, id.value);
        }
        ++slot;
    }
    FinishLayout(defaultID);
    return {};
}
