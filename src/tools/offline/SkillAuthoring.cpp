/*
 * Builds file paths for skill graphs and curve sets and hands the writing to each asset's own
 * Save, whose Result goes back to the caller unchanged. The curve savers check the name first, so
 * a refused name reaches no Save. The comparisons work on curves in memory, and the name listing
 * walks the curve folder afresh on each call.
 */
#include "tools/offline/SkillAuthoring.h"

#include <filesystem>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "util/PathTool.h"

namespace farsail::authoring {

Result<void> SaveSkill(const SkillAsset& asset, const std::string& dataFolder, int32_t skillId) {
    return asset.Save(dataFolder + "/" + SkillAsset::SavePath() + Format(skillId) + ".bytes");
}

Result<void> SaveCurve(const CurveData& data, const std::string& dataFolder, const std::string& path) {
    // An empty path falls back to the set's own name, so a set named "sample" goes to
    // "sample.bytes" below the save path. The check below covers whichever name was chosen.
    const std::string name = path.empty() ? data.moveName : path;
    if (!CurveData::IsAssetName(name) || name.empty()) {
        return Error{"not a curve set name: " + name};
    }
    return data.Save(dataFolder + "/" + CurveData::SavePath() + name + ".bytes");
}

Result<void> SaveEffectCurve(const EffectCurveData& data, const std::string& workFolder,
                             const std::string& other) {
    if (!CurveData::IsAssetName(data.moveName) || data.moveName.empty()) {
        return Error{"not a curve name: " + data.moveName};
    }
    // Unlike the savers above, no "/" is put after the folder here; the parts are joined exactly
    // as given.
    return data.Save(workFolder + EffectCurveData::SavePath() + other + data.moveName + ".bytes");
}

bool IsSame(CurveAsset& a, CurveAsset& b) {
    return a.range == b.range && a.Curve()->keys() == b.Curve()->keys();
}

namespace {

bool CurvesSame(const std::shared_ptr<CurveAsset>& a, const std::shared_ptr<CurveAsset>& b) {
    // Two absent curves count as the same and one absent curve differs from a present one, so
    // neither null is dereferenced below.
    if (!a || !b) {
        return a == b;
    }
    return IsSame(*a, *b);
}

}  // namespace

bool IsSame(CurveData& a, CurveData& b) {
    if (CurvesSame(a.sumCurveX, b.sumCurveX) || CurvesSame(a.sumCurveY, b.sumCurveY) ||
        a.xIsHaveTarget != b.xIsHaveTarget || a.yIsHaveTarget != b.yIsHaveTarget) {
        return false;
    }
    return a.time == b.time;
}

bool IsSame(EffectCurveData& a, EffectCurveData& b) {
    if (CurvesSame(a.sumCurveX, b.sumCurveX) || CurvesSame(a.sumCurveY, b.sumCurveY)) {
        return false;
    }
    // Each test below returns at once, so at most one difference is logged per call.
    auto flag = [](bool v) { return std::string(v ? "True" : "False"); };
    if (a.xIsHaveTarget != b.xIsHaveTarget) {
        engine::Log::Info(flag(a.xIsHaveTarget) + ":" + flag(b.xIsHaveTarget));
        return false;
    }
    if (a.yIsHaveTarget != b.yIsHaveTarget) {
        engine::Log::Info(flag(a.yIsHaveTarget) + ":" + flag(b.yIsHaveTarget));
        return false;
    }
    if (a.time != b.time) {
        engine::Log::Info(Format(a.time) + ":" + Format(b.time));
        return false;
    }
    return true;
}

Result<std::vector<std::string>> GetCommonCurveMoveNames(const std::string& dataFolder) {
    std::vector<std::string> names;
    Result<void> walked = PathTool::GetAllFileName(
        dataFolder + "/" + CurveData::SavePath(), nullptr, [&names](const std::string& path) {
            std::string name = std::filesystem::path(path).filename().string();
            // The search restarts at the front after each erase, so a ".bin" formed by the erase
            // goes too: "a.b.binin" becomes "a.bin", then "a". Other endings stay, as in
            // "sample.bytes".
            for (size_t at = name.find(".bin"); at != std::string::npos; at = name.find(".bin")) {
                name.erase(at, 4);
            }
            names.push_back(name);
        });
    if (!walked) {
        // Names gathered before the walk failed are dropped.
        return Error{walked.error()};
    }
    return names;
}

Result<std::vector<std::string>> GetCommonCurveMoveNamesHaveNew(const std::string& dataFolder) {
    Result<std::vector<std::string>> names = GetCommonCurveMoveNames(dataFolder);
    if (!names) {
        return names;
    }
    // Shifts every stored name one place along, so index 0 is never a file.
    names->insert(names->begin(), "新建");
    return names;
}

}  // namespace farsail::authoring
