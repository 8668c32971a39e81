/*
 * Holds the display heights of trigger nodes, trims the run log and registers asset bundles by
 * name. The log and the bundle map are static fields of the class, shared by all callers.
 */
#include "util/GameTools.h"

#include "platform/engine/Bundle.h"

const farsail::OrderedMap<std::string, int32_t> GameTools::StoryTriggerHeight = {
    {"相机震动", 110},    {"飞行物", 450},   {"移动到目标", 400}, {"相机移动", 310},   {"结束", 200},
    {"播放动画", 220},    {"播放特效", 250}, {"播放声音", 150},   {"飘血", 300},       {"飘字", 200},
    {"场景准备", 320},    {"时机", 50},      {"对话", 300},       {"UI对话", 300},     {"选项", 100},
    {"显示隐藏", 120},    {"旋转", 120},     {"补充", 510},       {"UI表格对话", 200}, {"设置位置", 160},
    {"设置Npc位置", 140}, {"跟随", 120},     {"进入战斗", 120},
};

// Kept apart from the story table because the same kind can differ in height: "相机震动" is 180 here
// and 110 there.
const farsail::OrderedMap<std::string, int32_t> GameTools::TriggerHeight = {
    {"相机震动", 180}, {"飞行物", 600},       {"颜色改变", 200}, {"移动到目标", 350}, {"结束", 300},
    {"播放动画", 280}, {"播放特效", 300},     {"播放声音", 240}, {"飘血", 220},       {"显示技能名", 150},
    {"消耗目标", 200}, {"时机", 100},         {"事件帧", 100},   {"时间变化", 120},   {"相机移动", 300},
    {"显示立绘", 100}, {"屏幕颜色变化", 300},
};

void GameTools::AppendRunLog(std::string_view line) {
    RunLog.append(line);
    if (RunLog.size() <= kMaxRunLogBytes) {
        return;
    }
    // Keep at most half the cap, so trimming happens rarely and appends stay linear.
    size_t cut = RunLog.size() - kMaxRunLogBytes / 2;
    // Moves the cut forward to the next entry start, so no partial entry remains at the front.
    size_t entry = RunLog.find('\n', cut);
    // The found '\n' stays, as it opens the first kept entry; with none after the cut, the whole
    // log is emptied.
    RunLog.erase(0, entry == std::string::npos ? RunLog.size() : entry);
}

void GameTools::ClearAssetBundle(farsail::engine::AssetBundle* bundle) {
    if (bundle == nullptr || !bundle->Alive()) {
        return;
    }
    if (needDel.find(bundle->Name()) == needDel.end()) {
        needDel.insert_or_assign(bundle->Name(), farsail::engine::Ref<farsail::engine::AssetBundle>(bundle));
    }
}
