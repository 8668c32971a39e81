#pragma once
// EffectCurveData: the older two-curve record of effect motions, one asset per name
// under "/Res/Curve/Effect/" + "/common/" or "/other/". Nothing in playback reads it.
#include <memory>
#include <string>
#include <string_view>

#include "triggers/curve/CurveAsset.h"
#include "util/ReadAndSaveTool1.h"

class EffectCurveData : public ReadAndSaveTool1<EffectCurveData> {
public:
    static constexpr std::string_view kAssetTag = "EffectCurveData";

    EffectCurveData() = default;
    explicit EffectCurveData(std::string _name) : moveName(std::move(_name)) {}

    bool xIsHaveTarget = false;
    bool yIsHaveTarget = false;
    float time = 0;
    std::string moveName;
    std::shared_ptr<CurveAsset> sumCurveX = std::make_shared<CurveAsset>();
    std::shared_ptr<CurveAsset> sumCurveY = std::make_shared<CurveAsset>();

    static std::string SavePath() { return "/Res/Curve/Effect/"; }
    // SavePath + other + name; a new record of that name when missing, undecodable or
    // when the name is no plain asset name. Never null.
    static std::shared_ptr<EffectCurveData> ReadToFile(const std::string& _name, const std::string& other);
    static std::shared_ptr<EffectCurveData> ReadCommonToFile(const std::string& _name);
    static std::shared_ptr<EffectCurveData> ReadOtherToFile(const std::string& _name);

    std::shared_ptr<EffectCurveData> Copy() const;

    // Stored form: xIsHaveTarget, yIsHaveTarget, time, moveName, sumCurveX, sumCurveY.
    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);
};
