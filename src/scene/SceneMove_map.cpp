// Walk-in portals, the scene's object groups and the minimap of the drum component.
#include <cmath>

#include "boot/Launch.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/SceneRecords.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/StringTool.h"

using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::ui::RectTransform;
using Vec2 = farsail::engine::Vec2;
using Vec3 = farsail::engine::Vec3;
using SceneType = tableMenu::scene_type;

// ------------------------------------------------------------------ walk-in portals

void SceneMove::UpDataCheckIsNearPortal() {
    // The scan does nothing during a story or a scene search, or before the player's data and the
    // portal list exist. An entry's isbeginIn means it has already fired or was arrived on. It is
    // cleared by a check that finds the player outside the radius, so each entry fires once per
    // visit.
    if (SceneMainData::isPlayingStory || SceneMainData::IsFindScene || SceneMainData::isFinding ||
        !SceneMainData::OurItemPos || !SceneMainData::NoClickPortalPos) {
        return;
    }
    const Vec2 p = SceneMainData::OurItemPos->currentPos;
    const float r = SceneMainData::sceneType == SceneType::Sea ? 6.0f : 5.0f;
    auto& entries = *SceneMainData::NoClickPortalPos;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        NoClickPortalData* entry = it->second.get();
        if (entry == nullptr) {
            continue;
        }
        // A hidden entry is skipped before the distance test, so its isbeginIn keeps its value
        // while hidden. An entry without a node is still tested by its position.
        if (SceneObject* node = entry->tran.Get(); node != nullptr && !node->ActiveInHierarchy()) {
            continue;
        }
        // The comparison is strict: off the sea, a distance of exactly 5 counts as outside and
        // rearms the entry.
        if (Vec2::Distance(p, entry->pos) < r) {
            // Arrived standing on it: it waits until the player has been outside it once.
            if (entry->isbeginIn) {
                continue;
            }
            if (entry->floor == SceneMainData::FloorIndex()) {
                SceneMainData::FunEventId = entry->FunEventId;
                SceneMainData::isGoToScening = true;
                // Set before the script runs, so the next check with the player still inside does
                // not fire again. FunEventId and isGoToScening are also stored first, ready for
                // the script to read. An entry whose id is -10086 sets all three but makes no
                // script call.
                entry->isbeginIn = true;
                if (entry->FunEventId != -10086) {
                    farsail::Result<void> called =
                        Launch::CallHotFixFun("ClickSceneEvent", "MainCallFix", {});
                    if (!called.ok()) {
                        Log::Error("ClickSceneEvent: " + called.error());
                    }
                }
            }
            // The first armed entry in range ends the scan, even when its floor differs. Leaving
            // here also means the iterator is not used after the script call, which may have
            // altered the list.
            return;
        }
        entry->isbeginIn = false;
    }
}

// ------------------------------------------------------------------ object groups

void SceneMove::SetActiveOpenUI(bool isActive) {
    if (Instance() == nullptr || Owner() == nullptr) {
        return;
    }
    // The groups are looked up on the first call only, because the flag is set before the search.
    // A group absent at that moment stays null and is skipped by the loop below.
    if (!m_groupsFound) {
        m_groupsFound = true;
        Transform* o = GetTransform().Find("other");
        other = o != nullptr ? &o->Owner() : nullptr;
        auto find = [o](const char* name) -> Node {
            Transform* t = o != nullptr ? o->Find(name) : nullptr;
            return t != nullptr ? Node{&t->Owner()} : Node{};
        };
        npc = find("npc");
        otherPlayerPar = find("otherPlayer");
        protal = find("protal");
        building = find("building");
        serbuilding = find("serbuilding");
        sernpc = find("sernpc");
        collect = find("collect");
        battleNpc = find("battleNpc");
        monsterPoint = find("monsterPoint");
    }
    for (const Node* group : {&npc, &otherPlayerPar, &protal, &building, &serbuilding, &sernpc, &collect,
                              &battleNpc, &monsterPoint}) {
        if (SceneObject* g = group->Get()) {
            g->SetActive(isActive);
        }
    }
}

// ------------------------------------------------------------------ minimap

void SceneMove::NewFloor(std::int32_t value) {
    // An unchanged floor keeps the last direction. Going 0 to 1 sets UpAndDown, further calls with
    // 1 leave it set, and 1 to 0 clears it.
    if (value != m_oldFloor) {
        UpAndDown = m_oldFloor < value;
        m_oldFloor = value;
    }
}

void SceneMove::UpdateMap() {
    if (SceneMainData::posText.Get() == nullptr || SceneMainData::mapNeedUpdatePos.empty()) {
        return;
    }
    // Must come before the markers are placed: during a floor change GetOutSkelPos picks the
    // bridge list and the clamping side by UpAndDown.
    NewFloor(SceneMainData::FloorIndex());
    for (auto& [marker, view] : SceneMainData::mapNeedUpdatePos) {
        if (view) {
            GetOutSkelPos(RectTransform::Of(marker.Get()), *view);
        }
    }
    if (SceneMainData::OurItemPos) {
        ShowPos(*SceneMainData::OurItemPos);
    }
}

