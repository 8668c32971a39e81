#pragma once
// A remote platform standing in for the SDK's Java side: records every call and
// release and answers calls from a table the test fills. Thread-safe.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/cross/Api.h"

namespace farsail::testing {

class RemotePlatformDouble : public Kestrin::Cross::Api::IRemotePlatform {
public:
    using Text = Kestrin::Cross::Api::Text;
    using CallReply = Kestrin::Cross::Api::CallReply;
    struct Call {
        int64_t id = 0;
        std::string method;
        std::vector<Text> args;
    };

    CallReply Invoke(int64_t id, const std::string& method, const std::vector<Text>& args) override {
        std::lock_guard lock(m_lock);
        m_calls.push_back(Call{id, method, args});
        auto it = m_answers.find(method);
        return it == m_answers.end() ? CallReply{} : it->second;
    }
    void UnRef(int64_t id) override {
        std::lock_guard lock(m_lock);
        m_unrefs.push_back(id);
    }
    void SetLocalPlatform(std::shared_ptr<Kestrin::Cross::Api::ILocalPlatform> local) override {
        m_local = std::move(local);
    }
    std::shared_ptr<Kestrin::Cross::Api::ILocalPlatform> LocalPlatform() const override { return m_local; }

    // The reply to every call of that method name.
    void Answer(const std::string& method, Text result, Text error = std::nullopt) {
        std::lock_guard lock(m_lock);
        m_answers[method] = CallReply{std::move(result), std::move(error)};
    }
    std::vector<Call> Calls() const {
        std::lock_guard lock(m_lock);
        return m_calls;
    }
    std::vector<int64_t> UnRefs() const {
        std::lock_guard lock(m_lock);
        return m_unrefs;
    }

private:
    mutable std::mutex m_lock;
    std::map<std::string, CallReply> m_answers;
    std::vector<Call> m_calls;
    std::vector<int64_t> m_unrefs;
    std::shared_ptr<Kestrin::Cross::Api::ILocalPlatform> m_local;
};

}  // namespace farsail::testing
