/*
 * Brings the local resource bundles up to the server's set before the game starts, then answers
 * lookups from the resulting table. Init compares the packaged and downloaded version files, and
 * control then passes through callbacks: version request, server table, CompareVersion,
 * DownLoadRes, LoadOver. AbDatas links the stages: the comparison fills it, the downloads and
 * failure handling adjust its records, and LoadAB and IsHaveRes read it afterwards. m_failed
 * decides which lines the saved version file takes from the old table, so it must be complete
 * before that file is written. Network and download callbacks hold weak pointers, so a late answer
 * does nothing once the manager is gone.
 */
#include "resources/HotMgr.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "boot/BuildCache.h"
#include "boot/ChannelConfig.h"
#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "net/ServerMonoSide.h"
#include "platform/base/Json.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "resources/ABData.h"
#include "resources/AssetLoad.h"
#include "resources/AssetPath.h"
#include "resources/BundleAssetSource.h"
#include "resources/HotConfig.h"
#include "util/MonoTool.h"
#include "util/PathTool.h"
#include "util/TextTool.h"

namespace GameVersionSpace {

namespace {

using farsail::engine::Log;

farsail::boot::ConfigHost& Host() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get();
}

// The header lines sit in the same table as the bundle lines, so CompareVersion has to skip them
// or it would make a bundle record named "version".
bool IsHeaderKey(const std::string& key) {
    return key == "version" || key == "versionTime";
}

// The entry of name in a version file, or an empty line when there is no file or no entry.
const ResVersion* Entry(const std::shared_ptr<ABOne>& file, const std::string& name) {
    // A shared empty line lets callers compare digests without a null check: an empty md5 means
    // the table does not list the name.
    static const ResVersion kNone;
    return file ? file->GetResVersion(name) : &kNone;
}

std::string FirstMessage() {
    switch (Config::language) {
        case Language::FChinese:
            return "檢查資源中...";
        case Language::English:
            return "Check resources";
        default:
            return "检查资源中...";
    }
}

// Members of a reply object, read leniently: a member of another type reads as absent.
std::string StringOf(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsString()
               ? std::string(it->value.GetString(), it->value.GetStringLength())
               : std::string();
}
int64_t Int64Of(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : 0;
}
// A number outside the 32-bit range also reads as 0: 3000000000 fails IsInt, so it is not
// truncated.
int32_t Int32Of(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}
// Only a JSON true counts; the number 1 or the string "true" gives false.
bool BoolOf(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

}  // namespace

// ---------------------------------------------------------------- start of the update

void HotMgr::LoadConifgJson() {
    farsail::boot::ReadChannelConfig(farsail::boot::ChannelRead::ChannelOnly);
}

void HotMgr::Init(const farsail::boot::TransformRef& _tran, Action callback,
                  std::function<void(int)> failCallBack) {
    // With updates off no record table is built: AbDatas stays null, so LoadAB returns null and
    // IsHaveRes looks in the data folder instead. The art table is read here because LoadDep,
    // which otherwise reads it, never runs on this path.
    if (!Config::IsOpenHot()) {
        FChineseDic = PathTool::ReadToDicStr(HotConfig::ArtReadPath());
        if (callback)
            callback();
        return;
    }
    farsail::resources::InstallBundleAssetSource();
    // Both callbacks are stored because the rest of the update can finish long after Init has
    // returned; LoadOver calls resOver as its last step.
    resOver = std::move(callback);
    m_failCallBack = std::move(failCallBack);
    // Only an object named "UILoadRes" is taken as the view. With another object, or with a child
    // missing, the references stay unset and the text and progress methods skip them.
    if (farsail::engine::SceneObject* view = _tran.Get(); view != nullptr && view->Name() == "UILoadRes") {
        tran = _tran;
        auto part = [&](const char* path) -> farsail::engine::SceneObject* {
            farsail::engine::Transform* found = view->GetTransform().Find(path);
            return found == nullptr ? nullptr : &found->Owner();
        };
        if (auto* o = part("middle/msc"))
            MscText = o->GetComponent<farsail::engine::ui::Text>();
        if (auto* o = part("middle/size"))
            SizeText = o->GetComponent<farsail::engine::ui::Text>();
        if (auto* o = part("middle/fg"))
            slider = o->GetComponent<farsail::engine::ui::Image>();
        NetStabelWarn = part("middle/net");
    }
    ShowLoadMsc(FirstMessage());
    // The build settings are applied before the version request, which sends
    // Config::ServerChannel.
    Config::buildSet = BuildCache::ReadData();
    if (Config::buildSet)
        farsail::boot::TakeChannelFromBuild(*Config::buildSet);
    // False ends the update here, either because the packaged file has no bytes or because
    // failCallBack(0) has already been called. resOver is not called in either case.
    if (!LoadClientVersion())
        return;
    CallCheckoutVersion();
}

// The callback gets the record whether or not the read succeeded, so the receiver has to look at
// thisBytes. It is called without a check and must not be empty.
void HotMgr::LoadVersion(VersionType versionType, std::function<void(std::shared_ptr<ABOne>)> callback) {
    auto record = std::make_shared<ABOne>();
    record->basePath(AssetPath::VersionName);
    record->isIn = versionType == VersionType::inVersion;
    record->isNeedUrlDownLoad = versionType == VersionType::serVersion;
    // HotResURL is filled by the version reply, so a server load has to come after that reply. An
    // empty address leaves urlPath as the record has it.
    if (versionType == VersionType::serVersion && !HotResURL.empty()) {
        record->urlPath = HotResURL + std::string(AssetPath::VersionName);
    }
    record->DownLoad(
        [record, callback = std::move(callback)](const std::optional<std::string>&) { callback(record); },
        true);
}

// Relies on the two local loads finishing inside the LoadVersion call: InVersion and OutVersion
// are dereferenced on the very next lines.
bool HotMgr::LoadClientVersion() {
    LoadVersion(VersionType::inVersion,
                [this](std::shared_ptr<ABOne> record) { InVersion = std::move(record); });
    if (!InVersion->thisBytes) {
        Log::Error("packaged version file has no bytes: " + InVersion->inPath);
        return false;
    }
    LoadVersion(VersionType::outVersion,
                [this](std::shared_ptr<ABOne> record) { OutVersion = std::move(record); });
    Log::Error("OutVersion.versionId:" + farsail::Format(OutVersion->versionId));
    // Id 0 stands for no usable downloaded set. Examples: package 5 and downloads 0 give 5;
    // package 5 and downloads 7 give 7; package 7 and downloads 5 give 7 and take the failure
    // callback.
    if (OutVersion->versionId == 0) {
        VersionId = InVersion->versionId;
    } else if (InVersion->versionId < OutVersion->versionId) {
        VersionId = OutVersion->versionId;
    } else if (InVersion->versionId == OutVersion->versionId && OutVersion->IsIncompleteSet()) {
        // An update from this very package that left lines old: the downloads build on
        // the package, so they stay and the next comparison completes them.
        VersionId = OutVersion->versionId;
    } else {
        VersionId = InVersion->versionId;
        // Without a failure callback the update carries on with the package's id. The callback is
        // copied first so that the function stays alive while it runs, even if the call drops this
        // manager and its members.
        if (m_failCallBack) {
            auto fail = m_failCallBack;
            fail(0);
            return false;
        }
    }
    Log::Error(Host().PersistentDataPath());
    Log::Error("versionId:" + farsail::Format(VersionId));
    return true;
}

// ---------------------------------------------------------------- version request

void HotMgr::CallCheckoutVersion() {
    std::weak_ptr<HotMgr> weak = weak_from_this();
    CheckVersionBySer([weak](bool isNeedLoad) {
        auto self = weak.lock();
        if (!self)
            return;
        auto afterCompare = [weak] {
            if (auto again = weak.lock())
                again->DownLoadRes([weak] {
                    if (auto last = weak.lock())
                        last->LoadOver();
                });
        };
        // A downloaded set left partly old by the last update is completed against the
        // server's table whatever the check answers.
        const bool incomplete = self->OutVersion && self->OutVersion->IsIncompleteSet();
        if (incomplete && !isNeedLoad)
            Log::Info("downloaded set incomplete: comparing with the server's version file");
        if (isNeedLoad || incomplete) {
            self->LoadSerVersion([weak, afterCompare] {
                if (auto again = weak.lock()) {
                    // This also runs when the server table could not be fetched: SerVersion is
                    // then null and the comparison falls back to the local tables, so the start
                    // still goes on.
                    again->CompareVersion();
                    afterCompare();
                }
            });
        } else {
            self->CompareVersion();
            self->LoadOver();
        }
    });
}

// Sends VersionId as localVersionId, so LoadClientVersion must have chosen it first. Exactly one
// outcome follows a usable answer or a failure: the callback with isNeedLoad, or OnCheckFailed.
void HotMgr::CheckVersionBySer(std::function<void(bool)> callback) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    const std::string appVersion = Host().AppVersion();
    const std::string deviceId =
        Config::usingSDK == 1 ? std::string() : farsail::engine::Engine::Get().App().deviceId;
    json.StartObject();
    json.Key("channel");
    json.Int(Config::ServerChannel);
    json.Key("localVersionId");
    json.Int(VersionId);
    json.Key("AppVersion");
    json.String(appVersion.c_str(), static_cast<rapidjson::SizeType>(appVersion.size()));
    json.Key("DeviceId");
    json.String(deviceId.c_str(), static_cast<rapidjson::SizeType>(deviceId.size()));
    json.Key("LastCheckTime");
    json.Int64(lastCheckTime);
    json.EndObject();
    const std::string body(buffer.GetString(), buffer.GetSize());
    Log::Info("请求热更检查");
    Log::Info(body);

