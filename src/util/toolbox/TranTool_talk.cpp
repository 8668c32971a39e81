// Talk bubbles of NPCs, the player and image bubbles over world-scene speakers.
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "resources/AssetLoadOld.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/TalkMsc.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Template;
using farsail::engine::Transform;
using farsail::engine::ui::RectTransform;

namespace {

// The three bubble prefabs are one per Show method; a path that gives no prefab is named in the
// log by CloneBubble.
constexpr const char* kNpcBubble = "Assets/Res/Prefab/HUD/talkmsc.prefab";
constexpr const char* kOurBubble = "Assets/Res/Prefab/HUD/ourtalkmsc.prefab";
constexpr const char* kImageBubble = "Assets/Res/Prefab/HUD/imagetalkmsc.prefab";
// ShowOurTalk has no speed or time parameter and passes these two values in their place.
constexpr float kOurSpeed = 0.04f;
constexpr float kOurStay = 1.0f;
constexpr int kFlowerTopPadding = 36;
constexpr int kOtherTopPadding = 52;

// The template's clone under `parent` with local scale one; null (logged) without a template.
SceneObject* CloneBubble(const char* path, Transform* parent) {
    // The callback fills this local by reference, so the clone is returned only if the loader
    // calls back before LoadTriggerPrefab returns.
    SceneObject* made = nullptr;
    AssetLoadOld::Instance().LoadTriggerPrefab(path, [&](Template* prefab) {
        if (prefab == nullptr) {
            Log::Error(std::string("找不到预制:") + path);
            return;
        }
        made = prefab->Instantiate(parent);
        made->GetTransform().SetLocalScale({1, 1, 1});
    });
    return made;
}

// Null when the layer reference no longer resolves; that null is then handed to CloneBubble as the
// parent.
Transform* TalkParent() {
    RectTransform* layer = UIManager::SceneTalkParent.Get();
    return layer != nullptr ? &layer->Owner()->GetTransform() : nullptr;
}

// Null means either that no child is called "text" or that the child has no Text component.
// Callers must test the result before using it directly, as ShowNpcTalk does for the font size.
farsail::engine::ui::Text* TextChild(SceneObject* bubble) {
    Transform* child = bubble->GetTransform().Find("text");
    return child != nullptr ? child->Owner().GetComponent<farsail::engine::ui::Text>() : nullptr;
}

}  // namespace

// isUI chooses between two placements. A UI bubble becomes a child of the speaker and pos is its
// anchored position; a scene bubble goes under the shared talk layer, and the TalkMsc follows the
// speaker with pos.
void TranTool::ShowNpcTalk(Transform* skel, const std::string& str, Vec2 pos, int32_t oneLineNum,
                           Action callback, bool /*isLevel*/, int32_t fontSize, float speed, float time,
                           bool isUI, bool ShowAllWithClick) {
    // A missing speaker is logged but does not stop the bubble. Clearing the pointer keeps one
    // that failed the test from reaching CloneBubble or Follow.
    if (IsMissing(skel)) {
        Log::Error("TranTool.ShowNpcTalk: the speaker is missing");
        skel = nullptr;
    }
    SceneObject* bubble = CloneBubble(kNpcBubble, isUI ? skel : TalkParent());
    if (bubble == nullptr) {
        // Without a bubble the method ends here and the callback is not run.
        return;
    }
    if (auto* canvas = bubble->GetComponent<farsail::engine::ui::Canvas>()) {
        // Scene bubbles get a lower sorting order than UI bubbles, -1 against 0.
        canvas->SetSortingOrder(isUI ? 0 : -1);
    }
    auto talk = std::make_shared<TalkMsc>();
    talk->go = bubble;
    if (isUI) {
        if (RectTransform* rt = RectTransform::Of(bubble)) {
            rt->SetAnchoredPosition(pos);
        }
    } else {
        talk->Follow(skel, pos);
    }
    farsail::engine::ui::Text* text = TextChild(bubble);
    if (text != nullptr) {
        text->SetFontSize(fontSize);
    }
    // Set before the text starts, so the manager already refers to this talk while
    // ShowTextResHaveBg runs. Without ShowAllWithClick the manager's current talk is left as it
    // was.
    if (ShowAllWithClick) {
        MainStoyrMgr::Instance().NowTalkMsc = talk;
    }
    talk->ShowTextResHaveBg(text, str, speed, oneLineNum, std::move(callback), time, ShowAllWithClick);
}

void TranTool::ShowOurTalk(Transform* skel, const std::string& str, Vec2 pos, int32_t oneLineNum,
                           Action callback) {
    SceneObject* bubble = CloneBubble(kOurBubble, TalkParent());
    if (bubble == nullptr) {
        return;
    }
    auto talk = std::make_shared<TalkMsc>();
    talk->go = bubble;
    // Unlike ShowNpcTalk, a missing speaker is replaced by null without a log line, and this talk
    // is not put into NowTalkMsc.
    talk->Follow(IsMissing(skel) ? nullptr : skel, pos);
    talk->ShowTextResHaveBg(TextChild(bubble), str, kOurSpeed, oneLineNum, std::move(callback), kOurStay,
                            false);
}

void TranTool::ShowImageTalk(Transform* skel, const std::string& str, Vec2 pos, const std::string& bgName,
                             float waittime, const std::string& /*iconName*/, const std::string& num,
                             Action callback) {
    // The bubble hangs directly under the speaker, so no TalkMsc is needed to follow it; pos is
    // relative to the bubble's anchor there.
    SceneObject* bubble = CloneBubble(kImageBubble, IsMissing(skel) ? nullptr : skel);
    if (bubble == nullptr) {
        return;
    }
    Transform* root = &bubble->GetTransform();
    if (RectTransform* rt = RectTransform::Of(bubble)) {
        rt->SetAnchoredPosition(pos);
    }
    SetImage(bubble->GetComponent<farsail::engine::ui::Image>(), "talkbg/" + bgName);
    // The background name decides the content: "beflower" fills both text and num, "beskin" fills
    // text alone, and another name leaves the prefab's texts untouched.
    const bool flower = bgName == "beflower";
    if (flower) {
        SetText(root, str, "text");
        SetText(root, num, "num");
    } else if (bgName == "beskin") {
        SetText(root, str, "text");
    }
    if (auto* layout = bubble->GetComponent<farsail::engine::ui::HorizontalLayoutGroup>()) {
        layout->padding.top = flower ? kFlowerTopPadding : kOtherTopPadding;
    }
    // Both children are switched on or off explicitly, so the state saved in the prefab does not
    // matter.
    SetActive(root, flower, "image");
    SetActive(root, flower, "num");
    // The wait holds a Ref, not the raw pointer, because the bubble can be destroyed before
    // waittime is over. In that case the callback is dropped too.
    Ref<SceneObject> shown(bubble);
    MonoTool::Instance().Wait(waittime, [shown, callback = std::move(callback)]() {
        SceneObject* live = shown.Get();
        if (live == nullptr) {
            return;
        }
        // The bubble is destroyed before the callback runs, so a callback that shows the next
        // bubble does not find this one still in place.
        farsail::engine::Engine::Get().DestroyImmediate(live);
        if (callback) {
            callback();
        }
    });
}
