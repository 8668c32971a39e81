/*
 * Covers the basic contract of the input listener: one component per object, plain replaceable
 * handlers, and what a clone takes along. The tests call the pointer methods directly with an
 * empty event and collect what the handlers write, so both the order and the object passed are
 * checked. Because the handlers capture locals by reference, they are used only within the test
 * that sets them.
 */
#include "ui/EventTriggerListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/engine/ui/EventSystem.h"

namespace {

using farsail::engine::SceneObject;

class EventTriggerListenerTest : public farsail::testing::EngineFixture {};

TEST_F(EventTriggerListenerTest, OneListenerPerObjectWithItsHandlers) {
    SceneObject* button = Make("button");
    EventTriggerListener* listener = EventTriggerListener::Get(button);
    // Asking through the transform must find the listener created above; the count then shows that
    // no second one was added.
    EXPECT_EQ(EventTriggerListener::Get(&button->GetTransform()), listener);
    EXPECT_EQ(button->GetComponents<EventTriggerListener>().size(), 1u);

    std::vector<std::string> seen;
    listener->onClick = [&](SceneObject* o) { seen.push_back("click " + o->Name()); };
    listener->onDown = [&](SceneObject* o) { seen.push_back("down " + o->Name()); };
    listener->onUp = [&](SceneObject* o) { seen.push_back("up " + o->Name()); };
    farsail::engine::ui::PointerEventData e;
    listener->OnPointerDown(e);
    listener->OnPointerUp(e);
    listener->OnPointerClick(e);
    // Assigning replaces the handler (a click in the same frame is not yet refused).
    listener->onClick = [&](SceneObject*) { seen.push_back("second"); };
    // Only onClick was replaced, so this click still runs the old release action first, which
    // gives the extra "up button" before "second".
    listener->OnPointerClick(e);
    // The release action belongs to the click; a bare pointer-up without a press action runs nothing.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"down button", "up button", "click button", "up button", "second"}));
}

TEST_F(EventTriggerListenerTest, ClonesCarryTheKeysNotTheHandlers) {
    SceneObject* cell = Make("cell");
    EventTriggerListener* listener = EventTriggerListener::Get(cell);
    // The keys are plain data and survive the cloning; the handler set next to them must be empty
    // in the copy.
    listener->keyIndexs = {4, 2};
    listener->onClick = [](SceneObject*) {};
    SceneObject* copy = engine.Clone(*cell);
    EventTriggerListener* copied = copy->GetComponent<EventTriggerListener>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->keyIndexs, (std::vector<int32_t>{4, 2}));
    EXPECT_FALSE(copied->onClick);
}

TEST_F(EventTriggerListenerTest, PointerEnterAndExitRunTheirHandlersWithTheOwnObject) {
    SceneObject* entry = Make("entry");
    EventTriggerListener* listener = EventTriggerListener::Get(entry);
    farsail::engine::ui::PointerEventData e;
    // Also guards against calling an empty std::function, which would throw.
    listener->OnPointerEnter(e);  // no handlers yet: nothing runs
    std::vector<std::string> seen;
    listener->onEnter = [&](SceneObject* o) { seen.push_back("enter " + o->Name()); };
    listener->onExit = [&](SceneObject* o) { seen.push_back("exit " + o->Name()); };
    listener->OnPointerEnter(e);
    listener->OnPointerExit(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter entry", "exit entry"}));
}

}  // namespace
