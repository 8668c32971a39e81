/*
 * Keeps a pool of message objects in step with a window of loaded message records. baseInit comes
 * first, as it sets the fill function, the empty record list and the scroll view that OnUpdate and
 * GoBottom need. OnAddOne then adds a record, enlarges the content and places an object, and sets
 * goFirsh for the glide down. ChatItem::CheckEdges raises events, wired in TakeItem to the four
 * load and drop steps, which change the record window and the active children together. Sibling
 * order stands for message order.
 */
#include "ui/widgets/ChatScroll.h"

#include <algorithm>
#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/ScrollRect.h"

using farsail::engine::Engine;
using farsail::engine::Routine;
using farsail::engine::Vec2;
using farsail::engine::ui::Axis;

namespace {

float Height(const farsail::engine::ui::RectTransform& rt) {
    return rt.Size().y;
}

}  // namespace

// ================================================================ [item objects]

void ChatItem::Init() {
    farsail::engine::Transform* parent = GetTransform().Parent();
    farsail::engine::Transform* view = parent != nullptr ? parent->Parent() : nullptr;
    viewRect = RectTransform::Of(view);
    rect = RectTransform::Of(Owner());
    if (viewRect) {
        // Corner 0 is the bottom left and corner 1 the top left. The edges are read once here, in
        // world units like the corners in CheckEdges.
        auto c = viewRect->GetWorldCorners();
        viewEnd = c[1].y;
        viewStart = c[0].y;
    }
    farsail::engine::Transform* owner = view != nullptr ? view->Parent() : nullptr;
    cScroll = owner != nullptr ? owner->Owner().GetComponent<ChatScroll>() : nullptr;
    if (cScroll) {
        spacing = cScroll->spacing;
    }
    isInit = true;
}

// Needs Init first, which finds cScroll. The size is set here before the list reads it to place
// objects; without a fill function the object keeps its old name and size.
void ChatItem::RefreshItem(const LoopItem& perDa) {
    if (!cScroll || !cScroll->refreshItems) {
        return;
    }
    Owner()->SetName(farsail::Format(perDa.index));
    if (rect) {
        rect->SetSizeWithCurrentAnchors(Axis::Vertical, perDa.Height);
    }
    cScroll->refreshItems(perDa.index, &GetTransform(), perDa.Type);
}

bool ChatItem::IsFirst() const {
    return cScroll && cScroll->FirstActive() == &GetTransform();
}

bool ChatItem::IsLast() const {
    return cScroll && cScroll->LastActive() == &GetTransform();
}

// With a view from y 0 to 500, a first item whose bottom is at 5 leaves a gap and loads a newer
// message; one whose top is at -3 is out of sight and is dropped. At the other end, a last item
// with its top at 480 loads an older message and one with its bottom at 510 is dropped.
void ChatItem::CheckEdges() {
    if (!rect) {
        return;
    }
    rectCorners = rect->GetWorldCorners();
    if (IsFirst()) {
        bool raised = false;
        if (rectCorners[0].y - viewStart > 0.1f) {
            OnAddFirst.Invoke();
            raised = true;
        }
        if (rectCorners[1].y < viewStart) {
            OnRemoveFirst.Invoke();
            raised = true;
        }
        if (raised) {
            // The list may have moved or hidden this object.
            if (!Owner()->ActiveInHierarchy() || !rect) {
                return;
            }
            rectCorners = rect->GetWorldCorners();
        }
    }
    // Asked anew after the first-end events, which may have changed the last object; a lone item
    // is both ends and runs both blocks.
    if (IsLast()) {
        if (rectCorners[1].y < viewEnd) {
            OnAddLast.Invoke();
        }
        if (rectCorners[0].y > viewEnd) {
            OnRemoveLast.Invoke();
        }
    }
}

void ChatItem::OnUpdate() {
    if (isInit) {
        CheckEdges();
    }
}

// ================================================================ [set-up and messages]

void ChatScroll::baseInit(RefreshItems refreshItem) {
    count = 0;
    goFirsh = false;
    chatData = std::make_shared<ScrollData<LoopItem>>();
    refreshItems = std::move(refreshItem);
    Init();
    scroll = Owner()->GetComponent<farsail::engine::ui::ScrollRect>();
}

void ChatScroll::Init() {
    corners = {};
    viewRect = RectTransform::Of(Owner());
    if (viewRect) {
        auto c = viewRect->GetLocalCorners();
        viewStart = c[0].y;
        viewEnd = c[1].y;
    }
    scroRect = Owner()->GetComponent<farsail::engine::ui::ScrollRect>();
    content = scroRect ? scroRect->content : nullptr;
    contentR = content;
    if (content) {
        contPos = content->GetTransform().Position();
    }
    Changed();
    AddFirstItem();
}

