/*
 * WaitAll passes one std::any from step to step in a plain loop, so a step that reads it must cast
 * to the type its predecessor returned.
 */
#include "util/AsyncTool.h"

void AsyncTool::WaitAll(const std::vector<Step>& arr,
                        const std::function<void(std::exception_ptr)>& errAction) {
    std::any value;
    for (const Step& step : arr) {
        try {
            value = step(std::move(value));
        } catch (...) {
            if (errAction) {
                errAction(std::current_exception());
            }
            return;
        }
    }
}

void AsyncTool::A() {
    WaitAll({[](std::any) { return std::any(1); }, [](std::any) { return std::any(1); }},
            [](std::exception_ptr) {});
}
