#include "scene/PathFinding.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::Log;
using farsail::engine::Vec2;
using farsail::engine::Vec4;

bool CheckIsIn(Vec2 pos, const Vec4& rect) {
    return rect.x <= pos.x && pos.x <= rect.y && rect.z <= pos.y && pos.y <= rect.w;
}

}  // namespace

void PathTree::AddChild(PathTree* tree) {
    childs.push_back(tree);
    tree->parents.push_back(this);
}

void PathTree::SetPos(std::vector<Vec2>& poses, bool isDownToUp, bool isBegin) const {
    if (!isBridge) {
        return;
    }
    const Vec2 first = isDownToUp ? downLoadPos : upLoadPos;
    const Vec2 second = isDownToUp ? upLoadPos : downLoadPos;
    if (!isBegin) {
        poses.push_back(first);
    }
    poses.push_back(second);
}

PathFinding* PathFinding::Find() {
    farsail::engine::SceneObject* carrier = GameTools::SingleGo.Get();
    return carrier ? carrier->GetComponent<PathFinding>() : nullptr;
}

void PathFinding::Init(bool, const std::shared_ptr<FloorList>& floorDatas,
                       farsail::engine::Ref<farsail::engine::SceneObject> playerTran) {
    OtherPlayerDatas.clear();
    allpath.clear();
    FloorRects.clear();
    OutFloorRects.clear();
    if (SceneMainData::OurItemPos) {
        SceneMainData::OurItemPos->isMe = true;
    }
    SceneMainData::ChangeWorldEndOver = &PathFinding::WorldChangeOver;
    if (SceneMove* drum = SceneMove::Instance()) {
        drum->ChangeWorldEndOver = &PathFinding::WorldChangeOver;
    }
    if (playerTran == nullptr) {
        Log::Error("");
    }
    PlayerTran = playerTran;
    if (!floorDatas || floorDatas->empty()) {
        Log::Error("PathFinding.Init: the scene has no floors; no route graph");
        return;
    }
    const bool sea = SceneMainData::sceneType == tableMenu::scene_type::Sea;
    const std::size_t count = floorDatas->size();
    std::vector<PathTree*> pending;
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<SecneFloorData>& data = (*floorDatas)[i];
        const SecneFloorData empty;
        const SecneFloorData& floor = data ? *data : empty;
        const float L = floor.floor->leftPos->x, R = floor.floor->rightPos->x;
        const float D = floor.floor->downPos->x, U = floor.floor->upPos->x;
        auto node = std::make_unique<PathTree>();
        node->isBridge = false;
        node->rect = node->rectModify = Vec4{L - 6, R + 6, D - 5, U + 5};
        FloorRects.push_back(Vec2{D - outRang, U + outRang});
        const Vec2 here = FloorRects.back();
        if (i == 0) {
            OutFloorRects.push_back(sea ? Vec2{0, here.x} : Vec2{here.x - outRang, here.x});
        } else {
            const Vec2 below = FloorRects[i - 1];
            const float middle = (below.x + below.y) / 2;
            OutFloorRects.push_back(Vec2{sea ? 22.0f * static_cast<float>(i) : here.x - 5, middle});
        }
        PathTree* floorNode = node.get();
        for (PathTree* bridge : pending) {
            bridge->AddChild(floorNode);
        }
        pending.clear();
        allpath.push_back(std::move(node));
        if (i + 1 == count || !floor.bridges) {
            continue;
        }
        float nextMiddle = 0;
        if (const auto& next = (*floorDatas)[i + 1]) {
            nextMiddle = (next->floor->downPos->x + next->floor->upPos->x) / 2;
        }
        for (const std::shared_ptr<OneFloorData>& b : *floor.bridges) {
            if (!b) {
                continue;
            }
            const float BL = b->leftPos->x, BR = b->rightPos->x, BD = b->downPos->x, BU = b->upPos->x;
            const float C = (BL + BR) / 2;
            auto bridge = std::make_unique<PathTree>();
            bridge->isBridge = true;
            bridge->rect = Vec4{BL, BR, BD, BU};
            bridge->rectModify = Vec4{C - 0.1f, C + 0.1f, BD, BU};
            bridge->downLoadPos = Vec2{C, (D + U) / 2};
            bridge->upLoadPos = Vec2{C, nextMiddle};
            floorNode->AddChild(bridge.get());
            pending.push_back(bridge.get());
            allpath.push_back(std::move(bridge));
        }
    }
    OutFloorRects.push_back(Vec2{1000, FloorRects.back().y});
    isInit = true;
}

PathTree* PathFinding::GetInPath(Vec2 pos) const {
    for (const std::unique_ptr<PathTree>& node : allpath) {
        if (CheckIsIn(pos, node->rect)) {
            return node.get();
        }
    }
    Log::Error("寻路错误, 物体不在场景范围内!");
    return nullptr;
}

Vec2 PathFinding::GetNewEnd(Vec2 end) const {
    if (SceneMainData::isPlayingStoryC) {
        return end;
    }
    for (const Vec2& range : FloorRects) {
        if (range.x <= end.y && end.y <= range.y) {
            return end;
        }
    }
    for (const Vec2& entry : OutFloorRects) {
        if (end.y < entry.x) {
            return Vec2{end.x, entry.y};
        }
    }
    return Vec2{0, 0};
}

void PathFinding::Explore(const PathTree& node, Route route, Vec2 end, bool up, bool isBegin) {
    if (node.rect.z <= end.y && end.y <= node.rect.w) {
        const float x = end.x < node.rect.x ? node.rect.x : (end.x > node.rect.y ? node.rect.y : end.x);
        route.push_back(Vec2{x, end.y});
        allPoses.push_back(std::move(route));
        return;
    }
    node.SetPos(route, up, isBegin);
    for (const PathTree* next : up ? node.childs : node.parents) {
        Explore(*next, route, end, up, false);
    }
}

PathFinding::Route PathFinding::Finding(Vec2 begin, Vec2 end, bool isPlayer, bool) {
    const bool up = begin.y <= end.y;
    if (isPlayer) {
        PlayerIsDownToUp = up;
    }
    const Vec2 target = GetNewEnd(end);
    const PathTree* start = GetInPath(begin);
    if (!start) {
        return {};
    }
    allPoses.clear();
    Explore(*start, {}, target, up, true);
    if (allPoses.empty()) {
        return {};
    }
    const Route* best = nullptr;
    float bestCost = 0;
    for (const Route& candidate : allPoses) {
        float cost = 0;
        float previous = begin.x;
        for (const Vec2& p : candidate) {
            cost += std::fabs(p.x - previous);
            previous = p.x;
        }
        if (!best || cost < bestCost) {
            best = &candidate;
            bestCost = cost;
        }
    }
    return *best;
}

bool PathFinding::IsOutPos(Vec2 targetpos) const {
    if (SceneMainData::isGoToUnionWarIsland) {
        return false;
    }
    for (const std::unique_ptr<PathTree>& node : allpath) {
        if (node->isBridge && CheckIsIn(targetpos, node->rectModify)) {
            return true;
        }
    }
    for (const Vec2& range : FloorRects) {
        if (range.x <= targetpos.y && targetpos.y < range.y) {
            return false;
        }
    }
    return true;
}

bool PathFinding::isNear(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 0.1f && std::fabs(a.y - b.y) < 0.01f; }
