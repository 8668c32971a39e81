#pragma once
// OmSdk: the facade of the publisher SDK. So far only its start-up operations, which go
// to the SDK through the platform host (boot/ConfigHost.h) until the SDK bridge exists;
// the host answers each, and IosIDFAInit continues with its callback once the SDK has.
// A process-wide singleton; main thread only.
#include <functional>

#include "boot/Single2.h"

class OmSdk : public Single2<OmSdk> {
public:
    // Fetches the SDK's service manager.
    void BaseInit();
    // Starts the SDK package service ("initializeSDK") without waiting for it.
    void AndroidInitSucc();
    // Sets Config::isAndroidHasGoogle from the device's Google-services check.
    void isHasGoogle();
    // Sets the crash-report keys once per instance.
    void SetBaseCrashdata();
    // Asks for the tracking consent; `callback` runs after the SDK's answer.
    void IosIDFAInit(std::function<void()> callback);

    bool crashDataSet = false;
};
