#pragma once
// The program texts of the task texts, in one place: each is the Chinese source
// text, translated at display time through StringTool (ChangeTextStr and its
// formatting variants, "{n}" the n-th value).
#include <cstdint>
#include <string_view>

namespace farsail::tasks::texts {

inline constexpr std::string_view kDone = "(已完成)";
inline constexpr std::string_view kTaskDone = "已完成";
inline constexpr std::string_view kInDevelopment = "开发中";
inline constexpr std::string_view kFinishSideTask = "完成支线任务";
// Special texts of the recharge and sea-monster sub-kinds ("xxx" is the progress).
inline constexpr std::string_view kRechargeTotal = "累计充值金额{0}xxx";
inline constexpr std::string_view kKillNormalMonsters = "消灭{0}只{1}级普通海兽xxx";
inline constexpr std::string_view kKillEliteMonsters = "消灭{0}只{1}级精英海兽xxx";
// A level written as chapter-section-gate (not translated).
inline constexpr std::string_view kLevelName = "{0}-{1}-{2}";

// The fallback texts by condition kind that are one format over values.
struct KindText {
    std::int64_t kind;
    std::string_view format;
};
inline constexpr KindText kKindTexts[] = {
    {2, "累计获得{0}道具{1}"}, {3, "获得{0}星英雄{1}"},   {4, "获得{0}英雄数量{1}"},
    {5, "{0}级英雄数量{1}"},   {6, "英雄数量{0}"},        {7, "累计消耗{0}道具{1}"},
    {12, "{0}达到{1}星{2}"},   {14, "击败{0}只{1}{2}"},   {23, "英雄最高等级达{0}级"},
    {26, "{0}达到{1}级{2}"},   {27, "{0}战力达到{1}{2}"},
};

inline constexpr std::string_view KindFormat(std::int64_t kind) {
    for (const KindText& k : kKindTexts) {
        if (k.kind == kind) {
            return k.format;
        }
    }
    return {};
}

}  // namespace farsail::tasks::texts
