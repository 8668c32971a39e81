#pragma once
// ClickPram: what a click on an NPC hands to the click receiver of the script
// assembly: the NPC id, its current function event as decimal text, whether it is one
// of the pub's heroes, its skeleton path, its name and the click kind the scripts set.
#include <cstdint>
#include <string>

class ClickPram {
public:
    std::int32_t id = 0;
    std::string prarm;
    bool isPubNpc = false;
    std::string skelPath;
    std::string name;
    std::int32_t clickType = 0;
};
