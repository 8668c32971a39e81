/*
 * Stores, loads and checks the graph file of one story and stamps step indexes on its nodes.
 * Reading and saving share AssetPath, so a graph comes back from where it was written. Packing and
 * unpacking are positional: both follow one field order, with node links kept as ids and turned
 * back into shared objects on load. Because those links may form cycles, the destructor and the
 * index walk each deal with them explicitly.
 */
#include "triggers/story/StoryAndAIAsset.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "boot/ConfigHost.h"
#include "platform/base/AssetCodec.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "triggers/skill/SkillAsset.h"
#include "util/toolbox/TranTool.h"

namespace {

// Must equal the number of values PackAsset writes; UnpackAsset checks it before reading any
// field.
constexpr size_t kAssetFields = 10;

// "12" passes; "", "-5" and "1.5" do not.
bool IsDecimal(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Resolves a relative asset path under the host's data folder; a path that cannot be joined comes
// back as an error for the caller to check.
farsail::Result<std::filesystem::path> DataFile(const std::string& relative) {
    return farsail::SafeJoin(farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath(), relative);
}

}  // namespace

// Clears the links of the nodes still in AllTriggers, so a node that someone else holds also loses
// its children when the asset goes.
StoryAndAIAsset::~StoryAndAIAsset() {
    for (const auto& [id, node] : AllTriggers) {
        if (node) {
            node->childs.clear();
        }
    }
}

std::string StoryAndAIAsset::SavePath() {
    return "Res/StoryAndAI/";
}

// Id 15 with isByTab gives "Res/StoryAndAI/tab/", the type name, then "/15". File access in the
// data folder has to add ".bytes" itself.
std::string StoryAndAIAsset::AssetPath(int32_t StoryAndAIId, TaskType taskType, bool isByTab) {
    return SavePath() + (isByTab ? "tab/" : "") + TranTool::GetTaskTypeName(taskType) + "/" +
           farsail::Format(StoryAndAIId);
}

farsail::Result<std::shared_ptr<StoryAndAIAsset>> StoryAndAIAsset::ReadStoryAndAI(int32_t StoryAndAIId,
                                                                                  TaskType taskType,
                                                                                  bool isByTab) {
    return Read(AssetPath(StoryAndAIId, taskType, isByTab),
                [] { return std::make_shared<StoryAndAIAsset>(); });
}

// The start node itself is not stamped: it is in `seen` from the outset, so a link back to it is
// skipped as well. An explicit stack keeps long chains of nodes off the call stack.
void StoryAndAIAsset::SetTriggerRootIndex(SkillTriggerNode& trigger, int32_t rootIndex) {
    std::unordered_set<const SkillTriggerNode*> seen{&trigger};
    std::vector<SkillTriggerNode*> stack{&trigger};
    while (!stack.empty()) {
        SkillTriggerNode* node = stack.back();
        stack.pop_back();
        for (const std::shared_ptr<SkillTriggerNode>& child : node->childs) {
            // The root test comes before the insert and the stamp, so another step's nodes keep
            // their own index unless they are also reachable around its root.
            if (!child || TranTool::IsRootTrigger(*child) || !seen.insert(child.get()).second) {
                continue;
            }
            child->rootIndex = rootIndex;
            stack.push_back(child.get());
        }
    }
}

bool StoryAndAIAsset::IsHaveAsset(const std::string& StoryAndAIId, TaskType taskType) {
    if (!IsDecimal(StoryAndAIId)) {
        return false;
    }
    farsail::Result<std::filesystem::path> path =
        DataFile(SavePath() + TranTool::GetTaskTypeName(taskType) + "/" + StoryAndAIId + ".bytes");
    // With the error_code overload a file system failure reads as "no file" instead of throwing.
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

farsail::Result<void> StoryAndAIAsset::SaveToFile(int32_t StoryAndAIId, TaskType taskType,
                                                  bool isByTab) const {
    // A negative id would put a "-" in the file name, which IsHaveAsset refuses to look up.
    if (StoryAndAIId < 0) {
        return farsail::Error{"the story id " + farsail::Format(StoryAndAIId) + " is not decimal digits"};
    }
    farsail::Result<std::filesystem::path> path =
        DataFile(AssetPath(StoryAndAIId, taskType, isByTab) + ".bytes");
    if (!path) {
        return farsail::Error{path.error()};
    }
    return Save(path->string());
}

// The order of the writes is the format: a field added or moved here needs the same change in
// UnpackAsset and, if added, in kAssetFields.
void StoryAndAIAsset::PackAsset(farsail::asset::Writer& w) const {
    w.Array(kAssetFields);
    TriggerGraphCodec::PackIds(w, RootTriggers);
    TriggerGraphCodec::PackIds(w, RePlayTriggers);
    TriggerGraphCodec::Pack(w, AllTriggers);
    scrollPos.PackAsset(w);
    w.Int(MaxStoryAndAIIndex);
    TriggerGraphCodec::PackTexts(w, TargetIds);
    w.Int(TargetsLen);
    w.Int(LeftHeroId);
    w.Int(RightHeroId);
    w.Int(static_cast<int32_t>(maskTaskType));
}

void StoryAndAIAsset::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(kAssetFields);
    RootTriggers = TriggerGraphCodec::UnpackIds(n.Field(0, "RootTriggers"));
    RePlayTriggers = TriggerGraphCodec::UnpackIds(n.Field(1, "RePlayTriggers"));
    farsail::asset::Node nodes = n.Field(2, "AllTriggers");
    // Unpack reports a refusal as text, empty on success. It is rethrown with the position of the
    // field, so the error says where in the data it arose.
    const std::string refused = TriggerGraphCodec::Unpack(nodes, AllTriggers, true);
    if (!refused.empty()) {
        throw farsail::asset::DecodeError(nodes.Context() + ": " + refused);
    }
    scrollPos.UnpackAsset(n.Field(3, "scrollPos"));
    MaxStoryAndAIIndex = n.Field(4, "MaxStoryAndAIIndex").Int32();
    TargetIds = TriggerGraphCodec::UnpackTexts(n.Field(5, "TargetIds"));
    TargetsLen = n.Field(6, "TargetsLen").Int32();
    LeftHeroId = n.Field(7, "LeftHeroId").Int32();
    RightHeroId = n.Field(8, "RightHeroId").Int32();
    maskTaskType = static_cast<TaskType>(n.Field(9, "maskTaskType").Int32());
}
