#include "util/TimeSeams.h"

#include <utility>

namespace farsail::timeseam {
namespace {

std::function<ServerCalendar()>& Provider() {
    static std::function<ServerCalendar()> provider;
    return provider;
}

}  // namespace

ServerCalendar ReadServerCalendar() {
    const auto& provider = Provider();
    return provider ? provider() : ServerCalendar{};
}

void SetServerCalendarProvider(std::function<ServerCalendar()> provider) {
    Provider() = std::move(provider);
}

}  // namespace farsail::timeseam
