#pragma once
// LoopScroll: the recycling list component of a grid. It shows `maxlen` items through
// a few item views, asking the caller's show function to fill (or only measure) the
// view of an index as it scrolls into sight. So far the component keeps what it was
// started with; the scrolling and the view pool come with the widgets.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class LoopScroll : public farsail::engine::Behaviour {
public:
    // Fills the item view of `index` (or, with `onlySize`, only measures it); returns its size.
    using ShowItems =
        std::function<farsail::engine::Vec2(farsail::engine::Transform& tran, int32_t index, bool onlySize)>;
    using ItemAction = std::function<void(farsail::engine::Transform& tran, int32_t index)>;

    farsail::engine::Vec2 space;            // gap between items
    farsail::engine::Vec2 ItemDefaultSize;  // size of one item view

    // (Re)starts the list with `maxlen` items; the actions may be empty, baseUIName "".
    void InitItems(int32_t maxlen, ShowItems showItems, ItemAction clickItem = nullptr,
                   std::string baseUIName = {}, std::function<void()> loadEvent = nullptr,
                   ItemAction changeClickItem = nullptr, std::function<void()> callback = nullptr);

    // What the list was last started with.
    int32_t maxlen = 0;
    ShowItems showItems;
    ItemAction clickItem;
    std::string baseUIName;
    std::function<void()> loadEvent;
    ItemAction changeClickItem;
    std::function<void()> callback;
};
