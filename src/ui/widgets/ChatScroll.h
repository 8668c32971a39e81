#pragma once
// ChatScroll: a chat log on the kit's scroll view. Messages are stacked from the
// bottom, the newest at the bottom; the view glides down to the newest message when one
// arrives. Only messages near the view have item objects (`ChatItem`): each frame the
// object of the newest and of the oldest loaded message checks whether it moved away
// from the view's bottom or top edge and asks the list to load the next message on that
// side or to drop one. The messages live in a `ScrollData<LoopItem>`: all of them
// (newest first) and the window of loaded ones.
//
// Scene: ChatScroll sits on the scroll view's object; the content's children are the
// item objects, newest loaded first; the content's parent is the view whose edges are
// tested. The content is sized only by OnAddOne and RemoveOne (it spans every message);
// loads and drops only place or hide objects inside it. Objects are never destroyed:
// dropped ones are hidden and reused. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiEvent.h"

namespace farsail::engine::ui {
class ScrollRect;
}

// One message of the chat list.
struct LoopItem {
    int32_t index = 0;  // the message number given by the list
    float Height = 0;   // the height of its item object
    int32_t Type = 0;   // the window's kind of message
};

// A list of all entries (newest first) with the window of entries that have objects,
// in the same order. Entries are shared records found by identity.
template <class T>
class ScrollData {
public:
    using Ptr = std::shared_ptr<T>;

    std::deque<Ptr> allDatas;
    std::list<Ptr> curDatas;

    // t becomes the first entry of both lists.
    void AddData(Ptr t) {
        allDatas.push_front(t);
        curDatas.push_front(std::move(t));
    }
    // Appends the entries to the end of allDatas.
    void AddData(const std::vector<Ptr>& entries) {
        allDatas.insert(allDatas.end(), entries.begin(), entries.end());
    }

    // The entry before the window's first one (also put at its front); none at the
    // newest end, when the list is empty or the window's first entry is not listed.
    Ptr GetHeadData() {
        if (allDatas.empty()) {
            return nullptr;
        }
        if (curDatas.empty()) {
            curDatas.push_front(allDatas[0]);
            return allDatas[0];
        }
        if (curDatas.front() == allDatas[0]) {
            return nullptr;
        }
        std::optional<size_t> at = IndexOf(curDatas.front());
        if (!at) {
            return nullptr;
        }
        Ptr t = allDatas[*at - 1];
        curDatas.push_front(t);
        return t;
    }
    // The mirror at the oldest end (put at the window's back).
    Ptr GetEndData() {
        if (allDatas.empty()) {
            return nullptr;
        }
        if (curDatas.empty()) {
            curDatas.push_back(allDatas[0]);
            return allDatas[0];
        }
        if (curDatas.back() == allDatas.back()) {
            return nullptr;
        }
        std::optional<size_t> at = IndexOf(curDatas.back());
        if (!at) {
            return nullptr;
        }
        Ptr t = allDatas[*at + 1];
        curDatas.push_back(t);
        return t;
    }
    bool RemoveHeadData() {
        if (curDatas.empty()) {
            return false;
        }
        curDatas.pop_front();
        return true;
    }
    // Keeps the last loaded entry: no with fewer than two.
    bool RemoveEndData() {
        if (curDatas.size() < 2) {
            return false;
        }
        curDatas.pop_back();
        return true;
    }
    // Removes the newest entry of allDatas.
    bool RemoveAllData() {
        if (allDatas.empty()) {
            return false;
        }
        allDatas.pop_front();
        return true;
    }
    void ClearCurData() { curDatas.clear(); }
    // The position in allDatas of the window's first entry; -1 when the window is empty
    // or its first entry is not listed.
    int32_t GetFirstIndex() const {
        if (curDatas.empty()) {
            return -1;
        }
        std::optional<size_t> at = IndexOf(curDatas.front());
        return at ? static_cast<int32_t>(*at) : -1;
    }

private:
    std::optional<size_t> IndexOf(const Ptr& t) const {
        for (size_t i = 0; i < allDatas.size(); ++i) {
            if (allDatas[i] == t) {
                return i;
            }
        }
        return std::nullopt;
    }
};