    std::weak_ptr<HotMgr> weak = weak_from_this();
    // One handler serves both a failed request and a reply that arrives but cannot be read.
    auto onFail = [weak] {
        if (auto self = weak.lock())
            self->OnCheckFailed();
    };
    ServerMonoMain::Instance().CallServerMessage(
        "Game/CheckVersion", body,
        [weak, callback = std::move(callback), onFail](const std::string& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            Log::Info(reply);
            std::optional<bool> isNeedLoad = self->CheckVersionDataBack(reply);
            // An empty optional means an unreadable reply, which differs from a valid reply saying
            // false; only the latter lets the update continue.
            if (!isNeedLoad) {
                onFail();
                return;
            }
            if (callback)
                callback(*isNeedLoad);
        },
        onFail);
}

std::optional<bool> HotMgr::CheckVersionDataBack(const std::string& reply) {
    rapidjson::Document doc;
    const farsail::Result<void> parsed = farsail::ParseJsonObject(reply, doc);
    // The whole shape is checked before the first member is written, so a bad reply leaves the
    // earlier notices and address untouched. The parse result is tested first because doc can only
    // be searched when it holds an object.
    if (!parsed || !doc.HasMember("Data") || !doc["Data"].IsObject()) {
        Log::Error("version reply is not a version record");
        ServerMonoMain::NoteReplyFault("Game/CheckVersion",
                                       "version reply is not a version record: " +
                                           (parsed ? std::string("no \"Data\" object") : parsed.error()));
        return std::nullopt;
    }
    const rapidjson::Value& data = doc["Data"];
    Publicity = StringOf(data, "publicity");
    PublicityStartTime = Int64Of(data, "publicityStartTime");
    PublicityEndTime = Int64Of(data, "publicityEndTime");
    // The list is replaced, not extended, so a repeated check does not double the notices. A reply
    // without the array leaves it empty.
    DailyPublicityList.clear();
    if (auto list = data.FindMember("dailyPublicity"); list != data.MemberEnd() && list->value.IsArray()) {
        for (const auto& item : list->value.GetArray()) {
            if (!item.IsObject())
                continue;
            DailyPublicity notice;
            notice.Id = StringOf(item, "Id");
            notice.ChannelId = Int32Of(item, "ChannelId");
            notice.Title = StringOf(item, "Title");
            notice.Content = StringOf(item, "Content");
            notice.PosterId = Int32Of(item, "PosterId");
            notice.Priority = Int32Of(item, "Priority");
            notice.StartTime = Int64Of(item, "StartTime");
            notice.EndTime = Int64Of(item, "EndTime");
            notice.UpdateTime = Int64Of(item, "UpdateTime");
            notice.RenderId = StringOf(item, "RenderId");
            DailyPublicityList.push_back(std::move(notice));
        }
    }
    const std::string store = StringOf(data, "storeAppVersion");
    // Both store fields change only when the reply names a version other than the running one;
    // otherwise they keep their earlier values. The test is for difference, not order: a lower
    // store version counts too.
    if (!store.empty() && store != Host().AppVersion()) {
        StoreAppForceUpdate = Int32Of(data, "forceUpdate") == 1;
        StoreAppVersion = store;
    }
    HotResURL = StringOf(data, "hotResUrl");
    // A missing or non-boolean isNeedLoad reads as false, so such a reply still counts as valid.
    return BoolOf(data, "isNeedLoad");
}

