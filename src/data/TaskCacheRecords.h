#pragma once
// Flat records the task data builds from the data tree: an equipment piece and
// an inscription with the table columns the task conditions read, and the
// display record of one condition of a task. Plain fields only.
#include <cstdint>

class UserEquipsoneMain {
public:
    std::int32_t Id = 0;
    std::int32_t Lv = 0;
    std::int32_t State = 0;
    std::int32_t Race = 0;
    std::int32_t Type = 0;
    std::int32_t PartType = 0;
    std::int32_t HeroId = 0;  // the wearing hero; 0 (or below) when not worn
    std::int32_t Quality = 0;
    std::int32_t Star = 0;
    std::int32_t AdditionsCount = 0;
    std::int32_t AwakenLv = 0;

    UserEquipsoneMain() = default;
    UserEquipsoneMain(std::int32_t Id_, std::int32_t Lv_, std::int32_t State_, std::int32_t Race_, std::int32_t Type_,
                      std::int32_t PartType_, std::int32_t HeroId_, std::int32_t Quality_, std::int32_t Star_,
                      std::int32_t AdditionsCount_, std::int32_t AwakenLv_)
        : Id(Id_), Lv(Lv_), State(State_), Race(Race_), Type(Type_), PartType(PartType_), HeroId(HeroId_),
          Quality(Quality_), Star(Star_), AdditionsCount(AdditionsCount_), AwakenLv(AwakenLv_) {}
};

class InsDiconeMain {
public:
    std::int32_t Lv = 0;
    std::int32_t Quality = 0;
    std::int32_t HeroId = 0;  // the wearing hero; 0 (or below) when not worn
    std::int32_t ExclusiveHero = 0;

    InsDiconeMain() = default;
    InsDiconeMain(std::int32_t Lv_, std::int32_t Quality_, std::int32_t HeroId_, std::int32_t ExclusiveHero_)
        : Lv(Lv_), Quality(Quality_), HeroId(HeroId_), ExclusiveHero(ExclusiveHero_) {}
};

class ResultData {
public:
    std::int32_t GoSceneId = 0;  // the scene to travel to for the condition
    bool IsNeedProp = false;
    bool IsProp = false;
    std::int32_t PropId = 0;
    std::int64_t CurrentNum = 0;
    std::int64_t MaxNum = 0;
};
