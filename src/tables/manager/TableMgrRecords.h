#pragma once
// The small records that TableMgr's lookups keep: the star-up cost of a hero,
// the merge need of a material, the story NPC entries of the main talk, and
// two plain records offered to the script assembly. The story NPC entries are
// the task records of features/tasks/TaskNpcCtrData.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "features/tasks/TaskNpcCtrData.h"
#include "tables/manager/TableMgr.h"

struct TableMgr::UpStarField {
    int32_t piece = 0;
    int32_t stone = 0;
    int32_t ins = 0;
};

struct TableMgr::HeroStarEF {
    int32_t id = 0;
    int32_t pos = 0;
    int32_t star = 0;
    HeroStarEF(int32_t id_, int32_t pos_, int32_t star_) : id(id_), pos(pos_), star(star_) {}
};

struct TableMgr::HardBooks {
    std::string name;
    std::vector<int32_t> ids;
    std::vector<int32_t> nums;
    std::string handbookbuff;
    std::string beforebuff;
    std::string afterbuff;
    int32_t time = 0;
    std::string desc;
};

struct TableMgr::BaseAddition {
    std::string str;
    float num = 0;
    std::string modify;
    int32_t addType = 0;
};

// The merge slider's record: the prop a material merges into and how many of it one merge takes.
struct TableMgr::MergeData {
    int32_t mergeToId = 0;
    int64_t needNum = 0;
    MergeData(int32_t mergeToId_, int64_t needNum_) : mergeToId(mergeToId_), needNum(needNum_) {}
};
