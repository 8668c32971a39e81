#pragma once
// What every callback of the second publisher implements, and the ready
// implementation the script assembly makes: two delegate fields over (code, data).
#include <cstdint>
#include <functional>
#include <memory>

#include "sdk/second/JsonObject.h"

namespace Tarvo::Api {

using CallbackDelegate = std::function<void(int32_t code, std::shared_ptr<JsonObject> data)>;

class ICallback {
public:
    virtual ~ICallback() = default;
    virtual void ProxyOnSuccess(int32_t code, std::shared_ptr<JsonObject> data) = 0;
    virtual void ProxyOnError(int32_t code, std::shared_ptr<JsonObject> data) = 0;
};

class Callback : public ICallback {
public:
    CallbackDelegate OnError;
    CallbackDelegate OnSuccess;

    // Each invokes its delegate when set, and does nothing otherwise.
    void ProxyOnSuccess(int32_t code, std::shared_ptr<JsonObject> data) override {
        if (OnSuccess) {
            OnSuccess(code, std::move(data));
        }
    }
    void ProxyOnError(int32_t code, std::shared_ptr<JsonObject> data) override {
        if (OnError) {
            OnError(code, std::move(data));
        }
    }
};

}  // namespace Tarvo::Api
