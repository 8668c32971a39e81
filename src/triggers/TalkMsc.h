#pragma once
// TalkMsc: one talk bubble. It types a text into the bubble's text element one
// character (UTF-16 unit) at a time, can keep the bubble over a moving character,
// holds the finished text, then removes the bubble and reports completion.
//
// Typing (ShowTextResNoHaveBg): the text is broken into lines first
// (StringTool::InsertLine); each step shows one more character, a "<color...>" or
// "</color...>" tag is taken whole while more than six characters remain, an open
// colour is closed with "</color>" on screen, and "【x】" appears in one step. With
// ShowAllWithClick a held primary pointer button shows everything at once. The text
// element destroyed meanwhile ends the typing without callback.
//
// The routines run on the main-thread scheduler (MonoTool) and hold the record, so a
// record the caller drops lives until its routines end. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace farsail::engine::ui {
class Text;
}

class TalkMsc : public std::enable_shared_from_this<TalkMsc> {
public:
    using Action = std::function<void()>;
    using RoutineHandle = farsail::engine::RoutineHandle;

    // The running typing routine; empty when none has run.
    RoutineHandle CO;
    // Where the text is typed.
    farsail::engine::Ref<farsail::engine::ui::Text> mscText;
    // The whole text with its line breaks.
    std::string Msc;
    // The bubble; destroyed when the talk ends.
    farsail::engine::Ref<farsail::engine::SceneObject> go;
    // The routine that keeps the bubble over a character.
    RoutineHandle NpcTalkCo;

    // Types `str`, holds the finished text `time` seconds, then stops typing and
    // following, destroys `go` and runs `callback`. The typing and the hold are running
    // routines of the story (SceneMainData::runingFun): a story stop ends them and
    // destroys `go` without `callback`.
    void ShowTextResHaveBg(farsail::engine::ui::Text* text, const std::string& str, float disTime,
                           int32_t onelinenum, Action callback, float time, bool ShowAllWithClick);
    // Types only: `callback` once the whole text shows. Stops this record's earlier typing.
    RoutineHandle ShowTextResNoHaveBg(farsail::engine::ui::Text* text, const std::string& str, float disTime,
                                      int32_t onelinenum, Action callback, bool ShowAllWithClick);
    // Stops the typing and shows the whole text; no callback. Nothing before any typing.
    void StopTalk();
    // Keeps `go` over `skel` with the offset (pos.x, pos.y, 0) every frame until `go` is gone.
    void Follow(farsail::engine::Transform* skel, farsail::engine::Vec2 pos);

private:
    static farsail::engine::Routine Type(std::shared_ptr<TalkMsc> self, float disTime, Action callback,
                                         bool ShowAllWithClick);
    void StopTypingAndFollowing();
    void DestroyBubble();
};