void ChatScroll::OnAddOne(float height, int32_t Type) {
    if (!chatData) {
        chatData = std::make_shared<ScrollData<LoopItem>>();
    }
    // The index is the count before this message, so numbers start at 0 and RemoveOne frees the
    // highest for the next message.
    auto item = std::make_shared<LoopItem>(LoopItem{count, height, Type});
    count += 1;
    chatData->AddData(item);
    goFirsh = true;
    StartRoutine(GoBottom(), "GoBottom");
    AddFirstItem(item);
}

Routine ChatScroll::GoBottom() {
    if (scroll) {
        float p = scroll->VerticalNormalizedPosition();
        if (p != 0) {
            p -= kGoBottomStep;
            if (p <= 0) {
                p = 0;
                goFirsh = false;
            }
            scroll->SetVerticalNormalizedPosition(p);
        }
    }
    co_await farsail::engine::NextFrame{};
}

void ChatScroll::GrowContent(float by) {
    if (contentR) {
        contentR->SetSizeWithCurrentAnchors(Axis::Vertical, std::max(0.0f, Height(*contentR) + by));
    }
}

void ChatScroll::MoveActiveExceptFirst(float dy) {
    if (!content) {
        return;
    }
    Transform& c = content->GetTransform();
    for (int i = 1; i < c.ChildCount(); ++i) {
        Transform* child = c.Child(i);
        if (!child->Owner().ActiveSelf()) {
            continue;
        }
        if (RectTransform* rt = RectTransform::Of(child)) {
            rt->SetAnchoredPosition(rt->AnchoredPosition() + Vec2{0, dy});
        }
    }
}

ChatScroll::SceneObject* ChatScroll::AddFirstItem(const std::shared_ptr<LoopItem>& data) {
    if (!content || !data) {
        return nullptr;
    }
    // Taken before TakeItem, which may activate a child ahead of it; null means that no object is
    // active.
    Transform* f = FirstActive();
    RectTransform* item = TakeItem();
    if (item == nullptr) {
        return nullptr;
    }
    if (auto* behaviour = item->Owner()->GetComponent<ChatItem>()) {
        behaviour->RefreshItem(*data);
    }
    item->GetTransform().SetAsFirstSibling();
    Changed();
    const float a = Height(*item);
    if (f == nullptr) {
        GrowContent(a);
        item->SetAnchoredPosition(content->AnchoredPosition() + Vec2{0, a / 2});
    } else {
        // The item's y is its top edge, counted from the content's middle. With spacing 10, a
        // content of 100 and a new message of 60, the content grows to 170, older items go up by
        // 35 and the new top is 60 - 85 = -25. An item that filled the old content from 50 to -50
        // now ends at -15, which leaves the gap of 10.
        GrowContent(a + spacing);
        MoveActiveExceptFirst((a + spacing) / 2);
        item->SetAnchoredPosition({0, a - Height(*contentR) / 2});
    }
    return item->Owner();
}

// The height must be the one given to OnAddOne, as it is not looked up. A first message of 60
// added just 60, yet with spacing 10 this takes off 70, so GrowContent has to stop at 0.
void ChatScroll::RemoveOne(float height) {
    if (!chatData || !chatData->RemoveAllData()) {
        return;
    }
    goFirsh = true;
    count -= 1;
    GrowContent(-(spacing + height));
    MoveActiveExceptFirst(-(spacing + height) / 2);
    RemoveFirstItem(height);
}

void ChatScroll::RemoveFirstItem(float) {
    RemoveFist();
}

void ChatScroll::RefreshAllNode(float h) {
    if (!content) {
        return;
    }
    Transform& c = content->GetTransform();
    for (int i = 0; i < c.ChildCount(); ++i) {
        Transform* child = c.Child(i);
        if (child->Owner().ActiveSelf()) {
            if (RectTransform* rt = RectTransform::Of(child)) {
                rt->SetAnchoredPosition(rt->AnchoredPosition() + Vec2{0, h});
            }
        }
    }
}

ChatScroll::RectTransform* ChatScroll::TakeItem() {
    Transform& c = content->GetTransform();
    for (int i = 0; i < c.ChildCount(); ++i) {
        Transform* child = c.Child(i);
        if (!child->Owner().ActiveSelf()) {
            child->Owner().SetActive(true);
            Changed();
            return RectTransform::Of(child);
        }
    }
    if (!chatItem) {
        return nullptr;
    }
    SceneObject* clone = Engine::Get().Clone(*chatItem, &c);
    clone->SetActive(true);
    Transform& t = clone->GetTransform();
    t.SetLocalScale(Vec3::One());
    RectTransform* rt = RectTransform::Of(clone);
    if (rt != nullptr) {
        rt->SetAnchoredPosition({0, 0});
        // The pivot at the top makes the anchored y the item's top edge, which the placing sums of
        // the add methods rely on.
        rt->SetPivot({0.5f, 1});
    }
    Changed();
    ChatItem* item = clone->GetComponent<ChatItem>();
    if (item == nullptr) {
        item = clone->AddComponent<ChatItem>();
    }
    // Wired on new clones only: a reused child still has its listeners, and a second set would run
    // each load or drop twice.
    item->OnAddFirst.AddListener([this] { AddFirstItem(); });
    item->OnAddLast.AddListener([this] { AddLastItem(); });
    item->OnRemoveFirst.AddListener([this] { RemoveFist(); });
    item->OnRemoveLast.AddListener([this] { RemoveLast(); });
    item->Init();
    return rt;
}

