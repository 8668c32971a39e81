#pragma once
// GameVersionSpace::HotMgr: the resource update manager.
//
// Theory of operation. Start-up calls LoadConifgJson, then Init. Init reads the
// packaged and the downloaded version file, picks the resource version id (a package
// as new as the downloads calls failCallBack(0) and stops), asks the game server
// ("Game/CheckVersion") whether new resources exist, fetches the server's version file
// when they do, decides for every bundle whether it is read from the package, read
// from the downloaded folder, downloaded or deleted (CompareVersion), downloads the
// marked bundles over oneLoadNum chains with a progress view, saves the server's
// version file last, loads the dependency manifest and the art table and calls
// start-up's continuation. When a bundle's download or save failed, the saved file
// keeps that bundle's old line, keeps the version id the update started from and
// carries the "incomplete" mark (ABOne.h): the next start compares against the
// server's table even when the check answers that nothing is new (and a package of
// the same id keeps these downloads), so it fetches exactly what is missing. A version file
// that cannot be saved leaves the old one (the next start downloads again); either way the
// start goes on, and UnsavedFiles names what was not saved and why. Afterwards the records of
// AbDatas open every bundle the asset loader asks for (LoadAB). Main thread only; a process-wide singleton.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Single2.h"
#include "boot/WindowTransform.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Routine.h"
#include "resources/ABOne.h"
#include "resources/GameVersion.h"

namespace farsail::engine {
class AssetBundle;
namespace ui {
class Text;
class Image;
}  // namespace ui
}  // namespace farsail::engine

namespace GameVersionSpace {

// A daily notice of the version reply, kept for the script assembly.
struct DailyPublicity {
    std::string Id;
    int32_t ChannelId = 0;
    std::string Title;
    std::string Content;
    int32_t PosterId = 0;
    int32_t Priority = 0;
    int64_t StartTime = 0;
    int64_t EndTime = 0;
    int64_t UpdateTime = 0;
    std::string RenderId;
};

struct LoadOverData {
    int32_t versionId = 0;
    std::vector<std::string> loadOverKeys;
};

enum class VersionType { inVersion = 0, outVersion = 1, serVersion = 2 };

class HotMgr : public Single2<HotMgr>, public std::enable_shared_from_this<HotMgr> {
public:
    using Records = farsail::OrderedMap<std::string, std::shared_ptr<ABOne>>;
    using Action = std::function<void()>;

    // Resource address of the version reply (ends in '/'); empty: the build's address.
    std::string HotResURL;
    // The bundle records of this run by bundle name; null until the comparison ran.
    std::shared_ptr<Records> AbDatas;
    std::string StoreAppVersion;
    bool StoreAppForceUpdate = false;
    std::shared_ptr<LoadOverData> loadOver;
    // Packaged, downloaded and server version files; no SerVersion: no server table.
    std::shared_ptr<ABOne> InVersion;
    std::shared_ptr<ABOne> OutVersion;
    std::shared_ptr<ABOne> SerVersion;
    // Resource version id of the version file in use.
    int32_t VersionId = 0;
    int32_t oneLoadNum = 10;
    int64_t SumResSize = 0;
    int64_t LoadSize = 0;
    // The loading view ("UILoadRes") and its parts; unset when Init got another object.
    farsail::boot::TransformRef tran;
    farsail::engine::Ref<farsail::engine::ui::Text> MscText;
    farsail::engine::Ref<farsail::engine::ui::Text> SizeText;
    farsail::engine::Ref<farsail::engine::ui::Image> slider;
    farsail::boot::TransformRef NetStabelWarn;
    Action resOver;
    std::string Publicity;
    int64_t PublicityStartTime = 0;
    int64_t PublicityEndTime = 0;
    std::vector<DailyPublicity> DailyPublicityList;
    int64_t lastCheckTime = 0;
    int32_t MscTextIndex = 0;
    std::vector<std::string> MscTextStrs;
    farsail::engine::RoutineHandle MscTextIE{};
    // Art table of the current language: image asset path to its replacement.
    farsail::OrderedMap<std::string, std::string> FChineseDic;

    // Re-reads the channel id from the channel file.
    void LoadConifgJson();
    // Runs the update; `callback` when it is done; failCallBack(0) when the package is
    // not older than the downloads (the update stops there).
    void Init(const farsail::boot::TransformRef& _tran, Action callback,
              std::function<void(int)> failCallBack);
    // The version request; callback gets isNeedLoad. A failed request or a reply that
    // is no version reply takes the failure continuation instead.
    void CheckVersionBySer(std::function<void(bool)> callback);
    // Takes a version reply: the notices, the store version and the resource address;
    // isNeedLoad. A reply that is no version record changes nothing (logged): nothing.
    std::optional<bool> CheckVersionDataBack(const std::string& reply);
    // Fetches the server's version file into SerVersion (none without bytes).
    void LoadSerVersion(Action callback);
    // Makes one record per bundle name of the three tables (packaged, downloaded,
    // server, each in file order, header lines skipped; a name takes the size of the
    // first table listing it) and sets its download, package and delete flags.
    void CompareVersion();
    // Downloads the marked bundles over oneLoadNum chains; callback when all chains ended.
    void DownLoadRes(Action callback);
    // Saves the server's version file, loads the manifest and the art table, calls resOver.
    void LoadOver();
    void ShowLoadMsc(const std::string& str);
    // Shows str, str + ".", str + ".." and str + "..." in turn, one every 0.1 s.
    void ShowLoadMscContinue(const std::string& str);

    // The bundle of a bundle name through its record; null without records or record.
    farsail::engine::AssetBundle* LoadAB(const std::string& path);
    // With records: whether a record exists under the lower-cased path (end unused);
    // without: whether data folder + "/" + path + end exists.
    bool IsHaveRes(std::string_view path, std::string_view end) const;
    // IsHaveRes of "Res/Spine/<kind>/<id>/<id>_SkeletonData" with ".asset".
    bool IsHaveSkel(std::string_view kind, std::string_view id) const;
    // The art table's replacement of an image path outside simplified Chinese.
    std::string ModifyLanguage(const std::string& str) const;
    // Unloads the bundle of every record.
    void DelAb();
    // DelAb, then drops the singleton.
    void clear();

    // Bundle names whose download failed in this update (their old line is kept).
    const std::vector<std::string>& FailedDownloads() const { return m_failed; }
    // The files of this update that could not be saved, with why: the bundles by name, then
    // the version file (its record name, "version.txt"). The next start downloads them again.
    const std::vector<FailedSave>& UnsavedFiles() const { return m_unsaved; }

private:
    // The version record of a kind, read (local kinds within the call) and handed on.
    void LoadVersion(VersionType versionType, std::function<void(std::shared_ptr<ABOne>)> callback);
    // False when the packaged version file has no bytes (the update stops).
    bool LoadClientVersion();
    void CallCheckoutVersion();
    void OnCheckFailed();
    void DownLoadOne();
    // A bundle whose download failed: it keeps its old line and reads what that line describes.
    void MarkFailed(ABOne& record);
    void LoadDep();
    void ShowLoadSize();
    void StopMscAnimation();
    std::string SavedVersionText();

    std::function<void(int)> m_failCallBack;
    std::deque<std::string> m_pending;
    int32_t m_chainsLeft = 0;
    Action m_downloadsDone;
    std::vector<std::string> m_failed;
    std::vector<FailedSave> m_unsaved;
};

}  // namespace GameVersionSpace
