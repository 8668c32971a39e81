/*
 * Looks up the player tree's root through a replaceable source and reads the server's calendar
 * values from it, keeping no copy between calls.
 */
#include "util/TimeSeams.h"

#include <utility>

#include "data/AllValueData.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Root.gen.h"

namespace farsail::timeseam {
namespace {

// A static inside the function is built on first use, so other static initialisers may call this.
std::function<std::shared_ptr<TreeData::Root>()>& Source() {
    static std::function<std::shared_ptr<TreeData::Root>()> source;
    return source;
}

}  // namespace

std::shared_ptr<TreeData::Root> CurrentTreeRoot() {
    const auto& source = Source();
    return source ? source() : AllValueData::Instance().rootData;
}

ServerCalendar ReadServerCalendar() {
    // Holding the shared pointer keeps the tree alive while its nodes are read.
    std::shared_ptr<TreeData::Root> root = CurrentTreeRoot();
    if (root == nullptr || root->All() == nullptr || root->All()->Global() == nullptr) {
        return {};
    }
    const auto& global = root->All()->Global();
    return {global->RefreshTime(), global->SerTimeZone()};
}

void SetTreeRootSource(std::function<std::shared_ptr<TreeData::Root>()> source) {
    Source() = std::move(source);
}

}  // namespace farsail::timeseam
