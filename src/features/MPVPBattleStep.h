#pragma once
// The steps of the peak match that the world scene's match NPCs talk about. Only the
// steps with their own NPC texts are listed; the numbers are the server's.
#include <cstdint>

enum class MPVPBattleStep : std::int32_t {
    mpvpTopReady = 0,
    mpvpTopShow = 2,
    mpvpRankOverShow = 5,
};
