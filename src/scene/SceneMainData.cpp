#include "scene/SceneMainData.h"

void SceneMainData::AddRuning(farsail::engine::RoutineHandle co, std::function<void(bool)> callback) {
    RoutineAndCallBack record;
    record.co = co;
    record.callback = std::move(callback);
    runingFun.push_back(std::move(record));
}
