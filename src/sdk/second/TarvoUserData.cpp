#include "sdk/second/TarvoUserData.h"

#include "platform/base/Redact.h"

TarvoUserData::TarvoUserData() {
    // "access_token" is a built-in sensitive name; the static's own name is not.
    farsail::AddSensitiveName("Tarvo_access_token");
}
