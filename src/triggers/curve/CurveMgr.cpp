/*
 * Looks a set up by name and, on a miss, reads it and keeps whatever came back.
 */
#include "triggers/curve/CurveMgr.h"

std::shared_ptr<CurveData> CurveMgr::GetCurveData(const std::string& curveMoveName) {
    if (auto found = Curves.find(curveMoveName); found != Curves.end()) {
        return found->second;
    }
    std::shared_ptr<CurveData> data = CurveData::ReadToFile(curveMoveName);
    Curves[curveMoveName] = data;
    return data;
}
