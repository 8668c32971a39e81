// Marquees, waiting dots and the lighting of children.
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "util/MonoTool.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Text;

namespace {

// Counted in UTF-16 units by ShowOneHorseUpLamp: 30 units keep the normal height, 31 double it.
constexpr int32_t kUpLampDoubleAt = 31;  // characters from which the vertical box doubles

bool TextGone(const Ref<Text>& text) {
    return !text;
}

// Stricter than TextGone: the horizontal marquee also stops when its text is hidden in the
// hierarchy, while the other routines here go on as long as the text exists.
bool TextGoneOrHidden(const Ref<Text>& text) {
    return !text || !text->Owner()->ActiveInHierarchy();
}

RectTransform* RectOf(const Ref<Text>& text) {
    return RectTransform::Of(text->Owner());
}

// Width and height from the local corners (corner 2 minus corner 0).
TranTool::Vec2 CornerSize(RectTransform* rt) {
    if (rt == nullptr) {
        return {0, 0};
    }
    auto corners = rt->GetLocalCorners();
    return {corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

void SetBarShown(const Ref<Text>& text, bool shown) {
    // The bar is the text's direct parent, so showing or hiding it takes the text along. A text
    // without a parent is left as it is.
    farsail::engine::Transform* bar = text->GetTransform().Parent();
    if (bar != nullptr) {
        bar->Owner().SetActive(shown);
    }
}

void SetHome(const Ref<Text>& text, TranTool::Vec2 home) {
    if (RectTransform* rt = RectOf(text)) {
        rt->SetAnchoredPosition(home);
    }
}

// Moves the text left by speed; true once its anchored x is below endX.
bool StepLeft(const Ref<Text>& text, float speed, float endX) {
    RectTransform* rect = RectOf(text);
    TranTool::Vec2 p = rect->AnchoredPosition();
    // The move comes first and the test after it, so the last step is still drawn. With speed 2,
    // start 300 and endX -400, step 350 lands exactly on -400 and returns false; step 351 returns
    // true.
    p.x -= speed;
    rect->SetAnchoredPosition(p);
    return p.x < endX;
}

}  // namespace

// One message scrolls at a time. isHorseLamping marks that one is running, and later messages wait
// in horsesLampLst. HorseUpLamp uses the same flag and the same queue, so a message queued by
// either is played by whichever marquee is running at that time.
void TranTool::HorseLamp(Text* text, const std::string& str, float speed, bool isLoop, Action callback) {
    if (isHorseLamping) {
        // The entry keeps no text pointer: a queued message is shown on the text of the marquee
        // that takes it out, not on the one passed here.
        horsesLampLst.Add({str, speed, isLoop, std::move(callback)});
        return;
    }
    ShowOneHorseLamp(text, str, speed, isLoop, std::move(callback));
}

void TranTool::ShowOneHorseLamp(Text* textIn, const std::string& str, float speed, bool isLoop,
                                Action callback) {
    Ref<Text> text(textIn);
    if (!text) {
        Log::Error("TranTool.ShowOneHorseLamp: the text is missing");
        return;
    }
    // Set before the wait, so a HorseLamp call made in the same frame is queued and doesn't start
    // a second scroll on top of this one.
    isHorseLamping = true;
    text->SetText(str);
    MonoTool::Instance().WaitEndFrame([text, str, speed, isLoop, callback] {
        // The bar may be hidden here (a looping message between two passes); the scroll's
        // steps check that the text is shown.
        if (TextGone(text)) {
            // Without the text nobody would take the queued messages out, so they are dropped
            // along with the flag. Leaving the flag set would make every later HorseLamp call
            // queue forever.
            isHorseLamping = false;
            horsesLampLst.Clear();
            return;
        }
        RectTransform* rt = RectOf(text);
        if (rt == nullptr) {
            Log::Error("TranTool.ShowOneHorseLamp: the text has no rectangle");
            isHorseLamping = false;
            return;
        }
        // Measured after the wait rather than straight after SetText, since the width has to
        // belong to the new string. A width of 400 gives endX -400: the text has then moved its
        // full width to the left of the anchor.
        const float endX = -CornerSize(rt).x;
        const Vec2 home = rt->AnchoredPosition();
        SetBarShown(text, true);
        // The routine is called again for as long as it returns false and ends on true. endX and
        // home are fixed when the scroll begins and don't follow later layout changes.
        GameMono::Instance().StartRoutine([text, str, speed, isLoop, callback, endX, home] {
            if (TextGoneOrHidden(text)) {
                isHorseLamping = false;
                horsesLampLst.Clear();
                return true;
            }
            if (!StepLeft(text, speed, endX)) {
                return false;
            }
            // A waiting message goes before a repeat: a looping message ends here and its callback
            // runs. While the queue is empty a looping message starts over and its callback isn't
            // called.
            if (!horsesLampLst.isEmpty()) {
                // The next message with its own settings; this one has ended.
                HorseLampEntry next = horsesLampLst.Out();
                // The position must be restored before the next message starts, because that one
                // reads its own home from the text; otherwise it would begin at the far left end.
                SetHome(text, home);
                // Starting the next message before running the callback keeps isHorseLamping true,
                // so a HorseLamp call made inside the callback joins the queue.
                ShowOneHorseLamp(text.Get(), next.str, next.speed, next.isLoop, std::move(next.callback));
                if (callback) {
                    callback();
                }
                return true;
            }
            // The flag is cleared before the callback, so a callback that calls HorseLamp starts
            // its message at once and doesn't queue it.
            isHorseLamping = false;
            SetBarShown(text, false);
            SetHome(text, home);
            if (isLoop) {
                ShowOneHorseLamp(text.Get(), str, speed, isLoop, callback);
            } else if (callback) {
                callback();
            }
            return true;
        });
    });
}

void TranTool::HorseLampCity(Text* text, const std::string& str, float speed, bool isLoop, Action callback) {
    if (!Ref<Text>(text)) {
        Log::Error("TranTool.HorseLampCity: the text is missing");
        return;
    }
    // There is no queue here: a new string replaces the shown one at once, even in mid-scroll. The
    // running pass keeps its own speed, loop setting, callback and end point, and those of the new
    // call are not used.
    text->SetText(str);
    if (!isHorseLamping1) {
        ShowOneHorseLampCity(text, speed, isLoop, std::move(callback));
    }
}

void TranTool::ShowOneHorseLampCity(Text* textIn, float speed, bool isLoop, Action callback) {
    Ref<Text> text(textIn);
    if (!text) {
        Log::Error("TranTool.ShowOneHorseLampCity: the text is missing");
        return;
    }
    isHorseLamping1 = true;
    MonoTool::Instance().WaitEndFrame([text, speed, isLoop, callback] {
        if (TextGone(text) || RectOf(text) == nullptr) {
            isHorseLamping1 = false;
            return;
        }
        RectTransform* rt = RectOf(text);
        const float endX = -CornerSize(rt).x;
        const Vec2 home = rt->AnchoredPosition();
        SetBarShown(text, true);
        GameMono::Instance().StartRoutine([text, speed, isLoop, callback, endX, home] {
            if (TextGone(text)) {
                isHorseLamping1 = false;
                return true;
            }
            if (!StepLeft(text, speed, endX)) {
                return false;
            }
            isHorseLamping1 = false;
            SetBarShown(text, false);
            SetHome(text, home);
            if (isLoop) {
                // The repeat takes no string and leaves the text as it is, so a string set during
                // the last pass is what scrolls next, with its width measured afresh.
                ShowOneHorseLampCity(text.Get(), speed, isLoop, callback);
            } else if (callback) {
                callback();
            }
            return true;
        });
    });
}

void TranTool::HorseUpLamp(Text* textIn, const std::string& str, float _oldwith, float speed,
                           Action callback) {
    Ref<Text> text(textIn);
    if (!text || RectOf(text) == nullptr) {
        Log::Error("TranTool.HorseUpLamp: the text or its rectangle is missing");
        return;
    }
    // {0, 0} means that no run has stored its sizes yet. The first message of a run stores the box
    // size, with _oldwith as its y, and the text height in oldy. Later messages reuse them, as by
    // then the box may have been doubled.
    if (oldHorseUpSize == Vec2{0, 0}) {
        RectTransform* rt = RectOf(text);
        oldHorseUpSize = Vec2{rt->SizeDelta().x, _oldwith};
        oldy = CornerSize(rt).y;
    }
    if (isHorseLamping) {
        horsesLampLst.Add({str, speed, false, std::move(callback)});
        return;
    }
    ShowOneHorseUpLamp(textIn, str, speed, std::move(callback));
}

void TranTool::ShowOneHorseUpLamp(Text* textIn, const std::string& str, float speed, Action callback) {
    Ref<Text> text(textIn);
    if (!text || RectOf(text) == nullptr) {
        Log::Error("TranTool.ShowOneHorseUpLamp: the text or its rectangle is missing");
        return;
    }
    Log::Info(str);
    isHorseLamping = true;
    RectTransform* rt = RectOf(text);
    // Position and height are taken from the text as it stands now, still showing the previous
    // string, because that string is the one to leave first.
    const Vec2 home = rt->AnchoredPosition();
    const float rise = CornerSize(rt).y;
    auto dropAll = [] {
        horsesLampLst.Clear();
        oldHorseUpSize = Vec2{0, 0};
        isHorseLamping = false;
    };
    // The old string stays in place during the wait. After it the routine works in two phases: the
    // old string rises out, then the new one rises in from below.
    MonoTool::Instance().Wait(1, [text, str, speed, callback, home, rise, dropAll] {
        if (TextGone(text)) {
            dropAll();
            return;
        }
        // Shared between calls of the routine: false while the old string leaves, true once the
        // new one is in.
        auto inPhase = std::make_shared<bool>(false);
        GameMono::Instance().StartRoutine([text, str, speed, callback, home, rise, dropAll, inPhase] {
            if (TextGone(text)) {
                dropAll();
                return true;
            }
            RectTransform* rect = RectOf(text);
            Vec2 p = rect->AnchoredPosition();
            if (!*inPhase) {
                if (p.y < rise) {
                    p.y += speed;
                    rect->SetAnchoredPosition(p);
                }
                // A separate test and not an else, so the swap happens in the same step that
                // reaches rise. From 0 with rise 40 and speed 4 that is the tenth step. A text
                // that already stands at or above rise is swapped at once.
                if (p.y >= rise) {
                    Vec2 size = oldHorseUpSize;
                    if (farsail::utf16::Length(str) >= kUpLampDoubleAt) {
                        // Works on a copy, so oldHorseUpSize keeps the single height for the next
                        // message.
                        size.y *= 2;
                    }
                    rect->SetSizeDelta(size);
                    text->SetText(str);
                    // Puts the new string one stored text height below the anchor, from where the
                    // second phase lifts it.
                    rect->SetAnchoredPosition(Vec2{0, -oldy});
                    *inPhase = true;
                }
                return false;
            }
            p.y += speed;
            rect->SetAnchoredPosition(p);
            // Zero itself still counts as below: from -40 with speed 4, step 10 reaches 0 and goes
            // on, and step 11 at 4 ends the phase.
            if (p.y <= 0) {
                return false;
            }
            if (!horsesLampLst.isEmpty()) {
                HorseLampEntry next = horsesLampLst.Out();
                rect->SetAnchoredPosition(home);
                ShowOneHorseUpLamp(text.Get(), next.str, next.speed, std::move(next.callback));
                if (callback) {
                    callback();
                }
                return true;
            }
            isHorseLamping = false;
            rect->SetAnchoredPosition(Vec2{0, 0});
            // Ends the run, so the next HorseUpLamp call measures the box again. This comes before
            // the callback, which may start a new run.
            oldHorseUpSize = Vec2{0, 0};
            if (callback) {
                callback();
            }
            return true;
        });
    });
}

void TranTool::ElideText(Text* textIn, const std::string& str, float waitTime) {
    Ref<Text> text(textIn);
    if (!text) {
        return;
    }
    // The counter is shared because the routine's captured values can't be changed from one call
    // to the next; it wraps at the size of elides.
    auto index = std::make_shared<size_t>(0);
    GameMono::Instance().StartRoutine(waitTime, [text, str, index] {
        if (TextGone(text)) {
            return true;
        }
        text->SetText(str + elides[*index % elides.size()]);
        *index = (*index + 1) % elides.size();
        return false;
    });
}

void TranTool::ElideEffect(Transform* father, float speed) {
    if (IsMissing(father)) {
        return;
    }
    auto children = std::make_shared<std::vector<Ref<SceneObject>>>();
    for (int i = 0; i < father->ChildCount(); ++i) {
        SceneObject& child = father->Child(i)->Owner();
        // All children start hidden, and each is held by a Ref because it may be destroyed while
        // the effect runs.
        child.SetActive(false);
        children->push_back(Ref<SceneObject>(&child));
    }
    Ref<SceneObject> owner(&father->Owner());
    auto index = std::make_shared<int32_t>(0);
    GameMono::Instance().StartRoutine(speed, [owner, children, index] {
        if (!owner) {
            return true;
        }
        *index += 1;
        // With three children a full round takes four ticks: index 0, 1 and 2 light one more child
        // each, and at 3 all go dark and the index returns to -1, so the next tick lights child 0.
        if (*index < static_cast<int32_t>(children->size())) {
            if (SceneObject* child = (*children)[static_cast<size_t>(*index)].Get()) {
                child->SetActive(true);
            }
        } else {
            *index = -1;
            for (const Ref<SceneObject>& child : *children) {
                if (child) {
                    child->SetActive(false);
                }
            }
        }
        return false;
    });
}

void TranTool::Clear() {
    if (GameMono* host = GameMono::Find()) {
        host->Clear();
    }
    // The routines reset this state only when they reach their own end, so stopping them from
    // outside means clearing it by hand. A flag left true would keep later marquees from starting.
    horsesLampLst.Clear();
    isHorseLamping = false;
    isHorseLamping1 = false;
    oldHorseUpSize = Vec2{0, 0};
    oldy = 0;
}
