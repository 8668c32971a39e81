#pragma once
// Authoring side of the skill graphs and curve sets (the graph and curve editors'
// operations): saving under the data folder and the editor comparisons. Linked into
// the tool program only, never into the game.
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "triggers/curve/CurveData.h"
#include "triggers/curve/EffectCurveData.h"
#include "triggers/skill/SkillAsset.h"

namespace farsail::authoring {

// <dataFolder>/ + SkillAsset::SavePath() + skillId + ".bytes" (checked save).
Result<void> SaveSkill(const SkillAsset& asset, const std::string& dataFolder, int32_t skillId);
// <dataFolder>/ + CurveData::SavePath() + (path, or the set's name) + ".bytes".
Result<void> SaveCurve(const CurveData& data, const std::string& dataFolder, const std::string& path = {});
// SavePath + other + name + ".bytes", relative to `workFolder`.
Result<void> SaveEffectCurve(const EffectCurveData& data, const std::string& workFolder,
                             const std::string& other);

// The same range and the same key list object of the evaluable curves.
bool IsSame(CurveAsset& a, CurveAsset& b);
// False when the x or the y curves are the same or a target flag differs; else the times are equal.
bool IsSame(CurveData& a, CurveData& b);
// As for CurveData; a differing flag or time is written to the log, a's value first, joined by ':'.
bool IsSame(EffectCurveData& a, EffectCurveData& b);

// The shared set names below <dataFolder>/Res/Skill/Curve/ (walk order, ".bin" removed).
Result<std::vector<std::string>> GetCommonCurveMoveNames(const std::string& dataFolder);
// The same with "新建" first.
Result<std::vector<std::string>> GetCommonCurveMoveNamesHaveNew(const std::string& dataFolder);

}  // namespace farsail::authoring
