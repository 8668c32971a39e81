#pragma once
// A fresh engine and settings scope with the first publisher's Java side in memory
// (built-in answers unless a case responds otherwise); the SDK access starts afresh
// over it in every case.
#include <regex>
#include <string>
#include <vector>

#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "platform/android/FakeCrossAdapter.h"
#include "platform/android/FakeJava.h"
#include "platform/android/FakeSecondBridge.h"

namespace farsail::testing {

class SdkFixture : public EngineFixture {
protected:
    using Responder = android::FakeCrossAdapter::Responder;

    android::FakeCrossAdapter& cross() { return *config.cross; }

    // The calls that reached a service, as "alias.method", from the `from`-th call on.
    std::vector<std::string> ServiceCalls(size_t from = 0) const {
        std::vector<std::string> out;
        auto calls = config.cross->Calls();
        for (size_t i = from; i < calls.size(); ++i) {
            if (!calls[i].alias.empty())
                out.push_back(calls[i].alias + "." + calls[i].method);
        }
        return out;
    }
    // The last call of that Java method, or a call with an empty method name.
    android::FakeCrossAdapter::Call LastCall(const std::string& method) const {
        auto calls = config.cross->Calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->method == method)
                return *it;
        }
        return {};
    }
    // The id inside a reference text ({"__ref":n,...}); -10000 when there is none.
    static int64_t RefOf(const android::JText& text) {
        std::smatch m;
        const std::string t = text.value_or("");
        if (!std::regex_search(t, m, std::regex("\"__ref\":(-?[0-9]+)")))
            return -10000;
        return std::stoll(m[1]);
    }
    // Lets the Java side's thread finish what it queued, then the poll deliver it.
    void Deliver() {
        config.java->WaitJavaIdle();
        RunFrames(2);
    }
    // Resolves the last promise made by the Java side and lets the poll deliver it.
    void ResolveLast(bool success, android::JText text) {
        auto promises = cross().Promises();
        ASSERT_FALSE(promises.empty());
        cross().Resolve(promises.back(), {success, std::move(text)});
        config.java->WaitJavaIdle();
        RunFrames(2);
    }

    ConfigScope config;
};

}  // namespace farsail::testing
