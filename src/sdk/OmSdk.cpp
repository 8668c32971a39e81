#include "sdk/OmSdk.h"

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/base/PlatformService.h"

namespace {
farsail::boot::ConfigHost& Host() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get();
}
}  // namespace

void OmSdk::BaseInit() {
    Host().PublisherSdk("BaseInit", {});
}

void OmSdk::AndroidInitSucc() {
    Host().PublisherSdk("AndroidInitSucc", {});
}

void OmSdk::isHasGoogle() {
    // The check answers through the host; until the bridge reports it the flag stays.
    Host().PublisherSdk("isHasGoogle", {});
}

void OmSdk::SetBaseCrashdata() {
    if (crashDataSet) {
        return;
    }
    crashDataSet = true;
    Host().PublisherSdk("SetBaseCrashdata", {});
}

void OmSdk::IosIDFAInit(std::function<void()> callback) {
    Host().PublisherSdk("IosIDFAInit", std::move(callback));
}
