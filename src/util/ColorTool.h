#pragma once
// ColorTool: rich-text colours taken from the basecolor table, by row index
// (1 green, 2 blue, 3 purple, 4 orange, 5 red, 6 yellow, 7 second green,
// 8 second yellow, 9 second red, 10 white). Static, main thread.
#include <cstdint>
#include <string>
#include <string_view>

class ColorTool {
public:
    // `str` wrapped in the colour tag of basecolor row `index`; a missing row is
    // logged and gives an empty colour code.
    static std::string ChangeColor(std::string_view str, int32_t index);
    static std::string ChangeGreen(std::string_view str) { return ChangeColor(str, 1); }
    static std::string ChangeBlue(std::string_view str) { return ChangeColor(str, 2); }
    static std::string ChangePurple(std::string_view str) { return ChangeColor(str, 3); }
    static std::string ChangeOrange(std::string_view str) { return ChangeColor(str, 4); }
    static std::string ChangeRed(std::string_view str) { return ChangeColor(str, 5); }
    static std::string ChangeYellow(std::string_view str) { return ChangeColor(str, 6); }
    static std::string ChangeGreen2(std::string_view str) { return ChangeColor(str, 7); }
    static std::string ChangeYellow2(std::string_view str) { return ChangeColor(str, 8); }
    static std::string ChangeRed2(std::string_view str) { return ChangeColor(str, 9); }
    static std::string ChangeWhite(std::string_view str) { return ChangeColor(str, 10); }
};