// Places one marker on the minimap, then has MoveMap scroll the map to it. Normally the marker
// sits at its scaled x on the current floor's road height; during a floor change it climbs or
// descends along the nearest bridge instead.
void SceneMove::GetOutSkelPos(RectTransform* inTran, const ItemPosData& outPos) {
    if (inTran == nullptr) {
        return;
    }
    const std::int32_t f = SceneMainData::FloorIndex();
    if (f < 0 || static_cast<std::size_t>(f) >= SceneMainData::roadKey.size()) {
        Log::Error("SceneMove.GetOutSkelPos: no road height for floor " + farsail::Format(f));
        return;
    }
    const float road = SceneMainData::roadKey[static_cast<std::size_t>(f)].y;
    float a = outPos.currentPos.x * SceneMainData::SceneRatio;
    float c = road;
    if (isChangingWorld) {
        if (!SceneMainData::bridgeInRoad.contains(f)) {
            Log::Error("SceneMove.GetOutSkelPos: no bridges for floor " + farsail::Format(f));
            return;
        }
        // The x passed in is already multiplied by SceneRatio, so the bridge positions are
        // compared in map units.
        a = GetBridgeX(a, UpAndDown);
        const float oneFloorY = SceneMainData::oneFloorY;
        // One floor's map height corresponds to 22 units of y, plus half a floor. With beginY 0,
        // oneFloorY 40 and y 11 this gives 20 + 20 = 40.
        c = SceneMainData::beginY + (outPos.currentPos.y / 22) * oneFloorY + 0.5f * oneFloorY;
        // The floor index already names the destination during a turn, so road is the height being
        // approached. The marker stops there: going up, 40 against a road of 35 becomes 35; going
        // down, a value below the road is raised to it.
        if (UpAndDown ? c > road : c < road) {
            c = road;
        }
    }
    inTran->SetAnchoredPosition(Vec2{a, c});
    MoveMap(inTran);
}

// Returns the bridge x nearest to x on the current floor, from list 0 when going up and list 1
// when going down. Without bridges the result is 0, which a caller cannot tell from a bridge at 0.
// For x 20 and bridges 10 and 30 the result is 30.
float SceneMove::GetBridgeX(float x, bool up) const {
    auto floor = SceneMainData::bridgeInRoad.find(SceneMainData::FloorIndex());
    if (floor == SceneMainData::bridgeInRoad.end()) {
        return 0;
    }
    auto list = floor->second.find(up ? 0 : 1);
    if (list == floor->second.end() || list->second.empty()) {
        return 0;
    }
    float best = list->second.front();
    for (float v : list->second) {
        if (std::fabs(v - x) <= std::fabs(best - x)) {
            best = v;  // the later one on equal distance
        }
    }
    return best;
}

// Expects the marker two levels below the map node and the map directly under its mask. The map is
// first centred on the marker, then pushed back wherever the edge of its "content" child would
// come inside the mask.
void SceneMove::MoveMap(RectTransform* item) {
    Transform* markerParent = item != nullptr ? item->Owner()->GetTransform().Parent() : nullptr;
    Transform* mapT = markerParent != nullptr ? markerParent->Parent() : nullptr;
    RectTransform* map = RectTransform::Of(mapT);
    RectTransform* mask = map != nullptr ? map->ParentRect() : nullptr;
    if (map == nullptr || mask == nullptr) {
        return;
    }
    const Vec3 scale = mapT->LocalScale();
    const Vec2 at = item->AnchoredPosition();
    // Moving the map by the negated, scaled marker position brings the marker to the map's anchor
    // point: a marker at (100, 20) under scale 2 puts the map at (-200, -40).
    map->SetAnchoredPosition(Vec2{-at.x * scale.x, -at.y * scale.y});
    // The mask is measured on the first call that gets this far, and those values serve every
    // later call.
    if (!m_maskTaken) {
        m_maskTaken = true;
        maskconners = mask->GetWorldCorners();
        maskHeight = mask->GetRect().height;
        zeroWorlHeight = mask->Owner()->GetTransform().Position().y;
    }
    Transform* contentT = mapT->Find("content");
    RectTransform* content = RectTransform::Of(contentT);
    if (content == nullptr) {
        return;
    }
    // Read after the map was moved above, since the corrections below work on the shifted corners.
    // Corner 0 serves as the lower left and corner 2 as the upper right.
    const std::array<Vec3, 4> cc = content->GetWorldCorners();
    Vec3 pos = mapT->Position();
    // A left edge at 5 with the mask's left at 0 would show a gap of 5, so the map moves 5 to the
    // left. The right edge is handled the other way round.
    if (cc[0].x >= maskconners[0].x) {
        pos.x -= cc[0].x - maskconners[0].x;
    } else if (cc[2].x <= maskconners[2].x) {
        pos.x += maskconners[2].x - cc[2].x;
    }
    // The rect height is unscaled, hence the factor. Content no taller than the mask cannot cover
    // it, so the map is held at the mask's own y instead of following the marker vertically.
    if (content->GetRect().height * scale.y > maskHeight) {
        if (cc[0].y >= maskconners[0].y) {
            pos.y -= cc[0].y - maskconners[0].y;
        } else if (cc[2].y <= maskconners[2].y) {
            pos.y += maskconners[2].y - cc[2].y;
        }
    } else {
        pos.y = zeroWorlHeight;
    }
    mapT->SetPosition(pos);
}

void SceneMove::ShowPos(const ItemPosData& outPos) {
    farsail::engine::ui::Text* text = SceneMainData::posText.Get();
    if (text == nullptr) {
        return;
    }
    // The floor index counts from 0 and is shown from 1; the coordinates are printed without
    // decimals.
    text->SetText(StringTool::ChangeTextStr3("({0}层  {1},{2})", SceneMainData::FloorIndex() + 1,
                                             farsail::Format(outPos.currentPos.x, "F0"),
                                             farsail::Format(outPos.currentPos.y, "F0")));
}
