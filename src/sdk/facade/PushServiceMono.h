#pragma once
// Push-notification entry points for the script assembly. The push service is not
// wired into this build: Init answers no and the other operations do nothing.
#include <map>
#include <string>

#include "boot/SingleMono2.h"
#include "platform/engine/Routine.h"

class PushServiceMono : public SingleMono2<PushServiceMono> {
public:
    static bool Init() { return false; }
    // An asynchronous step that completes at once.
    static farsail::engine::Routine SetUserId(std::string userId);
    static void RemoveUserId() {}
    static void SendTag(const std::string& key, const std::string& value) {}
    static void SendTags(const std::map<std::string, std::string>& tagAndValues) {}
    static void getDeviceState() {}
};