// Shows the network warning, keeps it up for 1.6 seconds, then drops the loaded state and goes
// back to the "FirstLogin" scene. The delayed step captures nothing and reaches the managers
// through Instance(), so it does not depend on this object still existing.
void HotMgr::OnCheckFailed() {
    if (auto* net = NetStabelWarn.Get())
        net->SetActive(true);
    MonoTool::Instance().Wait(1.6f, [] {
        AssetLoad::Instance().Clear();
        ABData::Instance().Clear();
        HotMgr::Instance().clear();
        // A scene that is not registered is logged by the engine; nothing else to do here.
        (void)farsail::engine::Engine::Get().LoadSceneAsync("FirstLogin");
    });
}

// The callback runs with or without a server table; a null SerVersion is how later steps learn
// that there is none.
void HotMgr::LoadSerVersion(Action callback) {
    std::weak_ptr<HotMgr> weak = weak_from_this();
    LoadVersion(VersionType::serVersion,
                [weak, callback = std::move(callback)](std::shared_ptr<ABOne> record) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    if (record->thisBytes) {
                        self->SerVersion = std::move(record);
                    } else {
                        Log::Error("服务端版本文件不能为空!");
                        self->SerVersion = nullptr;
                    }
                    if (callback)
                        callback();
                });
}

