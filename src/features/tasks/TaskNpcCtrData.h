#pragma once
// The NPC control records of the main-story talks: a movement (an NPC walks from
// one point to another when a talk starts) and a placement (an NPC stands at a
// point of a scene until a later main task). Both are read from one entry of the
// talk table's text cells, fields separated by '_', a point written "x,y":
//   movement:  talkId_npcId_x,y_x,y[_SaveToMainId[_SceneId]]
//   placement: talkId_npcId_sceneId_x,y[_SaveToMainId]
// The constructors never fail: a field that is missing or no number keeps its
// default. Parse tells whether the entry is well formed (fields 0 to 3 present and
// numeric, every point of two numbers), so the table loader can skip the others.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"

class TaskNpcCtrData {
public:
    std::int32_t talkId = 0;  // 1 marks a movement at the start of the main task
    std::int32_t npcId = 0;
    farsail::engine::Vec2 beginPos{0, 0};
    farsail::engine::Vec2 endPos{0, 0};
    std::int32_t SaveToMainId = -1;  // the main task up to which the NPC keeps the end point
    std::int32_t BeginMainId = 0;    // the main task of the talk
    std::int32_t SceneId = 0;        // 0: the scene of the main task's place

    TaskNpcCtrData() = default;
    explicit TaskNpcCtrData(std::string_view str);
    TaskNpcCtrData(std::string_view str, std::int32_t beginMainId);

    // The record of a well-formed movement entry; nullopt otherwise.
    static std::optional<TaskNpcCtrData> Parse(std::string_view str, std::int32_t beginMainId);
};

class TaskNpcSceneCtrData {
public:
    std::int32_t talkId = 0;
    std::int32_t npcId = 0;
    std::int32_t sceneId = 0;
    farsail::engine::Vec2 Pos{0, 0};
    std::int32_t SaveToMainId = -1;  // taken only from an entry of exactly five fields
    std::int32_t BeginMainId = 0;

    TaskNpcSceneCtrData() = default;
    TaskNpcSceneCtrData(std::string_view str, std::int32_t beginMainId);

    // The record of a well-formed placement entry; nullopt otherwise.
    static std::optional<TaskNpcSceneCtrData> Parse(std::string_view str, std::int32_t beginMainId);
};
