#pragma once
// GameLog: the plain log helper of the game. Main thread only.
#include <string_view>

class GameLog {
public:
    // One information line of the engine log.
    static void Log(std::string_view msg);
};
