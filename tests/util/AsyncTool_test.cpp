/*
 * Runs lists of steps through WaitAll and checks, from a shared trace, that a step receives the
 * result of the one before it and that the first exception ends the chain and goes to the error
 * action.
 */
#include "util/AsyncTool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(AsyncTool, ChainsResultsAndStopsAtTheFirstException) {
    std::vector<std::string> trace;
    AsyncTool::WaitAll({
                           [&](std::any in) {
                               trace.push_back(in.has_value() ? "value" : "empty");
                               return std::any(2);
                           },
                           [&](std::any in) {
                               // any_cast needs the exact type the previous step stored, here the
                               // int 2; another type would throw std::bad_any_cast and change the
                               // trace.
                               trace.push_back(std::to_string(std::any_cast<int>(in)));
                               return std::any(std::string("x"));
                           },
                           [&](std::any in) -> std::any {
                               trace.push_back(std::any_cast<std::string>(in));
                               // A body that only throws would deduce void, so this step has to
                               // spell out its std::any return type.
                               throw std::runtime_error("stop");
                           },
                           [&](std::any) {
                               trace.push_back("never");
                               return std::any();
                           },
                       },
                       [&](std::exception_ptr e) {
                           try {
                               std::rethrow_exception(e);
                           } catch (const std::runtime_error& err) {
                               trace.push_back(std::string("error ") + err.what());
                           }
                       });
    // The trace is read straight after WaitAll returns, so the steps and the error action must
    // have finished by then.
    EXPECT_EQ(trace, (std::vector<std::string>{"empty", "2", "x", "error stop"}));

    // Without an error action the exception is dropped.
    EXPECT_NO_THROW(AsyncTool::WaitAll({[](std::any) -> std::any { throw 1; }}, {}));
    EXPECT_NO_THROW(AsyncTool::A());
}

}  // namespace
