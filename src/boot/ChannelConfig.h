#pragma once
// Reading of the channel configuration shipped in the package.
//
// The logo scene reads it in full; the resource updater reads it again for the
// channel number only. Steps, in this order: delete the persistent copy, copy the
// packaged file to Config::ConfigJsonLoadPath(), stop when no copy exists, parse
// it and take ChannelId into Config::ServerChannel, name the channel's Android
// bridge classes from Path (full read), apply a positive Android meta-data value
// "kv_channel_id" (read through the bridge class just named), take IosEmojiText
// (full read), delete the copy. Text that is not a valid configuration is treated
// as a missing file: settings keep their values and one line is logged.
#include <string_view>

namespace farsail::boot {

enum class ChannelRead {
    Full,         // every step (logo scene)
    ChannelOnly,  // leaves the bridge class names and IosEmojiText alone (resource updater)
};

void ReadChannelConfig(ChannelRead mode);

// A bridge name may only name Java classes: [A-Za-z0-9_]+.
bool IsValidBridgeName(std::string_view path);

}  // namespace farsail::boot
