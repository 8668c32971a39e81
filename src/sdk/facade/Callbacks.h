#pragma once
// Callback contracts of the publisher SDK: implemented by game-side objects, handed to
// the Java side as references and called from there by these method names.
#include <cstdint>
#include <memory>
#include <string>

#include "sdk/Records.gen.h"

namespace OmTechnology::TempraSDK::Services {

class IUserStateListener : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_INTERFACE(IUserStateListener, "OmTechnology.TempraSDK.Services.IUserStateListener")
public:
    virtual void onLogin(std::shared_ptr<AccessToken> token) = 0;
    virtual void onLogout(int32_t type) = 0;
    KESTRIN_DISPATCH(KESTRIN_METHOD(IUserStateListener, onLogin),
                     KESTRIN_METHOD(IUserStateListener, onLogout))
};

class IPushListener : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_INTERFACE(IPushListener, "OmTechnology.TempraSDK.Services.IPushListener")
public:
    virtual void onConnect() = 0;
    virtual void onDisconnect() = 0;
    virtual void onRespond(std::string ret) = 0;
    KESTRIN_DISPATCH(KESTRIN_METHOD(IPushListener, onConnect), KESTRIN_METHOD(IPushListener, onDisconnect),
                     KESTRIN_METHOD(IPushListener, onRespond))
};

class IWebViewListener : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_INTERFACE(IWebViewListener, "OmTechnology.TempraSDK.Services.IWebViewListener")
public:
    virtual void loadFinish(int32_t code) = 0;
    KESTRIN_DISPATCH(KESTRIN_METHOD(IWebViewListener, loadFinish))
};

}  // namespace OmTechnology::TempraSDK::Services
