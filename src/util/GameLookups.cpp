#include "util/GameLookups.h"

namespace farsail::lookups {

namespace {
struct All {
    TableManager tableManager;
    Tree tree;
    Presentation presentation;
    Tasks tasks;
    World world;
};
All& Instance() {
    static All all;
    return all;
}
}  // namespace

TableManager& TableManagerOf() {
    return Instance().tableManager;
}
Tree& TreeOf() {
    return Instance().tree;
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

void ResetAll() {
    Instance() = All{};
}

}  // namespace farsail::lookups