// ---------------------------------------------------------------- comparison

void HotMgr::CompareVersion() {
    Log::Info("比较");
    AbDatas = std::make_shared<Records>();
    // Packaged, then downloaded, then server: the first table listing a name fixes both its place
    // and its size. That size feeds the progress total only, while expectedSize comes from the
    // server's line: with 100 in the package and 120 on the server, progress counts 100 and
    // expectedSize is 120.
    farsail::OrderedMap<std::string, int64_t> names;
    for (const auto* file : {&InVersion, &OutVersion, &SerVersion}) {
        if (!*file)
            continue;
        for (const auto& [name, line] : (*file)->GetVersionDic()) {
            if (!IsHeaderKey(name) && names.count(name) == 0)
                names.insert({name, line.size});
        }
    }
    // Once a downloaded version file exists, its lines are the baseline for what is new; before
    // that, the package's lines are.
    const bool outHasBytes = OutVersion && OutVersion->thisBytes && !OutVersion->thisBytes->empty();
    for (const auto& [name, size] : names) {
        auto record = std::make_shared<ABOne>();
        record->basePath(name);
        record->size = size;
        const auto p = Entry(InVersion, name);
        const auto q = Entry(OutVersion, name);
        if (SerVersion) {
            const auto r = Entry(SerVersion, name);
            record->md5 = r->md5;
            // Example with package digest A, downloaded B and server B: no download, and isIn is
            // false, so the downloaded copy is read. If the server has C, the bundle is
            // downloaded. If the server is back at A, isIn is true and the package copy is read.
            record->isNeedUrlDownLoad = !r->md5.empty() && r->md5 != (outHasBytes ? q->md5 : p->md5);
            record->isIn = r->md5.empty() || p->md5 == r->md5;
            // Deletes a bundle that was downloaded earlier and is no longer in the server's table.
            // The id test keeps a server table without a version id from deleting the downloads.
            record->isNeedDel = SerVersion->versionId != 0 && r->md5.empty() && !q->md5.empty();
            if (record->isNeedDel) {
                Log::Error("needDel:" + name);
                record->Del();
            }
            record->expectedSize = r->size;
        } else {
            // Without a server table the downloaded line wins wherever it exists and differs from
            // the package: package A with downloaded B reads the download, while no downloaded
            // line or an equal one reads the package.
            record->isIn = q->md5.empty() || p->md5 == q->md5;
            record->md5 = q->md5;
            record->expectedSize = q->size;
        }
        AbDatas->insert({name, std::move(record)});
    }
}

