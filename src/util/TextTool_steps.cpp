// [steps] Step lists, range lists and progress bars.
#include <cassert>

#include "platform/base/Concat.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Separators.h"
#include "platform/base/TextSplit.h"
#include "util/TextTool.h"

namespace {

using farsail::Error;
namespace sep = farsail::sep;

// Used in the error texts so that an empty or blank piece still shows up between its quotes.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The parts are views into the list text the caller passed in, so a Step must not outlive that
// text.
struct Step {
    int64_t threshold = 0;
    std::vector<std::string_view> parts;  // the step split at '&'
};

// Reads the whole list before a caller looks at any step, so one bad threshold fails the call even
// if the wanted step stands before it. A missing award is not noticed here: ProcessState needs
// none, and the award lookups go through AwardOf, which checks only the step it is given.
farsail::Result<std::vector<Step>> ReadSteps(std::string_view what, std::string_view process) {
    std::vector<Step> steps;
    for (std::string_view piece : farsail::text::Split(process, sep::kStep)) {
        Step step;
        step.parts = farsail::text::Split(piece, sep::kStepAward);
        auto threshold = farsail::ParseInt64(step.parts[0]);
        if (!threshold) {
            return Error{std::string(what) + ": threshold " + Quoted(step.parts[0]) + " of step list " +
                         Quoted(process) + " is not a number"};
        }
        step.threshold = *threshold;
        steps.push_back(std::move(step));
    }
    return steps;
}

// Returns a copy, since the views in the step last only as long as the list text.
farsail::Result<std::string> AwardOf(std::string_view what, const Step& step, std::string_view process) {
    if (step.parts.size() < 2) {
        return Error{farsail::Concat(what, ": a step of ", Quoted(process), " has no '&' award")};
    }
    return std::string(step.parts[1]);
}

// [state, progress, size, threshold] of the step lastLevel.
farsail::Result<std::array<int64_t, 4>> ProcessState(std::string_view what, std::string_view process,
                                                     int64_t value, int32_t lastLevel) {
    auto steps = ReadSteps(what, process);
    if (!steps) {
        return Error{steps.error()};
    }
    // A step is measured from the threshold before it, the first one from 0. With thresholds 10,
    // 30 and 60, lastLevel 1 and value 18, previous is 10 and the result is {0, 8, 20, 30}. A
    // value below previous gives a negative progress: value 4 yields -6.
    int64_t previous = 0;
    int64_t size = 0;
    for (size_t i = 0; i < steps->size(); ++i) {
        int64_t threshold = (*steps)[i].threshold;
        size = threshold - previous;
        // The sign is tested before the cast, because a negative lastLevel would turn into a huge
        // index.
        if (lastLevel >= 0 && i == static_cast<size_t>(lastLevel)) {
            if (value >= threshold) {
                // A reached step reports its full size as progress, however far the value has gone
                // beyond it: 30 and 45 both give {1, 20, 20, 30} for the step from 10 to 30.
                return std::array<int64_t, 4>{1, size, size, threshold};
            }
            return std::array<int64_t, 4>{0, value - previous, size, threshold};
        }
        previous = threshold;
    }
    // State 2 means that lastLevel names no step, being negative or past the end. Progress and
    // size are then those of the last step, and the threshold is 0: for 10, 30, 60 the result is
    // {2, 30, 30, 0}.
    return std::array<int64_t, 4>{2, size, size, 0};
}

}  // namespace

TextTool::Parsed<std::array<int64_t, 4>> TextTool::GetProcessState(std::string_view process, int64_t lv,
                                                                   int32_t lastLevel) {
    return ProcessState("GetProcessState", process, lv, lastLevel);
}

TextTool::Parsed<std::array<int64_t, 3>> TextTool::GetEquipOrInsProcessState(std::string_view process,
                                                                             int64_t score,
                                                                             int32_t lastLevel) {
    auto state = ProcessState("GetEquipOrInsProcessState", process, score, lastLevel);
    if (!state) {
        return Error{state.error()};
    }
    return std::array<int64_t, 3>{(*state)[0], (*state)[1], (*state)[2]};
}

