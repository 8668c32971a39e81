#pragma once
// TalkTabData and FunBtnData: one NPC talk dialogue for the script side's talk window (the
// speaker, the text and the buttons) and one of its buttons (caption, event and, for an
// event that leads to a scene, the target scene). Plain values owned by the script side;
// this file defines how their texts are parsed. A missing part (no "✟", no ":", no "#")
// counts as absent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FunBtnData {
public:
    // "caption:event"; GotoSceneId is set only for an integer event naming a fun_event row
    // whose param is an integer.
    explicit FunBtnData(const std::string& str);

    std::string btnName;
    std::string btnEvent;
    int32_t GotoSceneId = 0;
};

class TalkTabData {
public:
    using Buttons = std::vector<std::shared_ptr<FunBtnData>>;

    TalkTabData() = default;
    // str: "name[:skelId[:face]]✟talk"; btnStr: buttons joined by "|" (none when empty).
    TalkTabData(const std::string& str, const std::string& btnStr);
    // param: "talk#buttons", buttons joined by "_"; the middle button when _isUseMiddleBtn is 1.
    TalkTabData(int32_t npcId, const std::string& npcName, const std::string& param, int32_t _isUseMiddleBtn);

    bool isNpcStoryTalk = false;
    std::string skelName;
    int32_t _skelId = 0;
    std::string face;
    std::string msc;
    bool isUseMiddleBtn = false;
    // Absent until buttons are parsed.
    std::shared_ptr<Buttons> Btns;

    int32_t skelId() const { return _skelId; }
    void skelId(int32_t value) { _skelId = value; }

    // "talk#buttons": the talk and a new button list (buttons joined by "_").
    void SetMscAndBtn(const std::string& str);
    // Appends the buttons of str (joined by "_").
    void AddBtns(const std::string& str);
};