// ---------------------------------------------------------------- downloads

void HotMgr::DownLoadRes(Action callback) {
    if (!loadOver || loadOver->versionId != VersionId) {
        loadOver = std::make_shared<LoadOverData>();
        loadOver->versionId = VersionId;
    }
    SumResSize = 0;
    m_pending.clear();
    m_failed.clear();
    m_unsaved.clear();
    if (AbDatas) {
        for (const auto& [name, record] : *AbDatas) {
            if (!record->isNeedUrlDownLoad)
                continue;
            m_pending.push_back(name);
            SumResSize += record->size;
        }
    }
    if (m_pending.empty()) {
        if (callback)
            callback();
        return;
    }
    ShowLoadMsc(farsail::text::ReplaceAll("加载资源中(x)", "x", TextTool::ToMStr(SumResSize)));
    LoadSize = 0;
    ShowLoadSize();
    m_downloadsDone = std::move(callback);
    // At least one chain is needed: with none, nothing would call DownLoadOne and the stored
    // continuation would never run. The count is set before the first chain starts because a chain
    // may end at once.
    m_chainsLeft = std::max(oneLoadNum, 1);
    // The limit is copied because DownLoadOne lowers m_chainsLeft when the queue is empty. With 3
    // bundles and 10 chains, a loop bounded by the live count would stop after 7 starts with 6
    // still counted; the 3 running chains could not bring that to 0.
    for (int32_t i = 0, chains = m_chainsLeft; i < chains; ++i) DownLoadOne();
}

// One step of a chain: take the next name, download it, and come back here from its callback. Each
// chain therefore has one download open at a time, and the last chain to find the queue empty runs
// the continuation.
void HotMgr::DownLoadOne() {
    if (m_pending.empty()) {
        // The first chain to run dry sets the total to 0: later progress shows a full bar.
        SumResSize = 0;
        if (--m_chainsLeft == 0) {
            // Moved out before the call so that the member is already free if the continuation
            // starts another download run.
            Action done = std::move(m_downloadsDone);
            if (done)
                done();
        }
        return;
    }
    const std::string name = m_pending.front();
    m_pending.pop_front();
    std::shared_ptr<ABOne> record = AbDatas->at(name);
    std::weak_ptr<HotMgr> weak = weak_from_this();
    record->DownLoad(
        [weak, record](const std::optional<std::string>& bytes) {
            auto self = weak.lock();
            if (!self)
                return;
            if (!bytes)
                self->MarkFailed(*record);
            // A failed bundle is counted as well, so the progress figure still moves on when a
            // download is lost.
            self->LoadSize += record->size;
            self->ShowLoadSize();
            self->DownLoadOne();
        },
        false);
}

