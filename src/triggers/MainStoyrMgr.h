#pragma once
// MainStoyrMgr: the story manager. So far it holds what the task lists read: the
// player's tasks by type and the story progress's finished tabs, and the one-time
// filling of the pub heroes, the talk bubble whose typing a press may finish, and the
// NPCs a story waits for while they walk.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "boot/Single2.h"
#include "util/OrderedMap.h"

class TalkMsc;

class MainStoyrMgr : public Single2<MainStoyrMgr> {
public:
    template <typename K, typename V>
    using Map = farsail::OrderedMap<K, V>;

    // The story progress: task type -> main task id -> tab ids already passed (the last is
    // the current one); absent until the progress is known.
    struct StoryData {
        std::optional<Map<std::int32_t, Map<std::int32_t, std::vector<std::int32_t>>>> OverIndexs;
    };

    // Task type -> task id -> state (0: in progress).
    Map<std::int32_t, Map<std::int32_t, std::int32_t>> AllTaskSer;
    StoryData storyData;

    // The talk bubble whose typing a press may finish (set by the click-through NPC
    // bubbles; read by the script assembly).
    std::shared_ptr<TalkMsc> NowTalkMsc;

    // NPC ids still walking in the running story: the script side adds them, each NPC
    // takes itself off when its walk ends; the last one to leave runs StoryTalkDeleAction.
    std::vector<std::int32_t> StoryMovingNpcs;
    std::function<void()> StoryTalkDeleAction;

    // Set by the first SetPubHero of the run.
    bool pubHeroSet = false;

    // Fills the map of pub task to hero once per run (later calls do nothing). The filling
    // itself belongs to the story manager's own rules; here it records that it was asked.
    void SetPubHero() { pubHeroSet = true; }
};
