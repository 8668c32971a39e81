#pragma once
// Build settings: the record the build pipeline leaves in the package's built-in
// resources as "BuildSet". At run time only the resource updater reads it: it keeps
// it in Config::buildSet and takes the distribution channel from `apkVersion`
// when no other source has set one (TakeChannelFromBuild).
#include <string>

#include "platform/base/OrderedMap.h"
#include "util/ReadAndSaveTool1.h"

class BuildCache : public ReadAndSaveTool1<BuildCache> {
public:
    std::string difUseDefaltChannel = "变化蓝本";
    bool isUseDiff = false;
    bool isNeedCopyToEngine = false;
    // Package version; the part before the first '_' is the channel number.
    std::string apkVersion;
    int resVersion = 0;
    int scrVersion = 0;
    int altasIndex = 1;
    int abNameIndex = 0;
    int hotIndex = 0;
    int buildIndex = 3;
    bool isAndroid = true;
    farsail::OrderedMap<std::string, bool> channels;

    // The built-in asset "BuildSet", or the defaults when it is missing or unreadable (logged).
    static std::shared_ptr<BuildCache> ReadData();
    // Saves to the data folder + "/Resources/BuildSet.bytes" (editor tooling).
    farsail::Result<void> WriteData() const;

    static constexpr std::string_view kAssetTag = "BuildCache";
    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);
    void ToXml(pugi::xml_node& node) const;
    void FromXml(const pugi::xml_node& node);
};

namespace farsail::boot {

// While Config::ServerChannel is 0, the number before the first '_' of
// build.apkVersion becomes the channel; an empty or non-numeric version keeps 0
// and is logged.
void TakeChannelFromBuild(const BuildCache& build);

}  // namespace farsail::boot
