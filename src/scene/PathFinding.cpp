#include "scene/PathFinding.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "tables/rows/TableMenu.gen.h"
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
    IndexByX();
    isInit = true;
}

void PathFinding::IndexByX() {
    m_finiteGraph = true;
    m_extents.clear();
    for (const std::unique_ptr<PathTree>& node : allpath) {
        m_extents.push_back(Extent{node->rect, node->isBridge});
    }
    auto finite = [](const Vec4& r) {
        return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w);
    };
    // A bridge's two waypoints share its centre x, the x a route reaches it at.
    auto index = [](const std::vector<PathTree*>& list, std::vector<PathTree::ByX>& out) {
        out.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            out.push_back(PathTree::ByX{list[i]->downLoadPos.x, static_cast<std::uint32_t>(i)});
        }
        std::sort(out.begin(), out.end(), [](const PathTree::ByX& a, const PathTree::ByX& b) {
            return a.x < b.x || (a.x == b.x && a.index < b.index);
        });
    };
    for (const std::unique_ptr<PathTree>& node : allpath) {
        m_finiteGraph = m_finiteGraph && finite(node->rect) && std::isfinite(node->upLoadPos.x) &&
                        std::isfinite(node->downLoadPos.x);
        bool bridgesOnly = true;
        for (const PathTree* n : node->childs) {
            bridgesOnly = bridgesOnly && n->isBridge && n->upLoadPos.x == n->downLoadPos.x;
        }
        for (const PathTree* n : node->parents) {
            bridgesOnly = bridgesOnly && n->isBridge && n->upLoadPos.x == n->downLoadPos.x;
        }
        if (node->isBridge || !bridgesOnly) {
            node->childsByX.clear();
            node->parentsByX.clear();
            continue;
        }
        index(node->childs, node->childsByX);
        index(node->parents, node->parentsByX);
    }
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

