#include "scene/SceneMove.h"

namespace {
constexpr const char* kGroups[] = {"npc",     "otherPlayer", "protal",    "building",    "serbuilding",
                                   "sernpc",  "collect",     "battleNpc", "monsterPoint"};
}  // namespace

void SceneMove::SetActiveOpenUI(bool isActive) {
    if (Owner() == nullptr) {
        return;
    }
    if (!m_groupsFound) {
        m_groupsFound = true;
        farsail::engine::Transform* other = GetTransform().Find("other");
        for (const char* name : kGroups) {
            farsail::engine::Transform* group = other != nullptr ? other->Find(name) : nullptr;
            m_groups.emplace_back(group != nullptr ? &group->Owner() : nullptr);
        }
    }
    for (const auto& group : m_groups) {
        if (farsail::engine::SceneObject* o = group.Get()) {
            o->SetActive(isActive);
        }
    }
}
