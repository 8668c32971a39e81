#include "common/LogCapture.h"

#include <algorithm>

namespace farsail::testing {

LogCapture::LogCapture() {
    // Start-up code switches the engine log off outside debug builds; a capture sees every
    // line, and a test that switched it off does not leave it off for the next one.
    engine::Log::SetEnabled(true);
    m_listener =
        engine::Log::AddListener([this](engine::LogLevel level, std::string_view message, std::string_view) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back({level, std::string(message)});
        });
}

LogCapture::~LogCapture() {
    engine::Log::RemoveListener(m_listener);
    engine::Log::SetEnabled(true);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool LogCapture::Contains(engine::LogLevel level, const std::string& fragment) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const LogLine& line) {
        return line.level == level && line.message.find(fragment) != std::string::npos;
    });
}

bool LogCapture::Contains(const std::string& fragment) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const LogLine& line) { return line.message.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(engine::LogLevel level) const {
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(),
                                             [&](const LogLine& line) { return line.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

}  // namespace farsail::testing
