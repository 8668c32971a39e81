#pragma once
// CheckNetWorkLog: the slow-request report "Common/CallSerLog".
//
// The waiting indicator hands every reply slower than GameTools::ShowWaitMilliSeconds
// to SetData, which keeps a record and (re)starts a 30-second wait: a burst of slow
// requests is reported once, 30 seconds after its last one, through ServerMonoPos.
// A reply removes the records that report carried; records added while it was in
// flight, and every record of a report that failed, go with the next one. Nothing
// happens while GameTools::WaitCallSerLog is off (the default).
// Main thread only. A process-wide singleton (Single2) that a re-login keeps.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "platform/engine/Routine.h"

class CheckNetWorkLog : public Single2<CheckNetWorkLog> {
public:
    // One slow request; the members, in this order, are the JSON members sent.
    struct CallSerLogRequest {
        std::string DeviceId;
        std::string Key;    // the route
        std::string Data;   // its milliseconds in decimal
        int32_t Ms = 0;     // maxMs after it was counted
        std::string Other;  // the network reachability when it was recorded
    };

    std::vector<CallSerLogRequest> UserWaitData;
    farsail::engine::RoutineHandle WaitCor;
    // The largest time recorded since this object was made.
    int32_t maxMs = 0;

    void SetData(const std::string& messageName, int32_t Milliseconds);
    void CallSer();

    // The report body of the given records: a JSON array of objects.
    static std::string ReportBody(const std::vector<CallSerLogRequest>& records);

private:
    std::deque<uint64_t> m_serials;  // of UserWaitData, in step
    uint64_t m_nextSerial = 1;
};
