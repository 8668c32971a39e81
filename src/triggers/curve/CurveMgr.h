#pragma once
// CurveMgr: the shared curve sets by name. A set is read once (a default set when
// it has no asset) and handed out as the same object to every caller for the rest
// of the run; changes one user makes to it are seen by all. Dropped by the
// re-login reset. Main thread only.
#include <memory>
#include <string>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "triggers/curve/CurveData.h"

class CurveMgr : public Single2<CurveMgr> {
public:
    farsail::OrderedMap<std::string, std::shared_ptr<CurveData>> Curves;

    std::shared_ptr<CurveData> GetCurveData(const std::string& curveMoveName);
};
