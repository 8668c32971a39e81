/*
 * Switches a scene object, or the descendant a path finds, on or off; null items and unmatched
 * paths are ignored without a log line.
 */
#include "util/toolbox/TranTool.h"

void TranTool::SetActive(GameObject* item, bool isActive) {
    if (item != nullptr) {
        item->SetActive(isActive);
    }
}

void TranTool::SetActive(GameObject* item, bool isActive, std::string_view path) {
    if (item == nullptr) {
        return;
    }
    if (path.empty()) {
        item->SetActive(isActive);
        return;
    }
    if (farsail::engine::Transform* child = item->GetTransform().Find(path)) {
        child->Owner().SetActive(isActive);
    }
}
