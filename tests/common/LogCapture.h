#pragma once
// Captures engine log lines with their level for the lifetime of the object.
// Behaviours specified as log lines are asserted through Contains/Count. The engine log
// is switched on when the capture starts and again when it ends.
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace farsail::testing {

struct LogLine {
    engine::LogLevel level;
    std::string message;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when some line of that level contains the fragment.
    bool Contains(engine::LogLevel level, const std::string& fragment) const;
    bool Contains(const std::string& fragment) const;
    size_t Count(engine::LogLevel level) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogLine> m_lines;
    int m_listener;
};

}  // namespace farsail::testing
