#pragma once
// The types the world-scene blackboard (SceneMainData) is declared with: forward
// declarations of its record classes, the engine handles, and the two keyed
// collections the ordered map cannot hold (maps keyed by a scene node, keyed by a
// routine handle). Kept light: the complete types come with SceneTypesAll.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/tasks/TaskType.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "util/toolbox/RoutineAndCallBack.h"

namespace farsail::engine {
class Material;
namespace ui {
class Camera;
class EventSystem;
class Text;
}  // namespace ui
using ui::Camera;
}  // namespace farsail::engine

namespace tableMenu {
enum class scene_type : int32_t;
enum class union_war_time : int32_t;
}  // namespace tableMenu

namespace farsail::skeleton {
class SkeletonAnimation;
}

namespace TreeData {
class UWUsersone;
}
namespace Table {
struct explore_pirate;
}

class SceneData;
class SecneFloorData;
class RoleInfoOne;
class StoryAndAICore;
class SceneReadyTrigger;
class SkillTriggerNode;
class TalkTabData;
class NodeTree;
class ItemPosData;
class ScenePortalData;
struct NpcStoryState;
struct SceneItemData;
struct SceneFindingData;
struct NoClickPortalData;

// A queued forced pop-up: an action that is handed its completion action. Held by
// pointer so that the same action can be recognised when it is asked for again.
using ForceOpenAction = std::shared_ptr<const std::function<void(std::function<void()>)>>;

namespace farsail {

struct RoutineHandleHash {
    std::size_t operator()(const engine::RoutineHandle& handle) const {
        return std::hash<std::uint64_t>()(handle.Id());
    }
};

// A small map keyed by a scene node, in insertion order. A node destroyed after it
// was added still names its entry (handles compare by identity, not by liveness).
template <typename V>
class NodeMap {
public:
    using Node = engine::Ref<engine::SceneObject>;
    using Entry = std::pair<Node, V>;

    V* Find(const Node& key) {
        for (Entry& e : m_entries) {
            if (e.first == key) {
                return &e.second;
            }
        }
        return nullptr;
    }
    // The entry of key, added with a default value when missing.
    V& operator[](const Node& key) {
        if (V* found = Find(key)) {
            return *found;
        }
        m_entries.emplace_back(key, V{});
        return m_entries.back().second;
    }
    bool erase(const Node& key) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->first == key) {
                m_entries.erase(it);
                return true;
            }
        }
        return false;
    }
    void clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

}  // namespace farsail
