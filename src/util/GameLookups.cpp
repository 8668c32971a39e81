/*
 * Keeps the function tables in one function-local static, built on first use; the accessors return
 * references into it, and ResetAll assigns over it in place, so references already held stay
 * valid.
 */
#include "util/GameLookups.h"

namespace farsail::lookups {

namespace {
struct All {
    TableManager tableManager;
    Presentation presentation;
    Tasks tasks;
    World world;
    Widgets widgets;
};
All& Instance() {
    static All all;
    return all;
}
}  // namespace

TableManager& TableManagerOf() {
    return Instance().tableManager;
}
Presentation& PresentationOf() {
    return Instance().presentation;
}
Tasks& TasksOf() {
    return Instance().tasks;
}
World& WorldOf() {
    return Instance().world;
}

Widgets& WidgetsOf() {
    return Instance().widgets;
}

void ResetAll() {
    Instance() = All{};
}

}  // namespace farsail::lookups
