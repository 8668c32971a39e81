#include "resources/HotMgr.h"

#include <filesystem>
#include <system_error>

#include "boot/ConfigHost.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "resources/AssetPath.h"

namespace GameVersionSpace {

namespace {

using farsail::engine::Log;

bool IsHeaderKey(const std::string& key) { return key == "version" || key == "versionTime"; }

// The entry of name in a version file, or an empty line when there is no file or no entry.
std::shared_ptr<ResVersion> Entry(const std::shared_ptr<ABOne>& file, const std::string& name) {
    return file ? file->GetResVersion(name) : std::make_shared<ResVersion>();
}

}  // namespace

void HotMgr::CompareVersion() {
    Log::Info("比较");
    AbDatas = std::make_shared<Records>();
    farsail::OrderedMap<std::string, int64_t> names;
    for (const auto* file : {&InVersion, &OutVersion, &SerVersion}) {
        if (!*file) continue;
        for (const auto& [name, line] : (*file)->GetVersionDic()) {
            if (!IsHeaderKey(name) && names.count(name) == 0) names.insert({name, line->size});
        }
    }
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
            record->isNeedUrlDownLoad = !r->md5.empty() && r->md5 != (outHasBytes ? q->md5 : p->md5);
            record->isIn = r->md5.empty() || p->md5 == r->md5;
            record->isNeedDel = SerVersion->versionId != 0 && r->md5.empty() && !q->md5.empty();
            if (record->isNeedDel) {
                Log::Error("needDel:" + name);
                record->Del();
            }
        } else {
            record->isIn = q->md5.empty() || p->md5 == q->md5;
        }
        AbDatas->insert({name, std::move(record)});
    }
}

bool HotMgr::IsHaveRes(std::string_view path, std::string_view end) const {
    if (AbDatas) return AbDatas->count(AssetPath::GetPlatformPath(path)) > 0;
    std::error_code ec;
    const std::string file =
        farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath() + "/" + std::string(path) + std::string(end);
    return std::filesystem::exists(file, ec);
}

bool HotMgr::IsHaveSkel(std::string_view kind, std::string_view id) const {
    const std::string path = "Res/Spine/" + std::string(kind) + "/" + std::string(id) + "/" + std::string(id) + "_SkeletonData";
    return IsHaveRes(path, ".asset");
}

}  // namespace GameVersionSpace
