/*
 * Loads, copies and stores a two-curve record. A read goes from the bare name through the folder
 * of the chosen kind to the asset, and every failure on the way ends in a new record that still
 * carries the requested name. PackAsset and UnpackAsset mirror each other field by field.
 */
#include "triggers/curve/EffectCurveData.h"

#include "platform/base/AssetCodec.h"
#include "triggers/StoredParts.h"
#include "triggers/curve/CurveData.h"

std::shared_ptr<EffectCurveData> EffectCurveData::ReadToFile(const std::string& _name,
                                                             const std::string& other) {
    auto fresh = [&_name] { return std::make_shared<EffectCurveData>(_name); };
    if (!CurveData::IsAssetName(_name)) {
        farsail::engine::Log::Error("曲线名不合法:" + _name);
        return fresh();
    }
    farsail::Result<std::shared_ptr<EffectCurveData>> read = Read(SavePath() + other + _name, fresh);
    // Two cases fall back here: a failed read, and a successful one that holds no record.
    if (!read || !*read) {
        return fresh();
    }
    return *read;
}

std::shared_ptr<EffectCurveData> EffectCurveData::ReadCommonToFile(const std::string& _name) {
    return ReadToFile(_name, "/common/");
}

std::shared_ptr<EffectCurveData> EffectCurveData::ReadOtherToFile(const std::string& _name) {
    return ReadToFile(_name, "/other/");
}

std::shared_ptr<EffectCurveData> EffectCurveData::Copy() const {
    auto copy = std::make_shared<EffectCurveData>(moveName);
    copy->xIsHaveTarget = xIsHaveTarget;
    copy->yIsHaveTarget = yIsHaveTarget;
    copy->time = time;
    // The curves are copied too, so editing the copy leaves this record alone; an absent curve
    // stays absent.
    copy->sumCurveX = sumCurveX ? sumCurveX->Copy() : nullptr;
    copy->sumCurveY = sumCurveY ? sumCurveY->Copy() : nullptr;
    return copy;
}

namespace {

// Shared by writer and reader: a new field needs this count, PackAsset and the UnpackAsset indexes
// changed together.
constexpr size_t kFieldCount = 6;

}  // namespace

void EffectCurveData::PackAsset(farsail::asset::Writer& w) const {
    w.Array(kFieldCount);
    w.Bool(xIsHaveTarget);
    w.Bool(yIsHaveTarget);
    w.Float(time);
    w.Str(moveName);
    farsail::asset::PackOrNil(w, sumCurveX);
    farsail::asset::PackOrNil(w, sumCurveY);
}

void EffectCurveData::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(kFieldCount);
    xIsHaveTarget = n.Field(0, "xIsHaveTarget").Bool();
    yIsHaveTarget = n.Field(1, "yIsHaveTarget").Bool();
    time = n.Field(2, "time").Float();
    moveName = n.Field(3, "moveName").Str();
    sumCurveX = farsail::asset::UnpackShared<CurveAsset>(n.Field(4, "sumCurveX"));
    sumCurveY = farsail::asset::UnpackShared<CurveAsset>(n.Field(5, "sumCurveY"));
}