// Used for failed downloads and for failed saves. Example with package A, downloaded B and server
// C: the record goes back to B and reads the downloaded copy. With no downloaded line it reads
// from the package.
void HotMgr::MarkFailed(ABOne& record) {
    // The copy on disk stays what the old downloaded line describes: read it (or the
    // package) as that line says, and hold it to that line's digest.
    m_failed.push_back(record.basePath());
    const auto p = Entry(InVersion, record.basePath());
    const auto q = Entry(OutVersion, record.basePath());
    record.isIn = q->md5.empty() || p->md5 == q->md5;
    record.md5 = q->md5;
    record.expectedSize = q->md5.empty() ? -1 : q->size;
}

void HotMgr::ShowLoadSize() {
    if (auto* size = SizeText.Get())
        size->SetText(farsail::text::ReplaceAll("已加载x", "x", TextTool::ToMStr(LoadSize)));
    if (auto* bar = slider.Get()) {
        // A total of 0 shows as full, which also avoids dividing by zero; 50 of 200 gives 0.25.
        const double fill =
            SumResSize > 0 ? static_cast<double>(LoadSize) / static_cast<double>(SumResSize) : 1.0;
        bar->SetFillAmount(static_cast<float>(std::clamp(fill, 0.0, 1.0)));
    }
}

// ---------------------------------------------------------------- finish

std::string HotMgr::SavedVersionText() {
    if (m_failed.empty())
        return *SerVersion->thisBytes;
    // Some lines stay old: the file keeps the id this update started from (it does not
    // claim the server's set) and carries the mark, so the next start fetches what is missing.
    VersionTable table = SerVersion->GetVersionDic();
    // The version line keeps its id in the md5 field. Example: an update from 5 to 7 that loses
    // one bundle is saved with id 5, the new lines for the rest and the old line for that bundle.
    if (auto header = table.find("version"); header != table.end())
        header.value().md5 = farsail::Format(VersionId);
    for (const std::string& name : m_failed) {
        const ResVersion* old = Entry(OutVersion, name);
        // A bundle never downloaded before has no old line to restore. Dropping its line makes the
        // next comparison see an empty digest, which differs from the server's and marks the
        // bundle for download.
        if (old->md5.empty()) {
            table.erase(name);
        } else {
            table[name] = *old;
        }
    }
    return WriteVersionText(table, true);
}

// Finishes the update, and calls itself again later while bundle saves are still being written. If
// the process ends during that wait, the old version file is still in place, so the next
// comparison starts from the old lines.
void HotMgr::LoadOver() {
    // The version file goes last: after every bundle save has reached the disk.
    if (ABOne::SavesPending()) {
        std::weak_ptr<HotMgr> weak = weak_from_this();
        MonoTool::Instance().StartRoutine([] { return ABOne::SavesPending(); },
                                          [weak] {
                                              if (auto self = weak.lock())
                                                  self->LoadOver();
                                          });
        return;
    }
    // Must come before SavedVersionText: a bundle that was downloaded but not written has to be in
    // m_failed, or the version file would list a digest the disk does not hold.
    for (FailedSave& failed : ABOne::TakeFailedSaves()) {
        if (AbDatas && AbDatas->count(failed.name) > 0)
            MarkFailed(*AbDatas->at(failed.name));
        m_unsaved.push_back(std::move(failed));
    }
    if (SerVersion && SerVersion->thisBytes) {
        if (auto saved = ABOne::SaveFile(VersionConst::outPath(), SavedVersionText()); !saved)
            m_unsaved.push_back({std::string(AssetPath::VersionName), saved.error()});
        // The id moves to the server's only when no bundle was left old. It follows the bundles
        // and not the version file: a failed save of that file alone still moves it.
        if (m_failed.empty()) {
            VersionId = SerVersion->versionId;
        } else {
            Log::Error("bundles left old, the saved set stays at its version id: " +
                       farsail::Format(static_cast<int64_t>(m_failed.size())));
        }
        Log::Error("versionId:" + farsail::Format(VersionId));
    }
    StopMscAnimation();
    // Runs before the continuation so that start-up code finds the manifest and the art table
    // already loaded.
    LoadDep();
    // Called through a copy because the continuation may drop this manager, and resOver with it.
    // No member is touched after the call.
    Action over = resOver;
    if (over)
        over();
}