class ChatScroll;

// The behaviour on each item object of the chat list.
class ChatItem : public farsail::engine::Copyable<ChatItem> {
public:
    using RectTransform = farsail::engine::ui::RectTransform;
    using Vec3 = farsail::engine::Vec3;

    farsail::engine::Ref<RectTransform> rect;
    farsail::engine::Ref<RectTransform> viewRect;
    farsail::engine::Ref<ChatScroll> cScroll;
    float spacing = 0;
    float sizeH = 62;
    float viewStart = 0;  // world y of the view's bottom edge
    float viewEnd = 0;    // world y of the view's top edge
    std::array<Vec3, 4> rectCorners{};
    farsail::engine::ui::UiEvent<> OnAddLast;
    farsail::engine::ui::UiEvent<> OnAddFirst;
    farsail::engine::ui::UiEvent<> OnRemoveFirst;
    farsail::engine::ui::UiEvent<> OnRemoveLast;
    bool isInit = false;

    ChatItem() = default;
    // A clone carries no wiring; the list wires and initialises the objects it makes.
    ChatItem(const ChatItem& other) : farsail::engine::Copyable<ChatItem>(other), sizeH(other.sizeH) {}

    void Init();
    // Names the object, sizes it and runs the list's fill function (nothing without one).
    void RefreshItem(const LoopItem& perDa);
    bool IsFirst() const;
    bool IsLast() const;
    // The edge check of one frame.
    void CheckEdges();

protected:
    void OnUpdate() override;
};

class ChatScroll : public farsail::engine::Behaviour {
public:
    using RectTransform = farsail::engine::ui::RectTransform;
    using Transform = farsail::engine::Transform;
    using SceneObject = farsail::engine::SceneObject;
    using Vec3 = farsail::engine::Vec3;
    using RefreshItems = std::function<void(int32_t index, Transform* item, int32_t type)>;

    // The follow glide's step of the normalised position per frame, and the one of "GoBottom".
    static constexpr float kFollowStep = 0.03f;
    static constexpr float kGoBottomStep = 0.3f;

    farsail::engine::Ref<farsail::engine::ui::ScrollRect> scroRect;
    farsail::engine::Ref<RectTransform> content;
    float spacing = 0;
    farsail::engine::Ref<SceneObject> chatItem;  // the item template
    Vec3 contPos;
    std::array<Vec3, 4> corners{};
    farsail::engine::Ref<RectTransform> viewRect;
    float viewStart = 0;
    float viewEnd = 0;
    farsail::engine::Ref<RectTransform> contentR;
    RefreshItems refreshItems;
    farsail::engine::Ref<farsail::engine::ui::ScrollRect> scroll;
    std::shared_ptr<ScrollData<LoopItem>> chatData;
    bool goFirsh = false;
    int32_t count = 0;
    bool isStart = false;

    void baseInit(RefreshItems refreshItem);
    void Init();
    void OnAddOne(float height, int32_t Type);
    // Removes the newest message; nothing on an empty list.
    void RemoveOne(float height);
    void OnGoLast() { goFirsh = !goFirsh; }
    // Places an item object for a new message at the bottom; returns its object.
    SceneObject* AddFirstItem(const std::shared_ptr<LoopItem>& data);
    // Moves every active item object by (0, h).
    void RefreshAllNode(float h);
    void RemoveFirstItem(float height);

    // The newer-load, older-load, newer-drop and older-drop steps behind the items' callbacks.
    void AddFirstItem();
    void AddLastItem();
    void RemoveFist();
    void RemoveLast();

    // The first and the last active child of the content, found once per frame and again
    // after any change of the loaded objects.
    Transform* FirstActive();
    Transform* LastActive();

protected:
    void OnUpdate() override;

private:
    // An inactive child, activated, or a new wired clone of the template.
    RectTransform* TakeItem();
    void GrowContent(float by);
    void MoveActiveExceptFirst(float dy);
    void FindEnds();
    void Changed() { m_endsFrame = -1; }
    farsail::engine::Routine GoBottom();

    int m_endsFrame = -1;
    Transform* m_first = nullptr;
    Transform* m_last = nullptr;
};
