#pragma once
// The client-only node TreeData.Local: saved scene positions, settings, finished
// guides, story progress, tips and flags. The client writes it and the local store
// keeps it between runs; a server value for one of its keys overwrites it like any
// other node. A fresh Local holds 0 everywhere, the settings included: the default
// volumes and quality level are written only by the local store's fallback.
#include <cstdint>
#include <memory>
#include <string_view>

namespace TreeData {
class Local;
class ScenePosesone;
}  // namespace TreeData

namespace farsail {

// The saved position of the scene named `sceneName` ("1001"): ScenePoses is keyed
// by scene name, whatever the entry's Key. Null when none is saved.
std::shared_ptr<TreeData::ScenePosesone> FindScenePose(const TreeData::Local& local,
                                                       std::string_view sceneName);

// Whether the guide `guideId` is listed in Guided.
bool IsGuideDone(const TreeData::Local& local, std::int32_t guideId);

// Appends the finished guide `guideId` to Guided unless it is listed already;
// true when it was appended.
bool MarkGuideDone(TreeData::Local& local, std::int32_t guideId);

}  // namespace farsail