// ================================================================ [loads and drops]

void ChatScroll::AddFirstItem() {
    if (!chatData || !content) {
        return;
    }
    std::shared_ptr<LoopItem> d = chatData->GetHeadData();
    if (!d) {
        return;
    }
    Transform* f = FirstActive();
    RectTransform* item = TakeItem();
    if (item == nullptr) {
        return;
    }
    item->GetTransform().SetAsFirstSibling();
    Changed();
    if (auto* behaviour = item->Owner()->GetComponent<ChatItem>()) {
        behaviour->RefreshItem(*d);
    }
    if (f != nullptr) {
        if (RectTransform* fr = RectTransform::Of(f)) {
            item->SetAnchoredPosition(fr->AnchoredPosition() - Vec2{0, Height(*fr) + spacing});
        }
    }
}

void ChatScroll::AddLastItem() {
    if (!chatData || !content) {
        return;
    }
    std::shared_ptr<LoopItem> d = chatData->GetEndData();
    if (!d) {
        return;
    }
    Transform* l = LastActive();
    RectTransform* item = TakeItem();
    if (item == nullptr) {
        return;
    }
    if (auto* behaviour = item->Owner()->GetComponent<ChatItem>()) {
        behaviour->RefreshItem(*d);
    }
    item->GetTransform().SetAsLastSibling();
    Changed();
    // The new item's own height counts here, so RefreshItem must have sized it: from a top at
    // -100, height 60 and spacing 10 give -30.
    if (l != nullptr) {
        if (RectTransform* lr = RectTransform::Of(l)) {
            item->SetAnchoredPosition(lr->AnchoredPosition() + Vec2{0, Height(*item) + spacing});
        }
    }
}

void ChatScroll::RemoveFist() {
    if (chatData && chatData->RemoveHeadData()) {
        if (Transform* first = FirstActive()) {
            first->Owner().SetActive(false);
            Changed();
        }
    }
}

void ChatScroll::RemoveLast() {
    // RemoveEndData refuses below two records, so this step does not hide a lone item, which must
    // stay active to go on testing the edges.
    if (chatData && chatData->RemoveEndData()) {
        if (Transform* last = LastActive()) {
            last->Owner().SetActive(false);
            Changed();
        }
    }
}

// ================================================================ [frame step]

void ChatScroll::FindEnds() {
    // Active items ask for both ends every frame, and the stored frame number spares them repeated
    // scans of the children. Changed sets it to -1, which forces a new scan within the same frame.
    const int frame = Engine::Get().Time().frameCount;
    if (m_endsFrame == frame) {
        return;
    }
    m_endsFrame = frame;
    m_first = nullptr;
    m_last = nullptr;
    if (!content) {
        return;
    }
    Transform& c = content->GetTransform();
    for (int i = 0; i < c.ChildCount(); ++i) {
        if (c.Child(i)->Owner().ActiveSelf()) {
            m_first = c.Child(i);
            break;
        }
    }
    for (int i = c.ChildCount() - 1; i >= 0; --i) {
        if (c.Child(i)->Owner().ActiveSelf()) {
            m_last = c.Child(i);
            break;
        }
    }
}

farsail::engine::Transform* ChatScroll::FirstActive() {
    FindEnds();
    return m_first;
}

farsail::engine::Transform* ChatScroll::LastActive() {
    FindEnds();
    return m_last;
}

void ChatScroll::OnUpdate() {
    if (!scroll) {
        return;
    }
    // Vertical scrolling by the user is off during the glide and returns on the frame after
    // goFirsh is cleared: from 0.05 the position goes to 0.02, then to 0, and the next frame sets
    // vertical again.
    if (!goFirsh) {
        scroll->vertical = true;
        return;
    }
    float p = scroll->VerticalNormalizedPosition();
    if (p == 0) {
        return;
    }
    p -= kFollowStep;
    if (p <= 0) {
        p = 0;
        goFirsh = false;
    }
    scroll->vertical = false;
    scroll->SetVerticalNormalizedPosition(p);
}
