/*
 * Joins text, trims the head of a path and walks outward from an index; the functions are
 * independent and keep no state between calls.
 */
#include "util/ListTool.h"

std::string ListTool::LstToStrBySpilt(const std::vector<std::string>& lst, std::string_view chat) {
    std::string joined;
    for (const std::string& item : lst) {
        joined += item;
        joined += chat;
    }
    if (joined.empty()) {
        return joined;
    }
    // For "ab" and "c" with a comma, joined is "ab,c," with 5 units, and keeping 4 gives "ab,c".
    size_t units = farsail::utf16::Length(joined);
    return farsail::utf16::Substring(joined, 0, units - 1);
}

farsail::Result<void> ListTool::RemoveFirstSavePos(std::vector<farsail::engine::Vec2>& poses) {
    if (poses.empty()) {
        return farsail::Error{"RemoveFirstSavePos: the path is empty"};
    }
    farsail::engine::Vec2 reached = poses.front();
    poses.erase(poses.begin());
    if (!poses.empty() && poses.front().x == reached.x && poses.front().y == reached.y) {
        poses.erase(poses.begin());
    }
    return farsail::Ok();
}

void ListTool::FunNearIndex(int32_t target, int32_t len, const std::function<bool(int32_t)>& AddOver,
                            const std::function<bool(int32_t)>& CutOver) {
    int32_t up = target;
    int32_t down = target - 1;
    bool upDone = false;
    bool downDone = false;
    bool goUp = true;
    while (true) {
        if (goUp) {
            if (AddOver(up)) {
                upDone = true;
            }
            ++up;
        } else {
            if (CutOver(down)) {
                downDone = true;
            }
            --down;
        }
        if (--len <= 0 || (upDone && downDone)) {
            return;
        }
        // Sides alternate until one is finished. From target 5 with len 4 the indexes run 5, 4, 6,
        // 3; if AddOver(5) answers yes they run 5, 4, 3, 2.
        goUp = downDone || (!goUp && !upDone);
    }
}
