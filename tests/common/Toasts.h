#pragma once
// The texts of the waiting toasts, oldest first.
#include <string>
#include <vector>

#include "ui/Msg.h"

namespace farsail::testing {

inline std::vector<std::string> WaitingToasts() {
    std::vector<std::string> texts;
    for (const WarnOne& one : Msg::allNeedShows) {
        texts.push_back(one.msc);
    }
    return texts;
}

}  // namespace farsail::testing
