#pragma once
// GameTools: the static blackboard of game-wide flags and values.
//
// Each field has one meaning, set before first use, and lives for the whole
// process; nothing reinitialises them (the re-login reset leaves them alone).
// Engine objects are weak handles and read as missing once destroyed.
// Main thread only, no locking. The layout, sorting, file and bundle helpers of
// GameTools join this class in their own files.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "util/OrderedMap.h"

namespace farsail::engine {
class SceneLoad;
}

class GameTools {
public:
    // ---- flags and values shared by several parts of the client ------------------------------
    // A re-login has begun and start-up has not finished it yet.
    static inline bool IsReLogin = false;
    // Scene that the loading screen loads next ("0" is an error there).
    static inline std::string GotoSceneName;
    // The running scene load, started with its activation held back.
    static inline std::shared_ptr<farsail::engine::SceneLoad> mAsyncOperation;
    // The carrier object "Single" of every component singleton.
    static inline farsail::engine::Ref<farsail::engine::SceneObject> SingleGo;
    // The interface canvas root (its transform is the root of the interface).
    static inline farsail::engine::Ref<farsail::engine::SceneObject> Root;
    // Toasts and warning texts are dropped while set.
    static inline bool isInLoginLoading = false;
    // Diagnostic log lines of window opening and request timing.
    static inline bool isOpenLog = true;
    // When the last queued request was sent (UTC); the minimum date until then.
    static inline std::chrono::sys_time<std::chrono::milliseconds> BeginTime =
        std::chrono::sys_days{std::chrono::year{1} / 1 / 1};
    // Waiting-panel delay and slow-request threshold, in milliseconds.
    static inline int32_t ShowWaitMilliSeconds = 300;
    // Switch of the slow-request report "Common/CallSerLog".
    static inline bool WaitCallSerLog = false;
    // Replay speed of a battle; skill sounds are one clip per speed other than 1.
    static inline float speed = 1.0f;
    // Running log of fired story and skill triggers and chosen targets. Append with AppendRunLog.
    static inline std::string RunLog;
    // Display heights of trigger nodes in the graph editors, by kind name.
    static const farsail::OrderedMap<std::string, int32_t> StoryTriggerHeight;
    static const farsail::OrderedMap<std::string, int32_t> TriggerHeight;

    // ---- values with one outside user each -----------------------------------------------------
    // The movement joystick is held.
    static inline bool isPress = false;
    // Assets read from the download folder (path -> marker); absent (null) unless someone builds it.
    static inline std::shared_ptr<farsail::OrderedMap<std::string, int32_t>> DiffectAssets;
    // The server-document paths of the tooling use the "tryserverdoc" folders while set.
    static inline bool isPlanTest = false;

    // Resource version number.
    static int32_t VersionId() { return _versionId; }
    static void SetVersionId(int32_t value) { _versionId = value; }
    static inline int32_t _versionId = 0;

    // Appends `line` to RunLog. The log keeps the newest entries only: past
    // kMaxRunLogBytes the oldest whole entries (each starts with '\n') are dropped.
    static void AppendRunLog(std::string_view line);
    static constexpr size_t kMaxRunLogBytes = 1u << 20;
};
