// Dialogs, short-cut pop-ups, the waiting indicator and the notices of the window manager.
//
// The pop-ups opened here ("UIWarnTip", "UIUseItemHaveSetNumTip", "UIInputTip",
// "UISelectTip", "UIAwardNorTip", "UIScreenShoot") are ordinary pop-ups of OpenTip whose
// logic belongs to the script assembly; only their parameter texts and the reading of
// their close results are fixed here. The notices live on the canvas children
// "CanvasWarn/gift" and "CanvasWarn/allnotice".
#include <algorithm>
#include <exception>

#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/world/ExploreData.h"
#include "net/CheckNetWorkLog.h"
#include "platform/base/Concat.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "ui/widgets/HorseLampCity.h"
#include "util/GameTools.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;

namespace {
// While OpenUIName equals this name, OpenWarnTip refuses to open a warning.
constexpr const char* kQuickGameWindow = "UIActiveEyeQuickGame";
constexpr const char* kWarnTip = "UIWarnTip";
constexpr const char* kUseItemTip = "UIUseItemHaveSetNumTip";
constexpr int32_t kStaminaItem = 300064;
// The range up to kLastLogItem includes both ends. ShowAddById opens the log only for ids from
// 300076 to 300090.
constexpr int32_t kFirstLogItem = 300076;
constexpr int32_t kLastLogItem = 300090;

// OpenTip lists a name before the pop-up's object is made at the end of the frame, so true means
// requested and not yet closed, not necessarily visible.
bool IsOpen(const std::string& name) {
    const auto& names = UIManager::OpenTipNames;
    return std::find(names.begin(), names.end(), name) != names.end();
}

UIManager::Transform* CanvasChild(const char* path) {
    UIManager::GameObject* root = UIManager::Root.Get();
    return root != nullptr ? root->GetTransform().Find(path) : nullptr;
}

// Gives a borrowed pointer into the data tree, or null while the root or its Our node is missing.
// Callers test it and fetch it again inside callbacks instead of keeping it across a wait.
TreeData::Temp* Temp() {
    const auto& root = AllValueData::Instance().rootData;
    return root && root->Our() ? root->Our()->Temp().get() : nullptr;
}

// The skin id of a skin gift: PropId without its last 5 characters (whole when shorter).
std::string SkinName(const std::string& propId) {
    // With PropId "1200100001" the cut leaves "12001", and 12001 is then the key looked up in
    // AllSkinName.
    const std::string idText = StringTool::CutLast(propId, 5);
    farsail::ParseResult<int32_t> id = farsail::ParseInt32(idText);
    if (!id) {
        Log::Error("ShowGift: skin gift PropId is no skin id: " + propId);
        // The empty name does not stop the notice: ShowGift still shows it, with nothing between
        // the square brackets.
        return {};
    }
    const auto& names = TableMgr::Instance().AllSkinName;
    if (names) {
        if (auto found = names->find(*id); found != names->end()) {
            return found->second;
        }
    }
    Log::Error("ShowGift: no skin name for " + farsail::Format(*id));
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Waiting indicator
// ---------------------------------------------------------------------------

void UIManager::Wait(bool bWait, const std::string& messageName, int32_t Milliseconds) {
    // The call is recorded before the indicator is looked up, so waitCalls also holds calls made
    // while no indicator exists. The IsCallingServer flag is likewise cleared in every case,
    // whether a wait starts or ends.
    waitCalls.push_back({bWait, messageName, Milliseconds});
    EventTriggerListener::IsCallingServer = false;
    GameObject* indicator = wait.Get();
    if (indicator == nullptr) {
        return;
    }
    indicator->SetActive(bWait);
    // Only the end of a named wait that took longer than the threshold is recorded. A wait of
    // exactly ShowWaitMilliSeconds is not.
    if (!bWait && !messageName.empty() && Milliseconds > GameTools::ShowWaitMilliSeconds) {
        try {
            CheckNetWorkLog::Instance().SetData(messageName, Milliseconds);
        } catch (const std::exception&) {
            // A failed record only loses this slow request from the report.
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Dialogs
// ---------------------------------------------------------------------------

bool UIManager::OpenWarnTip(const std::string& param, CloseCallback callback, ObjectAction over,
                            Action fadeoutcallback) {
    // A refused warning drops all three callbacks without running them, so a caller that depends
    // on an answer has to look at the returned false. The last test keeps a second warning from
    // replacing the first.
    if (OpenUIName == kQuickGameWindow || Root.Get() == nullptr || EventTriggerListener::IsUIChanging ||
        IsOpen(kWarnTip)) {
        return false;
    }
    // A true result means that the request was accepted. The object follows at the end of the
    // frame and can still be dropped there, for example when a scene change is under way.
    OpenTip(kWarnTip, param, std::move(callback), std::move(over), std::move(fadeoutcallback));
    // OpenTip takes the pop-up's name into the open list exactly when it goes ahead.
    return IsOpen(kWarnTip);
}

bool UIManager::ShowSureWarn(const std::string& msc, CloseCallback callback) {
    Log::Error(msc);
    return OpenWarnTip("false_" + msc, std::move(callback), {}, {});
}

// The parts are joined with underscores behind the leading flag: "Bag full" with the buttons "Yes"
// and "No" becomes "false_Bag full_Yes_No". Unlike ShowWarn, both ShowSureWarn forms also write
// the message to the error log, even when the pop-up is then refused.
bool UIManager::ShowSureWarn(const std::string& msc, const std::string& leftBtnName,
                             const std::string& rightBtnName, CloseCallback callback, ObjectAction over,
                             Action fadeoutcallback) {
    Log::Error(msc);
    return OpenWarnTip("false_" + msc + "_" + leftBtnName + "_" + rightBtnName, std::move(callback),
                       std::move(over), std::move(fadeoutcallback));
}

bool UIManager::ShowWarn(const std::string& msc, CloseCallback callback) {
    return OpenWarnTip("true_" + msc, std::move(callback), {}, {});
}

bool UIManager::ShowWarn(const std::string& msc, const std::string& leftBtnName,
                         const std::string& rightBtnName, CloseCallback callback, ObjectAction over,
                         Action fadeoutcallback) {
    return OpenWarnTip("true_" + msc + "_" + leftBtnName + "_" + rightBtnName, std::move(callback),
                       std::move(over), std::move(fadeoutcallback));
}

// Only the close result "1" counts as yes; any other text, the empty one included, reaches the
// callback as false. If the warning is refused, the callback does not run at all and the method
// returns false.
bool UIManager::ShowWarnBool(const std::string& msc, std::function<void(bool)> callback) {
    return ShowWarn(msc, [callback = std::move(callback)](const std::string& result) {
        if (callback) {
            callback(result == "1");
        }
    });
}

// ---------------------------------------------------------------------------
// [SECTION] Short-cut pop-ups
// ---------------------------------------------------------------------------

void UIManager::GetInputStr(CloseCallback callback) {
    OpenTip("UIInputTip", "", std::move(callback));
}

void UIManager::CheckAward(CloseCallback callback) {
    // Without awards nothing opens and the callback is dropped. With awards, the skin chain in
    // OpenTip may put a skin pop-up in place of the award list.
    TreeData::Temp* temp = Temp();
    if (temp == nullptr || !temp->Awards() || temp->Awards()->empty()) {
        return;
    }
    OpenTip("UIAwardNorTip", "", std::move(callback));
}

void UIManager::ShowScreenShoot() {
    OpenTip("UIScreenShoot", "");
}

void UIManager::OpenFilter(const farsail::OrderedMap<std::string, std::string>& _inDatas,
                           FilterCallback fliteLst) {
    // The entries are handed over through this static member, since the parameter text is empty.
    // It must be filled before OpenTip, and it keeps its content after the pop-up closes.
    FliterTipUseDatas = _inDatas;
    OpenTip("UISelectTip", "", [fliteLst = std::move(fliteLst)](const std::string& result) {
        if (fliteLst) {
            // flitLst is read when the pop-up closes, not when it opens. Any result other than "1"
            // gives an empty list, which the receiver cannot tell from a confirmed choice of
            // nothing.
            fliteLst(result == "1" ? flitLst : std::vector<int32_t>{});
        }
    });
}

// OpenFilter does not reset flitLst, so an earlier choice stays in it until this is called.
void UIManager::FilterInit() {
    flitLst = {};
}

void UIManager::UseItem(int32_t propid, const std::string& param, std::function<void(int32_t id)> after) {
    OpenTip(kUseItemTip, param, [propid, after = std::move(after)](const std::string& result) {
        // The close result carries the chosen count as text: "0" ends quietly, while "5" goes on
        // to use five. Text that does not parse is logged and sends no request, and `after` does
        // not run.
        if (result == "0") {
            return;
        }
        farsail::ParseResult<int32_t> num = farsail::ParseInt32(result);
        TreeData::Temp* temp = Temp();
        if (!num || temp == nullptr) {
            Log::Error(
                farsail::Concat(kUseItemTip, ": no count to use of ", farsail::Format(propid), ": ", result));
            return;
        }
        // The request call below is given only the item id, so the count and the use type must
        // already be in the shared Temp node when it is made.
        temp->Num(*num);
        temp->BagUseType(3);
        ProtoCenter::Game_BagUse([propid, after] { after(propid); }, {propid});
    });
}

void UIManager::ShowAddPs(Action callback) {
    UseItem(kStaminaItem, farsail::Format(kStaminaItem) + "#" + StringTool::ChangeTextStr("体力补充#1"),
            [callback = std::move(callback)](int32_t) {
                if (callback) {
                    callback();
                }
            });
}

void UIManager::ShowAddById(int32_t propid, const std::string& title, Action callback) {
    // Id, title and a closing 1 are separated by '#': item 300080 with the title "Log" gives
    // "300080#Log#1".
    UseItem(propid, farsail::Format(propid) + "#" + title + "#1",
            [callback = std::move(callback)](int32_t id) {
                // The id test runs after the item was used. For an id outside the range, such as
                // 300075, the use stands but neither the log nor `callback` follows.
                if (id < kFirstLogItem || id > kLastLogItem) {
                    return;
                }
                ExploreData::Instance().OpenLog([callback] {
                    if (callback) {
                        callback();
                    }
                });
            });
}

void UIManager::OpenServerOutTimeTip(const std::string& /*param*/, CloseCallback /*callback*/) {}

// ---------------------------------------------------------------------------
// [SECTION] Notices
// ---------------------------------------------------------------------------

void UIManager::ShowGift(int32_t index, const TreeData::GiveTemp& data,
                         std::function<void(Transform*)> callback) {
    Transform* notice = CanvasChild("CanvasWarn/gift");
    if (notice == nullptr) {
        Log::Error("ShowGift: no CanvasWarn/gift");
        return;
    }
    TranTool::SetActive(notice, true, "mask");
    // Names and messages of other players must not carry mark-up into the labels.
    const std::string initiator = farsail::StripRichTextTags(data.Initiator());
    switch (index) {
        case 2:
            TranTool::SetActive(notice, true, "beskin");
            TranTool::SetText(
                notice,
                initiator + StringTool::ChangeTextStr1("  向您赠送了时装  [{0}]  请前往邮箱领取",
                                                       SkinName(data.PropId())),
                "beskin/top/image/desc");
            break;
        case 1:
            TranTool::SetActive(notice, true, "bebless");
            TranTool::SetText(notice, initiator + StringTool::ChangeTextStr("  对您说"), "bebless/obj/name");
            TranTool::SetText(notice, farsail::StripRichTextTags(data.Attach()), "bebless/obj/desc");
            break;
        // The braces are required: without them the jump to `default` would cross the initialised
        // locals of this case, which C++ does not allow.
        case 0: {
            TranTool::SetActive(notice, true, "beflower");
            const std::string& propId = data.PropId();
            // The count is everything after the first underscore: "2001_99" gives "99" and the
            // label "x99". Without an underscore the count is empty and the label is just "x".
            const size_t cut = propId.find('_');
            const std::string count =
                farsail::StripRichTextTags(cut == std::string::npos ? std::string() : propId.substr(cut + 1));
            TranTool::SetText(notice, "x" + count, "beflower/top/num");
            TranTool::SetText(notice, StringTool::ChangeTextStr2("{0}向您赠送了鲜花x{1}", initiator, count),
                              "beflower/top/desc");
            break;
        }
        default:
            return;
    }
    if (callback) {
        // Runs after the texts are set, so the receiver can work on the finished notice. Kinds
        // without a case return earlier and never get here.
        callback(notice);
    }
}

void UIManager::ShowAllPeople() {
    Transform* bar = CanvasChild("CanvasWarn/allnotice");
    // An empty queue hides the bar. This is also where the chain of calls from the marquee
    // callback below comes to its end.
    if (descs.empty()) {
        TranTool::SetActive(bar, false);
        return;
    }
    // One text scrolls at a time. A text added meanwhile waits in descs and gets its turn from the
    // callback of the running one.
    if (IsScrollPlay) {
        return;
    }
    if (bar == nullptr) {
        Log::Error("ShowAllPeople: no CanvasWarn/allnotice");
        return;
    }
    auto* lamp = bar->Owner().GetComponentInChildren<HorseLampCity>(true);
    if (lamp == nullptr) {
        Log::Error("ShowAllPeople: the bar has no marquee");
        return;
    }
    // Set only once the bar and the marquee are found. Set earlier, a failed lookup would leave
    // the flag on and block every later call.
    IsScrollPlay = true;
    TranTool::SetActive(bar, true);
    // The text stays at the front of descs while it scrolls and is removed only afterwards, so new
    // texts must be added at the back. With two texts queued, the first plays and is erased, the
    // second then plays as descs[0], and the third call finds the queue empty.
    lamp->Init(descs[0], 0);
    lamp->callback = [] {
        // Must be cleared before the call below, which would otherwise return at its own
        // IsScrollPlay test. The check for an empty queue covers descs being cleared during the
        // scroll.
        IsScrollPlay = false;
        if (!descs.empty()) {
            descs.erase(descs.begin());
        }
        ShowAllPeople();
    };
}

bool UIManager::ShowAllNotice() {
    // Only answers whether notices may be shown and changes nothing. The three pop-ups count from
    // the moment they are requested, because the test goes by listed names.
    return !SceneMainData::IsInMiddleScene() && !IsOpen("UIGetNewHeroTip") && !IsOpen("UIGetNewMgHeroTip") &&
           !IsOpen("UIPubDrawTip");
}