// The score must equal a threshold exactly; reaching it is not enough. With thresholds 10 and 20,
// a score of 15 gives an empty string, which is a success and not an error. Of two steps with the
// same threshold the first one wins.
TextTool::Parsed<std::string> TextTool::GetProcessAwardByScore(std::string_view process, int64_t score) {
    auto steps = ReadSteps("GetProcessAwardByScore", process);
    if (!steps) {
        return Error{steps.error()};
    }
    for (const Step& step : *steps) {
        if (step.threshold == score) {
            return AwardOf("GetProcessAwardByScore", step, process);
        }
    }
    return std::string();
}

TextTool::Parsed<std::string> TextTool::GetProcessAwardByIndex(std::string_view process, int32_t index) {
    assert(index >= 0 && "step index is not negative");
    auto steps = ReadSteps("GetProcessAwardByIndex", process);
    if (!steps) {
        return Error{steps.error()};
    }
    // An index past the end reads the last step, so with three steps index 7 gives the award of
    // step 2.
    size_t at = static_cast<size_t>(index) < steps->size() ? static_cast<size_t>(index) : steps->size() - 1;
    return AwardOf("GetProcessAwardByIndex", (*steps)[at], process);
}

// Finds the value for the use that comes after Times earlier ones. Both bounds are inclusive: with
// ranges 1 to 3 and 4 to 9, Times 2 looks up 3 and takes the first entry, Times 3 looks up 4 and
// takes the second. No matching range gives an empty string.
TextTool::Parsed<std::string> TextTool::GetUseStr(std::string_view str, int32_t Times) {
    // Widened before adding, so that the largest int32 value does not overflow.
    const int64_t next = static_cast<int64_t>(Times) + 1;
    for (std::string_view entry : farsail::text::Split(str, sep::kStep)) {
        std::vector<std::string_view> parts = farsail::text::Split(entry, sep::kStepAward);
        std::vector<std::string_view> bounds = farsail::text::Split(parts[0], sep::kField);
        if (bounds.size() < 2) {
            return Error{"GetUseStr: range " + Quoted(parts[0]) + " of " + Quoted(str) +
                         " has no upper bound"};
        }
        auto lo = farsail::ParseInt32(bounds[0]);
        auto hi = farsail::ParseInt32(bounds[1]);
        if (!lo || !hi) {
            return Error{"GetUseStr: range " + Quoted(parts[0]) + " of " + Quoted(str) +
                         " is not two numbers"};
        }
        // Checked before the range test, so an entry without a value is an error even if its range
        // would not match. Entries after the matching one are not looked at.
        if (parts.size() < 2) {
            return Error{"GetUseStr: entry " + Quoted(entry) + " of " + Quoted(str) + " has no '&' value"};
        }
        if (*lo <= next && next <= *hi) {
            return std::string(parts[1]);
        }
    }
    return std::string();
}

// Places nowRate on a scale where the marks lie evenly between 0 and 1, whatever their distances,
// and interpolates between neighbours. The marks must ascend. With marks 0, 10, 30 and nowRate 20,
// x is 0.5 and part is 10/20, so the result is 0.5 + 0.5 * 0.5 = 0.75.
float TextTool::GetRate(const std::vector<int32_t>& rates, int32_t nowRate) {
    if (rates.empty() || nowRate < rates.front()) {
        return 0.0f;
    }
    if (nowRate > rates.back()) {
        return 1.0f;
    }
    // A single mark would make last 0 and the division below 0/0.
    if (rates.size() < 2) {
        return 1.0f;  // one mark, reached
    }
    const float last = static_cast<float>(rates.size() - 1);
    for (size_t i = 0; i < rates.size(); ++i) {
        if (rates[i] == nowRate) {
            return static_cast<float>(i) / last;
        }
        if (rates[i] > nowRate) {
            // The index i is at least 1 here, because nowRate is not below the first mark.
            float x = static_cast<float>(i - 1) / last;
            // The differences are taken in 64 bits, since two int32 marks far apart could
            // overflow.
            float part = static_cast<float>(int64_t{nowRate} - rates[i - 1]) /
                         static_cast<float>(int64_t{rates[i]} - rates[i - 1]);
            return x + part * (static_cast<float>(i) / last - x);
        }
    }
    return 1.0f;
}
