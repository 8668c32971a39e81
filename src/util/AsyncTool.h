#pragma once
// AsyncTool: runs a chain of functions on the calling thread at once (nothing is
// waited for). Each function gets the result of the one before (the first gets an
// empty value); the last result is dropped. A function that throws stops the chain,
// and the exception goes to errAction when given, else it is dropped. Never throws.
#include <any>
#include <exception>
#include <functional>
#include <vector>

class AsyncTool {
public:
    using Step = std::function<std::any(std::any)>;

    static void WaitAll(const std::vector<Step>& arr,
                        const std::function<void(std::exception_ptr)>& errAction);
    // A sample chain of two steps that each answer 1.
    static void A();
};
