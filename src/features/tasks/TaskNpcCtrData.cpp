#include "features/tasks/TaskNpcCtrData.h"

#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"

namespace {

using farsail::engine::Vec2;

// Reads a decimal int into `out` when the text is one; false (and `out` kept) otherwise.
bool ReadInt(std::string_view text, std::int32_t& out) {
    farsail::ParseResult<std::int32_t> v = farsail::ParseInt32(text);
    if (!v) {
        return false;
    }
    out = v.value;
    return true;
}

bool ReadFloat(std::string_view text, float& out) {
    farsail::ParseResult<float> v = farsail::ParseFloat(text);
    if (!v) {
        return false;
    }
    out = v.value;
    return true;
}

// "x,y" into `out`; each part that is a number is taken, the point counts as well
// formed only with exactly two numeric parts.
bool ReadPoint(std::string_view text, Vec2& out) {
    std::vector<std::string_view> xy = farsail::text::Split(text, u',');
    bool ok = xy.size() == 2;
    ok = ReadFloat(xy[0], out.x) && ok;
    if (xy.size() > 1) {
        ok = ReadFloat(xy[1], out.y) && ok;
    }
    return ok;
}

// Fields 0 (talk) and 1 (NPC) of an entry; true when both are there and numeric.
bool ReadHead(const std::vector<std::string_view>& f, std::int32_t& talkId, std::int32_t& npcId) {
    bool ok = ReadInt(f[0], talkId);
    return f.size() > 1 && ReadInt(f[1], npcId) && ok;
}

// Fills a movement from an entry; true when fields 0 to 3 are present and well formed.
bool FillMovement(std::string_view str, TaskNpcCtrData& d) {
    std::vector<std::string_view> f = farsail::text::Split(str, u'_');
    bool ok = ReadHead(f, d.talkId, d.npcId) && f.size() >= 4;
    if (f.size() > 2) {
        ok = ReadPoint(f[2], d.beginPos) && ok;
    }
    if (f.size() > 3) {
        ok = ReadPoint(f[3], d.endPos) && ok;
    }
    if (f.size() > 4 && !f[4].empty()) {
        ReadInt(f[4], d.SaveToMainId);
    }
    if (f.size() > 5 && !f[5].empty()) {
        ReadInt(f[5], d.SceneId);
    }
    return ok;
}

bool FillPlacement(std::string_view str, TaskNpcSceneCtrData& d) {
    std::vector<std::string_view> f = farsail::text::Split(str, u'_');
    bool ok = ReadHead(f, d.talkId, d.npcId) && f.size() >= 4;
    if (f.size() > 2) {
        ok = ReadInt(f[2], d.sceneId) && ok;
    }
    if (f.size() > 3) {
        ok = ReadPoint(f[3], d.Pos) && ok;
    }
    if (f.size() == 5 && !f[4].empty()) {
        ReadInt(f[4], d.SaveToMainId);
    }
    return ok;
}

// The record of a well-formed entry, with its main task.
template <typename T>
std::optional<T> ParseWith(std::string_view str, std::int32_t beginMainId,
                           bool (*fill)(std::string_view, T&)) {
    T d;
    if (!fill(str, d)) {
        return std::nullopt;
    }
    d.BeginMainId = beginMainId;
    return d;
}

}  // namespace

TaskNpcCtrData::TaskNpcCtrData(std::string_view str) {
    FillMovement(str, *this);
}

TaskNpcCtrData::TaskNpcCtrData(std::string_view str, std::int32_t beginMainId) : TaskNpcCtrData(str) {
    BeginMainId = beginMainId;
}

std::optional<TaskNpcCtrData> TaskNpcCtrData::Parse(std::string_view str, std::int32_t beginMainId) {
    return ParseWith<TaskNpcCtrData>(str, beginMainId, FillMovement);
}

TaskNpcSceneCtrData::TaskNpcSceneCtrData(std::string_view str, std::int32_t beginMainId) {
    FillPlacement(str, *this);
    BeginMainId = beginMainId;
}

std::optional<TaskNpcSceneCtrData> TaskNpcSceneCtrData::Parse(std::string_view str,
                                                              std::int32_t beginMainId) {
    return ParseWith<TaskNpcSceneCtrData>(str, beginMainId, FillPlacement);
}
