#pragma once
// The settings the text helpers read at every call: the display language
// (0 simplified Chinese, 1 traditional Chinese, 2 English), the server channel
// and the application's data folder. They live in the game's settings and the
// engine; this accessor is the one place the text helpers read them from.
#include <string>

namespace farsail::textsettings {

inline constexpr int kChinese = 0;
inline constexpr int kFChinese = 1;
inline constexpr int kEnglish = 2;

int Language();
int ServerChannel();

// Sets both (start-up code and tests).
void Set(int language, int serverChannel);

// The application's data folder (the engine's data path; empty without an engine).
std::string DataFolder();

}  // namespace farsail::textsettings
