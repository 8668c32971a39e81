/*
 * Looks up saved scene positions and finished guides in the Local node and appends newly finished
 * guides.
 */
#include "data/LocalState.h"

#include "data/generated/TreeData_Local.gen.h"

namespace farsail {

std::shared_ptr<TreeData::ScenePosesone> FindScenePose(const TreeData::Local& local,
                                                       std::string_view sceneName) {
    return local.ScenePoses() ? local.ScenePoses()->Find(sceneName) : nullptr;
}

bool IsGuideDone(const TreeData::Local& local, std::int32_t guideId) {
    // A missing list reads as not done.
    return local.Guided() && FindByKey(*local.Guided(), TreeKeyText(guideId)) != nullptr;
}

bool MarkGuideDone(TreeData::Local& local, std::int32_t guideId) {
    // False therefore covers both a guide already listed and a missing list, which is not created
    // here.
    if (!local.Guided() || IsGuideDone(local, guideId)) {
        return false;
    }
    auto entry = std::make_shared<TreeData::Guidedone>();
    // The key must be set, or a later IsGuideDone would not find the entry.
    entry->Key(guideId);
    local.Guided()->push_back(std::move(entry));
    return true;
}

}  // namespace farsail
