#include "ui/Msg.h"

#include <algorithm>
#include <utility>

#include "util/StringTool.h"

std::vector<std::string> Msg::waiting;

void Msg::Show(std::string_view msc) {
    Queue(StringTool::ChangeTextStr(msc));
}

void Msg::Show1(std::string_view msc, std::string_view a) {
    Queue(StringTool::ChangeTextStr1(msc, a));
}

void Msg::Show2(std::string_view msc, std::string_view a, std::string_view b) {
    Queue(StringTool::ChangeTextStr2(msc, a, b));
}

void Msg::Queue(std::string text) {
    if (std::find(waiting.begin(), waiting.end(), text) != waiting.end()) {
        return;
    }
    waiting.push_back(std::move(text));
}

void Msg::Clear() {
    waiting.clear();
}
