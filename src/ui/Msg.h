#pragma once
// Msg: the toasts of the current scene. Show translates a text and queues it as a
// toast unless a toast with the same text is already waiting. Nothing plays the
// queue yet: the window manager's toast view takes from `waiting` once it exists,
// so until then the queue keeps every toast asked for. Main thread only.
#include <string>
#include <string_view>
#include <vector>

class Msg {
public:
    // Translates `msc` (StringTool::ChangeTextStr) and queues it.
    static void Show(std::string_view msc);
    // The translated template filled with one argument (StringTool::ChangeTextStr1), queued.
    static void Show1(std::string_view msc, std::string_view a);
    // The same with two arguments (StringTool::ChangeTextStr2).
    static void Show2(std::string_view msc, std::string_view a, std::string_view b);

    // Queues a finished text; skipped while the same text waits.
    static void Queue(std::string text);

    // The toasts waiting to be shown, oldest first.
    static std::vector<std::string> waiting;
    // Empties the queue (scene change, re-login).
    static void Clear();
};
