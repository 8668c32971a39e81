/*
 * Collects slow requests in memory and sends them as one JSON batch once no new one has come for a
 * while. SetData appends a record and restarts the timer, the timer calls CallSer, and the reply
 * handler there drops what was sent. UserWaitData and m_serials run in parallel: the serial at an
 * index belongs to the record at that index, so both must change together.
 */
#include "net/CheckNetWorkLog.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_set>

#include "net/ServerMonoSide.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

namespace {

constexpr float kReportDelaySeconds = 30.0f;

std::string ReachabilityName() {
    using farsail::engine::Reachability;
    farsail::engine::Engine* engine = farsail::engine::Engine::Current();
    // Without an engine the report claims a local network, while DeviceId gives empty text.
    const Reachability r = engine != nullptr ? engine->App().reachability : Reachability::LocalAreaNetwork;
    switch (r) {
        case Reachability::NotReachable:
            return "NotReachable";
        case Reachability::CarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case Reachability::LocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

std::string DeviceId() {
    farsail::engine::Engine* engine = farsail::engine::Engine::Current();
    return engine != nullptr ? engine->App().deviceId : std::string();
}

}  // namespace

void CheckNetWorkLog::SetData(const std::string& messageName, int32_t Milliseconds) {
    if (!GameTools::WaitCallSerLog) {
        return;
    }
    // Raised before the record is built, so its Ms includes this request: times of 3000, 5000 and
    // 4000 store 3000, 5000 and 5000. Sending a report does not reset it.
    maxMs = std::max(maxMs, Milliseconds);
    try {
        UserWaitData.push_back(
            {DeviceId(), messageName, farsail::Format(Milliseconds), maxMs, ReachabilityName()});
        m_serials.push_back(m_nextSerial++);
        // Only the latest wait may run: records at 0 and 20 seconds give one report at 50 seconds,
        // not two.
        TimeTool::Stop(WaitCor);
        // The waiting callback holds no ownership; if the object is gone by then, it does nothing.
        std::weak_ptr<CheckNetWorkLog> self = Shared();
        WaitCor = MonoTool::Instance().Wait(kReportDelaySeconds, [self] {
            if (auto report = self.lock()) {
                report->CallSer();
            }
        });
    } catch (const std::exception&) {
        // A failed record is only missing from the report.
    }
}

void CheckNetWorkLog::CallSer() {
    // The switch is tested again because it can change during the wait; the records then stay in
    // the list.
    if (!GameTools::WaitCallSerLog || UserWaitData.empty()) {
        return;
    }
    // Records are matched by serial, not by position, because the reply to an earlier report may
    // have shifted the list.
    auto sent = std::make_shared<std::unordered_set<uint64_t>>(m_serials.begin(), m_serials.end());
    std::weak_ptr<CheckNetWorkLog> self = Shared();
    ServerMonoPos::Instance().CallServerMessage(
        "Common/CallSerLog", ReportBody(UserWaitData), [self, sent](const std::string&) {
            auto report = self.lock();
            if (!report) {
                return;
            }
            // Only the records this report carried.
            size_t kept = 0;
            // Compacts both lists in place, keeping order. kept never passes i, so no unread
            // record is overwritten: with serials 1 to 4 and 1 to 3 sent, record 4 moves to index
            // 0 and both lists shrink to one.
            for (size_t i = 0; i < report->UserWaitData.size(); ++i) {
                if (sent->count(report->m_serials[i]) == 0) {
                    report->UserWaitData[kept] = report->UserWaitData[i];
                    report->m_serials[kept] = report->m_serials[i];
                    ++kept;
                }
            }
            report->UserWaitData.resize(kept);
            report->m_serials.resize(kept);
        });
}

std::string CheckNetWorkLog::ReportBody(const std::vector<CallSerLogRequest>& records) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const CallSerLogRequest& r : records) {
        writer.StartObject();
        writer.Key("DeviceId");
        writer.String(r.DeviceId.c_str(), static_cast<rapidjson::SizeType>(r.DeviceId.size()));
        writer.Key("Key");
        writer.String(r.Key.c_str(), static_cast<rapidjson::SizeType>(r.Key.size()));
        writer.Key("Data");
        writer.String(r.Data.c_str(), static_cast<rapidjson::SizeType>(r.Data.size()));
        writer.Key("Ms");
        writer.Int(r.Ms);
        writer.Key("Other");
        writer.String(r.Other.c_str(), static_cast<rapidjson::SizeType>(r.Other.size()));
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}
