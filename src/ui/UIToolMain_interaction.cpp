// UIToolMain: small behaviours many windows share (lock marks, the filter pop-up, the frame
// step and the fly-in, the cross-server list, one-time guide steps) and the look-ups of
// other players' and unions' records and of a hero's skill-book positions.
//
// Sections: [lock marks] [filter] [frame step and fly-in] [cross-server list]
// [one-time guide steps] [records] [skill books]
#include <algorithm>

#include "data/AllValueData.h"
#include "data/CacheData.h"
#include "data/ProtoCenter.h"
#include "data/generated/TreeData.gen.h"
#include "features/TaskData.h"
#include "features/guides/GuideManager.h"
#include "features/guides/UnLockMgr.h"
#include "features/world/CrossAreaAccessor.h"
#include "features/world/UnionData.h"
#include "platform/engine/Log.h"
#include "resources/EffectMgr.h"
#include "scene/SceneMainData.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "ui/UIToolMain.h"
#include "ui/UIToolMain_items.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

using farsail::Format;
using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;
using namespace uitoolmain;

namespace {

// Gives windows shared behaviours that outlast the call starting them: click handlers, frame
// steps, and callbacks after a guide or a data request. Since a scene object can vanish in the
// meantime, RefOf wraps it when the work is set up and Live turns it back into a transform, or
// null, when the work runs. Several steps pass through static slots of UIManager and
// SceneMainData, which hold one value each, so a later call replaces an earlier one. The look-ups
// for players and unions load first and answer by callback, while the skill-book methods compute
// their result directly from tables and player data.
Ref<SceneObject> RefOf(Transform* item) {
    return Ref<SceneObject>(item != nullptr ? &item->Owner() : nullptr);
}

Transform* Live(const Ref<SceneObject>& ref) {
    // An object already being destroyed counts as gone, so delayed code does not touch it in its
    // last frame.
    SceneObject* o = ref.Get();
    return o != nullptr && !o->Dying() ? &o->GetTransform() : nullptr;
}

TreeData::Root* Tree() {
    // Null without root data; delayed callbacks ask again instead of keeping the pointer.
    return AllValueData::Instance().rootData.get();
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Lock marks
// ---------------------------------------------------------------------------

bool UIToolMain::SetLockState(Transform* item, int32_t unlockId, bool /*isTrans*/, bool isUI,
                              std::function<void()> lockAction) {
    // A null mark reports "not locked", the same answer as for an open system.
    if (item == nullptr) {
        return false;
    }
    const bool locked = !UnLockMgr::IsUIOpenSystem(unlockId);
    // Must be read before the visibility changes below. A mark that was visible and is now
    // unlocked tells that the system has just opened, and that is when the unlock effect plays.
    const bool wasVisible = item->Owner().ActiveSelf();
    TranTool::SetActive(item, locked);
    TranTool::SetAllGrey(item, locked, "", true);

    Ref<SceneObject> mark = RefOf(item);
    // The button is the mark's parent, looked up only after two frames, so the mark may have gone
    // or lost its parent by then. The locked state is the one found at the time of the call.
    MonoTool::Instance().WaitTwoFrame([mark, locked] {
        Transform* live = Live(mark);
        Transform* button = live != nullptr ? live->Parent() : nullptr;
        if (button == nullptr) {
            return;
        }
        if (auto* listener = button->Owner().GetComponent<EventTriggerListener>()) {
            // While locked, the button's own listener is off and the handler set further down
            // takes the click. Unlocking turns the listener on again.
            listener->SetEnabled(!locked);
        }
    });

    if (wasVisible && !locked && UIManager::OpenUIName == "UIMain") {
        if (SceneObject* effects = SceneMainData::LockEffect.Get()) {
            EffectMgr::PlayerEffectOnce(&effects->GetTransform(), "ef_ui_unlock", item->Position());
        }
    }

    if (locked) {
        EventTriggerListener::Action onClick = [unlockId, lockAction = std::move(lockAction)](SceneObject*) {
            Log::Info("unLock");
            StringTool::LockDesc(unlockId, false);
            if (lockAction) {
                lockAction();
            }
        };
        // A UI mark takes the click itself. Otherwise the click area is a child named "click" of
        // the mark's third ancestor, and the chain stops at the first missing parent.
        if (isUI) {
            EventTriggerListener::Get(item)->onClick = std::move(onClick);
        } else {
            Transform* p1 = item->Parent();
            Transform* p2 = p1 != nullptr ? p1->Parent() : nullptr;
            Transform* p3 = p2 != nullptr ? p2->Parent() : nullptr;
            Transform* click = p3 != nullptr ? p3->Find("click") : nullptr;
            if (click != nullptr) {
                EventTriggerListener::Get3D(&click->Owner())->onClick = std::move(onClick);
            } else {
                Log::Error("SetLockState: no \"click\" for the lock mark " + item->Owner().Name());
            }
        }
    }
    return locked;
}

// ---------------------------------------------------------------------------
// [SECTION] Filter
// ---------------------------------------------------------------------------

void UIToolMain::OpenNewFilter(Transform* item, const std::vector<int32_t>& filter, int32_t constraintCount,
                               const farsail::OrderedMap<std::string, std::string>& _inDatas,
                               FilterAction fliteLst, int32_t dirState) {
    // The filter settings are kept in static fields, so opening another filter replaces those of
    // the one before.
    UIManager::FliterTipUseDatas = _inDatas;
    UIManager::FilterInit();
    UIManager::flitLst = filter;
    Ref<SceneObject> anchor = RefOf(item);
    UIManager::OpenTip(
        "UIFilterPanelTip", Format(constraintCount) + "_" + Format(dirState), [](const std::string&) {},
        [anchor, fliteLst = std::move(fliteLst)](SceneObject*) {
            // The caller's action is handed over only when the panel has registered its hook;
            // without one it is dropped.
            if (SceneMainData::UIFilterPanelTipAction) {
                SceneMainData::UIFilterPanelTipAction(fliteLst, anchor);
            }
        });
}

bool UIToolMain::Filter(int32_t curEnum, int32_t filterEnum) {
    // -2 stands for "no filter" and accepts every value.
    return filterEnum == -2 || filterEnum == curEnum;
}

// ---------------------------------------------------------------------------
// [SECTION] Frame step and fly-in
// ---------------------------------------------------------------------------

void UIToolMain::FrameMove(FrameStep callback) {
    MonoTool::Instance().WaitEndFrame([callback = std::move(callback)] {
        if (callback) {
            // Nothing repeats by itself: the step goes on only if the callback calls the function
            // it is given, and each such call waits for the end of a frame again. That function
            // holds a copy taken before the callback runs, so values changed inside the callback's
            // own captures do not reach the next step.
            callback([callback] { FrameMove(callback); });
        }
    });
}

void UIToolMain::ShowItemMove(Transform* item, Vec3 beginPos, Vec3 endPos, float speed,
                              std::function<void()> callback) {
    if (item == nullptr) {
        return;
    }
    // The direction is fixed once at the start and also serves to detect the passing of the end
    // point.
    const Vec3 forward = (endPos - beginPos).Normalized();
    item->SetLocalPosition(beginPos);
    Ref<SceneObject> moving = RefOf(item);
    // The progress lives in the object's local position, which each step reads back, so nothing
    // else has to be carried between frames.
    FrameMove([moving, forward, endPos, speed, callback = std::move(callback)](std::function<void()> next) {
        Transform* live = Live(moving);
        // If the object goes away during the flight, the chain ends and the callback is not
        // called.
        if (live == nullptr) {
            return;
        }
        // The speed is a distance per frame, not per second. It must be positive, as otherwise the
        // object never passes the end and the steps go on.
        live->SetLocalPosition(live->LocalPosition() + forward * speed);
        // Activated on each step, so an item that starts hidden appears with its first move.
        live->Owner().SetActive(true);
        const Vec3 toEnd = (endPos - live->LocalPosition()).Normalized();
        // The end has been passed once the way back to it points against the travel direction.
        // From x 0 to 10 at speed 4 the steps are 4, 8 and 12; at 12 the direction flips, the
        // position is set to exactly 10 and the callback runs. Comparing squared length with a
        // tiny bound allows for rounding.
        if ((toEnd - (-forward)).SqrMagnitude() < 1e-10f) {
            live->SetLocalPosition(endPos);
            if (callback) {
                callback();
            }
            return;
        }
        next();
    });
}

// ---------------------------------------------------------------------------
// [SECTION] Cross-server list
// ---------------------------------------------------------------------------

void UIToolMain::SetCrossLst(Transform* item, const std::string& CrossAreaIds) {
    if (item == nullptr) {
        return;
    }
    TranTool::SetActive(item, !CrossAreaIds.empty());
    // With no areas the control is hidden, and the click and close handlers set earlier stay as
    // they are.
    if (CrossAreaIds.empty()) {
        return;
    }
    Ref<SceneObject> owner = RefOf(item);
    Ref<SceneObject> list = RefOf(item->Find("lst"));
    if (Transform* button = item->Find("crosslst")) {
        // The server names are gathered at click time, so each click shows the current list.
        EventTriggerListener::Get(button)->onClick = [list, CrossAreaIds](SceneObject*) {
            Transform* lst = Live(list);
            if (lst == nullptr) {
                return;
            }
            std::string joined;
            for (int32_t id : CrossAreaAccessor::Instance().GetServerIds(CrossAreaIds)) {
                // Each name is followed by a separator, which leaves one too many at the end; the
                // cut after the loop is there for it.
                joined += StringTool::ChangeTextStr1("{0}区", id) + "、";
            }
            joined = StringTool::CutLast(joined, 1);
            TranTool::SetText(lst, StringTool::ChangeTextStr1("本次活动参与竞争区服:\n{0}", joined), "text");
            // The same button opens and closes the list.
            lst->Owner().SetActive(!lst->Owner().ActiveSelf());
        };
    }
    // A click on an empty area closes the list. There is one slot for this, so the control set up
    // last owns it, and the handler does nothing once that control has gone.
    SceneMainData::EmptyClose = [owner, list](Ref<SceneObject>) {
        if (Live(owner) != nullptr) {
            TranTool::SetActive(Live(list), false);
        }
    };
}

// ---------------------------------------------------------------------------
// [SECTION] One-time guide steps
// ---------------------------------------------------------------------------

bool UIToolMain::Guide(const std::string& CsvFile, int32_t onceId, int32_t index,
                       std::function<void()> callback, Transform* item, bool needGuide) {
    SceneObject* target = item != nullptr ? &item->Owner() : nullptr;
    // Id 0 means the step is not recorded: the answer is true each time, and the guide starts
    // whenever needGuide is set.
    if (onceId == 0) {
        if (needGuide) {
            GuideManager::Instance().Init(
                CsvFile, index,
                [callback = std::move(callback)] {
                    if (callback) {
                        callback();
                    }
                },
                target);
        }
        return true;
    }
    // The stored action is read under a key such as "25_7" for id 7. A value other than 0 means
    // the step was done, and only this case returns false.
    if (TaskData::Instance().GetAssertValue("25_" + Format(onceId), nullptr) != 0) {
        return false;
    }
    // Without needGuide the call is a mere question: it reports that the step is still due and
    // neither marks it nor starts anything.
    if (!needGuide) {
        return true;
    }
    if (TreeData::Root* root = Tree()) {
        auto achieve = root->Our()->Achieve();
        // The step is marked in the local role data before the guide starts, while the server is
        // told only after the guide calls back. A failed mark is logged and the guide still runs.
        farsail::Result<std::string> marked = TextTool::StringSetOne(achieve->RoleAction(), onceId, 1);
        if (marked) {
            achieve->RoleAction(marked.value());
        } else {
            Log::Error("Guide: one-time action " + Format(onceId) + " not marked: " + marked.error());
        }
    }
    GuideManager::Instance().Init(
        CsvFile, index,
        [onceId, callback = std::move(callback)] {
            // The root is fetched again because it may have been replaced or dropped while the
            // guide was open.
            if (TreeData::Root* now = Tree()) {
                now->Our()->Temp()->StrId(Format(onceId));
            }
            // The caller's callback waits for this request to report back, unlike the case of id
            // 0, where it runs straight from the guide.
            ProtoCenter::Game_ChangeAction([callback] {
                if (callback) {
                    callback();
                }
            });
        },
        target);
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Records
// ---------------------------------------------------------------------------

void UIToolMain::GetUserInfo(const std::string& userId,
                             std::function<void(std::shared_ptr<TreeData::RoleInfoListone>)> callback) {
    // The id may carry a suffix after a bar. The whole text goes into the request, but the cache
    // is asked for the part in front: "1001|3" is looked up as "1001".
    CacheData::Instance().InitUsers({userId}, [userId, callback = std::move(callback)] {
        if (!callback) {
            return;
        }
        const size_t bar = userId.find('|');
        callback(CacheData::Instance().GetUser(bar == std::string::npos ? userId : userId.substr(0, bar)));
    });
}

void UIToolMain::GetUnion(const std::string& unionId,
                          std::function<void(std::shared_ptr<TreeData::Unionsone>)> callback) {
    UnionData::Instance().InitUnions(0, {unionId}, [unionId, callback = std::move(callback)] {
        // Read only after the loading has called back, so the record comes from the refreshed
        // data.
        std::shared_ptr<TreeData::Unionsone> record = UnionData::Instance().GetUnion(unionId);
        if (callback) {
            callback(record);
        }
    });
}

void UIToolMain::GetUnionName(const std::string& unionId, UnionNameCallback callback) {
    // Built on GetUnion, so the name arrives through the callback and not as a return value.
    GetUnion(unionId, [callback = std::move(callback)](std::shared_ptr<TreeData::Unionsone> record) {
        if (callback) {
            callback(record->Name());
        }
    });
}

// ---------------------------------------------------------------------------
// [SECTION] Skill books
// ---------------------------------------------------------------------------

farsail::OrderedMap<int32_t, bool> UIToolMain::ShowPosUnLock(
    int32_t heroId, std::shared_ptr<TreeData::HaveHeroDicone> heroData, bool isCheck, int64_t nowPieceNum) {
    // Maps each position key to whether it is open. The map is empty when the hero is not owned,
    // or when its row or the position table is missing.
    farsail::OrderedMap<int32_t, bool> open;
    if (!heroData) {
        TreeData::Root* root = Tree();
        heroData = root != nullptr ? root->Our()->Hero()->HaveHeroDic()->Find(Format(heroId)) : nullptr;
        if (!heroData) {
            return open;
        }
    }
    std::shared_ptr<Table::hero> hero = RowOf(Tables().heroTable(), heroId);
    if (!hero) {
        return open;
    }
    // A piece count of 0 means "not given" and is replaced by the number the player holds.
    const int64_t pieces = nowPieceNum != 0 ? nowPieceNum : TextTool::GetItemNum(hero->Piece);
    auto positions = Tables().skillbook_systemTable();
    if (!positions) {
        return open;
    }
    // Limits the result to the first SkillBookNum rows in table order: with 3, the loop handles
    // three rows and stops at the fourth. A count of 0 gives an empty map.
    int32_t left = hero->SkillBookNum;
    for (const auto& [key, row] : *positions) {
        if (left-- <= 0) {
            break;
        }
        int32_t star = row->Star;
        int32_t piece = row->piece;
        // The needed stars and pieces depend on the hero's class. Special is tested first and so
        // wins over quality. Quality 4 changes just the pieces and keeps the common star value,
        // while 5 changes both.
        if (hero->Special == 1) {
            star = row->urstar;
            piece = row->urpiece;
        } else if (hero->hero_quality == 4) {
            piece = row->srpiece;
        } else if (hero->hero_quality == 5) {
            star = row->ssrstar;
            piece = row->ssrpiece;
        }
        bool isOpen = false;
        // Positions that cost no pieces open by stars alone; the others need a recorded opening.
        if (piece == 0) {
            isOpen = heroData->Star() >= star;
        } else {
            // With isCheck, a position that could be opened now counts as open too. If it needs 5
            // stars and 20 pieces, a hero with 5 stars and 25 pieces gets true with isCheck, and
            // without it false until the opening is recorded.
            const auto& opened = *heroData->SkillbooksPos();
            isOpen = std::any_of(opened.begin(), opened.end(),
                                 [k = key](const auto& p) { return p && p->Key() == k; }) ||
                     (isCheck && heroData->Star() >= star && pieces >= piece);
        }
        open.insert_or_assign(key, isOpen);
    }
    return open;
}

std::vector<int32_t> UIToolMain::GetShowBooks(int32_t HeroId,
                                              const farsail::TreeMap<TreeData::Skillbooksone>& Skillbooks) {
    std::vector<int32_t> shown;
    auto books = Tables().skillbooksTable();
    if (!books) {
        return shown;
    }
    // Collects the types of the books already equipped, since a hero is offered no second book of
    // the same type. Entries without a table row add nothing.
    std::vector<int32_t> equippedTypes;
    for (const auto& [key, entry] : Skillbooks) {
        if (entry) {
            if (auto book = RowOf(books, entry->SerId())) {
                equippedTypes.push_back(book->Type);
            }
        }
    }
    std::shared_ptr<Table::hero> hero = RowOf(Tables().heroTable(), HeroId);
    const std::string profession = hero ? Format(hero->profession) : std::string();
    for (const auto& [id, row] : *books) {
        // A book is listed if the player holds one, its type is not equipped and its professions
        // include the hero's. The test for the hero is needed because an empty profession text
        // would be found in every string, so a missing hero row would match all books.
        if (TextTool::GetItemNum(id) > 0 &&
            std::find(equippedTypes.begin(), equippedTypes.end(), row->Type) == equippedTypes.end() && hero &&
            row->profession_type.find(profession) != std::string::npos) {
            shown.push_back(id);
        }
    }
    return shown;
}
