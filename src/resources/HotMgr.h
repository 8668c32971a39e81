#pragma once
// GameVersionSpace::HotMgr: the resource update manager. Holds the packaged, the
// downloaded and the server's version files, decides for every bundle whether it
// is read from the package, read from the downloaded folder, downloaded or
// deleted (CompareVersion), and keeps the bundle records of the run.
// Main thread only; a process-wide singleton.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "boot/Single2.h"
#include "resources/ABOne.h"
#include "util/OrderedMap.h"

namespace GameVersionSpace {

class HotMgr : public Single2<HotMgr> {
public:
    using Records = farsail::OrderedMap<std::string, std::shared_ptr<ABOne>>;

    // Resource address of the version reply (ends in '/'); empty: the build's address.
    std::string HotResURL;
    // The bundle records of this run by bundle name; null until the comparison ran.
    std::shared_ptr<Records> AbDatas;
    // Packaged, downloaded and server version files; no SerVersion: no server table.
    std::shared_ptr<ABOne> InVersion;
    std::shared_ptr<ABOne> OutVersion;
    std::shared_ptr<ABOne> SerVersion;
    // Resource version id of the version file in use.
    int32_t VersionId = 0;

    // Makes one record per bundle name of the three tables (packaged, downloaded,
    // server, each in file order, header lines skipped; a name takes the size of the
    // first table listing it) and sets its download, package and delete flags.
    void CompareVersion();
    // With records: whether a record exists under the lower-cased path (end unused);
    // without: whether data folder + "/" + path + end exists.
    bool IsHaveRes(std::string_view path, std::string_view end) const;
    // IsHaveRes of "Res/Spine/<kind>/<id>/<id>_SkeletonData" with ".asset".
    bool IsHaveSkel(std::string_view kind, std::string_view id) const;
};

}  // namespace GameVersionSpace