// Depth first on one route stack: a node pushes its waypoints on the way down and takes
// them off on the way up. The cost of the route so far is summed waypoint by waypoint
// from the start's x, in the order the finished route's cost is summed, so a finished
// route costs exactly what summing it whole gives. The route kept is the cheapest, and
// among equally cheap ones the first in list order (its rank: the list positions taken
// at each node on the way); a finished route replaces the kept one when it is cheaper,
// or as cheap and earlier.
//
// A branch is left when even its cheapest possible end is dearer than the kept route:
// its cost so far plus the distance from its last x to the x range where the end can lie
// (the end clamped into each node whose angle range holds it), less the rounding that
// the remaining float sums could take off (at most two roundings per remaining term, two
// terms per floor crossed). A floor with many next bridges takes them nearest first
// (by x from its last x, through the bridge, to the end range), from a list sorted by x,
// and stops on each side at the first bridge past the kept cost; that lower bound grows
// outward from the last x, so nothing beyond could be cheaper.
void PathFinding::Explore(const PathTree& start, Vec2 end, bool up, float beginX) {
    m_frames.clear();
    m_bestRank.clear();
    // The x range of the possible ends; none: no route can end.
    float endLow = 0, endHigh = 0;
    bool anyEnd = false, bridgeEnds = false;
    const bool indexed = m_extents.size() == allpath.size();
    for (std::size_t i = 0; i < allpath.size(); ++i) {
        const Vec4& r = indexed ? m_extents[i].rect : allpath[i]->rect;
        if (r.z <= end.y && end.y <= r.w) {
            const float x = end.x < r.x ? r.x : (end.x > r.y ? r.y : end.x);
            endLow = anyEnd ? std::min(endLow, x) : x;
            endHigh = anyEnd ? std::max(endHigh, x) : x;
            anyEnd = true;
            bridgeEnds = bridgeEnds || (indexed ? m_extents[i].isBridge : allpath[i]->isBridge);
        }
    }
    const bool startEnds = start.rect.z <= end.y && end.y <= start.rect.w;
    if (!anyEnd && !startEnds) {
        return;
    }
    // Nearest-first needs finite sums and bridges that are never ends themselves (an end
    // on a bridge is costed at the clamped end, not at the bridge's centre).
    const bool nearestFirst = m_finiteGraph && !bridgeEnds && std::isfinite(beginX) && std::isfinite(end.x) &&
                              std::isfinite(endLow) && std::isfinite(endHigh);
    const double low = endLow, high = endHigh;
    const double terms = 2.0 * static_cast<double>(FloorRects.size()) + 8;
    const double keep = 1 - 2 * terms * 0x1p-24;  // what rounding may take off the rest
    bool found = false;
    float bestCost = 0;
    double limit = HUGE_VAL;  // bestCost / keep: costs (so far + to go) above it are lost
    // The route stack: two waypoints per floor crossed and the end (grown if a graph
    // built otherwise needs more).
    std::size_t size = 0;
    if (m_route.size() < 2 * FloorRects.size() + 4) {
        m_route.resize(2 * FloorRects.size() + 4);
    }
    auto push = [&](Vec2 p) {
        if (size == m_route.size()) {
            m_route.resize(2 * size + 4);
        }
        m_route[size++] = p;
    };
    auto toEnd = [&](double x) { return x < low ? low - x : (x > high ? x - high : 0.0); };
    auto lost = [&](float cost, float lastX) { return (cost + toEnd(lastX)) > limit; };
    auto finish = [&](float cost, float x) {
        bool better = !found || cost < bestCost;
        if (!better && cost == bestCost) {
            // As cheap: earlier in list order? Ranks are never prefixes of each other.
            const std::size_t n = std::min(m_frames.size(), m_bestRank.size());
            for (std::size_t i = 0; i < n; ++i) {
                if (m_frames[i].current != m_bestRank[i]) {
                    better = m_frames[i].current < m_bestRank[i];
                    break;
                }
            }
        }
        if (!better) {
            return;
        }
        found = true;
        bestCost = cost;
        limit = static_cast<double>(cost) / keep;
        m_bestRank.resize(m_frames.size());
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            m_bestRank[i] = m_frames[i].current;
        }
        Route& kept = allPoses.emplace_back();
        kept.reserve(size + 1);
        kept.assign(m_route.begin(), m_route.begin() + static_cast<std::ptrdiff_t>(size));
        kept.push_back(Vec2{x, end.y});
    };
    // The lower bound of a route through a bridge at x, from a last x of a, to its end.
    auto through = [&](double x, double a) { return std::fabs(x - a) + toEnd(x); };
    // Enters a node and walks on while each node has a single next one: a finished route,
    // a lost branch or a dead end (the waypoints taken off again), or a frame for the
    // first node with several next ones. Single next nodes take no place in the ranks:
    // routes through them cannot part there.
    auto enter = [&](const PathTree* node, bool isBegin, float cost, float lastX) {
        const std::size_t mark = size;
        while (true) {
            if (node->rect.z <= end.y && end.y <= node->rect.w) {
                const float x =
                    end.x < node->rect.x ? node->rect.x : (end.x > node->rect.y ? node->rect.y : end.x);
                finish(cost + std::fabs(x - lastX), x);
                size = mark;
                return;
            }
            if (node->isBridge) {
                const Vec2 first = up ? node->downLoadPos : node->upLoadPos;
                const Vec2 second = up ? node->upLoadPos : node->downLoadPos;
                if (!isBegin) {
                    push(first);
                    cost += std::fabs(first.x - lastX);
                    lastX = first.x;
                }
                push(second);
                cost += std::fabs(second.x - lastX);
                lastX = second.x;
                if (lost(cost, lastX)) {
                    size = mark;
                    return;
                }
            }
            isBegin = false;
            const std::vector<PathTree*>& next = up ? node->childs : node->parents;
            if (next.size() == 1) {
                node = next.front();
                continue;
            }
            if (next.empty()) {
                size = mark;
                return;
            }
            const std::vector<PathTree::ByX>& byX = up ? node->childsByX : node->parentsByX;
            // Filled in place: a frame built aside and copied in stalls on the partial stores.
            Frame& frame = m_frames.emplace_back();
            frame.node = node;
            frame.routeSize = static_cast<std::uint32_t>(mark);
            frame.cost = cost;
            frame.lastX = lastX;
            frame.current = 0;
            frame.next = 0;
            frame.sorted = nearestFirst && next.size() >= 4 && byX.size() == next.size();
            if (frame.sorted) {
                const auto at = std::lower_bound(byX.begin(), byX.end(), lastX,
                                                 [](const PathTree::ByX& e, float x) { return e.x < x; });
                frame.right = static_cast<std::uint32_t>(at - byX.begin());
                frame.left = frame.right;  // the next to the left is left - 1
                frame.leftBound = frame.left > 0 ? through(byX[frame.left - 1].x, lastX) : 0;
                frame.rightBound = frame.right < byX.size() ? through(byX[frame.right].x, lastX) : 0;
            }
            return;
        }
    };
    enter(&start, true, 0, beginX);
    while (!m_frames.empty()) {
        Frame& frame = m_frames.back();
        const PathTree& node = *frame.node;
        const std::vector<PathTree*>& next = up ? node.childs : node.parents;
        std::size_t index = next.size();
        if (!frame.sorted) {
            if (frame.next < next.size() && !lost(frame.cost, frame.lastX)) {
                index = frame.next++;
            }
        } else {
            // Either side's bound grows outward; a side past the room is done (the room only shrinks).
            const std::vector<PathTree::ByX>& byX = up ? node.childsByX : node.parentsByX;
            const double room = limit - frame.cost;
            const bool takeLeft = frame.left > 0 && frame.leftBound <= room;
            const bool takeRight = frame.right < byX.size() && frame.rightBound <= room;
            if (takeLeft && (!takeRight || frame.leftBound <= frame.rightBound)) {
                index = byX[--frame.left].index;
                frame.leftBound = frame.left > 0 ? through(byX[frame.left - 1].x, frame.lastX) : 0;
            } else if (takeRight) {
                index = byX[frame.right++].index;
                frame.rightBound = frame.right < byX.size() ? through(byX[frame.right].x, frame.lastX) : 0;
            }
        }
        if (index == next.size()) {
            size = frame.routeSize;
            m_frames.pop_back();
            continue;
        }
        frame.current = static_cast<std::uint32_t>(index);
        const float cost = frame.cost, lastX = frame.lastX;
        enter(next[index], false, cost, lastX);  // may grow m_frames: frame is not used after this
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
    Explore(*start, target, up, begin.x);
    if (allPoses.empty()) {
        return {};
    }
    return allPoses.back();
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

bool PathFinding::isNear(Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) < 0.1f && std::fabs(a.y - b.y) < 0.01f;
}