// The manifest is opened through its record, so CompareVersion must have run. Without such a
// record the art table is not read either and keeps its earlier content.
void HotMgr::LoadDep() {
    const std::string manifest(AssetPath::DepBundlePath);
    if (AbDatas && AbDatas->count(manifest) > 0) {
        AbDatas->at(manifest)->LoadDep();
        FChineseDic = PathTool::ReadToDicStr(HotConfig::ArtReadPath());
    } else {
        Log::Info("找不到:" + manifest);
    }
}

// ---------------------------------------------------------------- view

void HotMgr::ShowLoadMsc(const std::string& str) {
    if (auto* msc = MscText.Get())
        msc->SetText(str);
}

void HotMgr::ShowLoadMscContinue(const std::string& str) {
    if (MscText.Get() == nullptr)
        return;
    // Stops the previous routine first; otherwise two would run and both would advance the same
    // index.
    StopMscAnimation();
    MscTextStrs = {str, str + ".", str + "..", str + "..."};
    MscTextIndex = 0;
    std::weak_ptr<HotMgr> weak = weak_from_this();
    MscTextIE = MonoTool::Instance().UpdateCall(0.1f, [weak] {
        auto self = weak.lock();
        if (!self || self->MscTextStrs.empty())
            return;
        self->ShowLoadMsc(self->MscTextStrs[static_cast<size_t>(self->MscTextIndex)]);
        // Wraps at the end of the list, so four texts give the indexes 0, 1, 2, 3, 0.
        self->MscTextIndex = (self->MscTextIndex + 1) % static_cast<int32_t>(self->MscTextStrs.size());
    });
}

// May be called repeatedly: the handle is reset, so a second call finds nothing to stop. A missing
// MonoTool is tolerated.
void HotMgr::StopMscAnimation() {
    if (auto* mono = MonoTool::Find(); mono != nullptr && !MscTextIE.Empty())
        mono->StopRoutine(MscTextIE);
    MscTextIE = {};
}

// ---------------------------------------------------------------- queries

farsail::engine::AssetBundle* HotMgr::LoadAB(const std::string& path) {
    if (!AbDatas)
        return nullptr;
    auto it = AbDatas->find(path);
    if (it == AbDatas->end()) {
        Log::Info("找不到:" + path);
        return nullptr;
    }
    return it->second->LoadAb();
}

bool HotMgr::IsHaveRes(std::string_view path, std::string_view end) const {
    if (AbDatas)
        return AbDatas->count(AssetPath::GetPlatformPath(path)) > 0;
    std::error_code ec;
    const std::string file = Host().DataPath() + "/" + std::string(path) + std::string(end);
    // The error code form keeps a file system error from throwing; such an error reads as "not
    // there".
    return std::filesystem::exists(file, ec);
}

bool HotMgr::IsHaveSkel(std::string_view kind, std::string_view id) const {
    const std::string path =
        "Res/Spine/" + std::string(kind) + "/" + std::string(id) + "/" + std::string(id) + "_SkeletonData";
    return IsHaveRes(path, ".asset");
}

std::string HotMgr::ModifyLanguage(const std::string& str) const {
    if (Config::language == Language::chinese)
        return str;
    // A path without a replacement comes back unchanged, so callers can use the result directly.
    // This also holds before the art table is loaded, when it is empty.
    auto it = FChineseDic.find(str);
    return it == FChineseDic.end() ? str : it->second;
}

// The records stay in AbDatas, so IsHaveRes gives the same answers afterwards.
void HotMgr::DelAb() {
    if (!AbDatas)
        return;
    for (const auto& [name, record] : *AbDatas) record->ClearAb();
}

void HotMgr::clear() {
    // The bundles and the text routine are reached through members, so both are dealt with before
    // the base class lets go of the instance.
    DelAb();
    StopMscAnimation();
    Single2<HotMgr>::clear();
}

}  // namespace GameVersionSpace
