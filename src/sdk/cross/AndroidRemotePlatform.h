#pragma once
// The Android side of the string-call layer: the only channel to the publisher
// SDK's Java adapter "com.om.tempra.cross.engine.EngineCrossAdapter".
//
//   Invoke   one synchronous "invoke"(id, method, String[] args) on the calling thread;
//            the reply {result} or {result, error}; any other length fails
//   UnRef    a one-shot "unref"(id) run by the per-frame runner (any thread may ask)
//   poll     registered with the runner by the constructor: every frame "consume"
//            until it answers null; type 1 calls LocalPlatform, type 2 releases,
//            other types are dropped
//
// Every Java handle is released after reading, on every path. Calls from Java are
// one-way: a failure inside one is written to the engine's error log (redacted) and
// the poll goes on; a message whose "messageType", "ref" or "funcName" does not read
// ends that frame's pass. The Java interop is the installed platform service.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/android/JavaInterop.h"
#include "sdk/cross/Api.h"
#include "sdk/cross/CrossFacade.h"
#include "sdk/cross/RunOnMainThread.h"

namespace Kestrin::Platform {

class AndroidRemotePlatform : public Cross::Api::IRemotePlatform {
public:
    static constexpr const char* kAdapterClass = "com.om.tempra.cross.engine.EngineCrossAdapter";

    // Makes the adapter class handle and registers the poll (creating the runner when needed).
    AndroidRemotePlatform();
    ~AndroidRemotePlatform() override;

    Cross::Api::CallReply Invoke(int64_t funcRef, const std::string& funcName,
                                 const std::vector<Cross::Api::Text>& args) override;
    void UnRef(int64_t objRef) override;
    void SetLocalPlatform(std::shared_ptr<Cross::Api::ILocalPlatform> local) override {
        m_local = std::move(local);
    }
    std::shared_ptr<Cross::Api::ILocalPlatform> LocalPlatform() const override { return m_local; }

    // A facade over a new platform, without a local preset object.
    static std::shared_ptr<Cross::Export::ICrossFacade> Create();

private:
    // One frame's poll; never done.
    bool Poll();

    std::shared_ptr<farsail::android::JavaInterop> m_java;
    farsail::android::JClass m_adapter = 0;
    std::shared_ptr<Cross::Api::ILocalPlatform> m_local;
    RunOnMainThread::Func m_poll;
};

}  // namespace Kestrin::Platform
