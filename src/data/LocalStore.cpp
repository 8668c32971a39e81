#include "data/LocalStore.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/base/PlatformService.h"
#include "boot/Config.h"
#include "data/AllValueData.h"
#include "data/CredentialStore.h"
#include "data/TreeJson.h"
#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "scene/SceneMainData.h"
#include "data/generated/TreeData_Root.gen.h"
#include "platform/engine/Log.h"
#include "util/FileUtil.h"
#include "util/TextTool_files.h"

namespace farsail {
namespace {

LocalStore::Writer& InstalledWriter() {
    static LocalStore::Writer writer;
    return writer;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

void LoadDefaults() {
    AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
    SceneMainData::SetDefaultLocalData();
}

// Puts the kept credentials back into the loaded account, or, when the file still
// held them in clear, moves them into the credential store. True when the file must
// be rewritten.
bool SettleCredentials(TreeData::Account& account) {
    CredentialStore& store = farsail::PlatformService<farsail::CredentialStore>::Get();
    if (!account.Password().empty() || !account.Token().empty()) {
        Result<void> password = account.Password().empty() ? Ok() : store.Store(LocalStore::kPasswordName, account.Password());
        Result<void> token = account.Token().empty() ? Ok() : store.Store(LocalStore::kTokenName, account.Token());
        if (!password || !token) {
            engine::Log::Warning("CenterJson.txt holds credentials in clear and the credential store refused them: " +
                                 (password ? token.error() : password.error()));
            return false;
        }
        return true;
    }
    Result<std::vector<std::optional<std::string>>> kept =
        store.LoadEach({LocalStore::kPasswordName, LocalStore::kTokenName});
    if (!kept) {
        engine::Log::Warning("local store: the credential store cannot be read: " + kept.error());
        return false;
    }
    if ((*kept)[0]) {
        account.Password(*(*kept)[0]);
    }
    if ((*kept)[1]) {
        account.Token(*(*kept)[1]);
    }
    return false;
}

}  // namespace

void LocalStore::SetWriter(Writer writer) {
    InstalledWriter() = std::move(writer);
}

Result<std::string> LocalStore::Load() {
    const std::string path = Config::DataCenterJsonPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        engine::Log::Info("路径不存在:" + path);
        LoadDefaults();
        return std::string();
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        return Error{"local store " + path + " is not a file"};
    }
    Result<std::string> read = TextToolFiles::ReadText(path);
    if (!read) {
        return Error{read.error()};
    }
    std::string_view body = *read;
    if (body.substr(0, 3) == "\xEF\xBB\xBF") {
        body.remove_prefix(3);
    }
    std::string text(Trim(body));
    if (text.empty()) {
        engine::Log::Warning("local store " + path + " is empty: loading the defaults");
        LoadDefaults();
        return text;
    }
    Result<std::shared_ptr<TreeData::Root>> root = TreeJson::Read<TreeData::Root>(text);
    if (!root) {
        engine::Log::Warning("local store " + path + " is damaged, loading the defaults: " + root.error());
        LoadDefaults();
        return text;
    }
    AllValueData::Instance().rootData = *root;
    if (SettleCredentials(*(*root)->Our()->Account())) {
        Result<std::string> saved = Save();
        if (!saved) {
            engine::Log::Warning("local store: rewriting " + path + " without credentials failed: " + saved.error());
        }
    }
    return text;
}

Result<std::string> LocalStore::Save() {
    const std::shared_ptr<TreeData::Root> live = AllValueData::Instance().rootData;
    if (!live) {
        return std::string();
    }
    const std::shared_ptr<TreeData::Account>& account = live->Our()->Account();
    CredentialStore& store = farsail::PlatformService<farsail::CredentialStore>::Get();
    Result<void> stored = store.StoreEach({{kPasswordName, account->Password()}, {kTokenName, account->Token()}});
    if (!stored) {
        return Error{stored.error()};
    }

    TreeData::Root fresh;
    if (live->Local()) {
        fresh.Local(live->Local());
    }
    auto blanked = std::make_shared<TreeData::Account>(*account);
    blanked->Password("");
    blanked->Token("");
    fresh.Our()->Account(std::move(blanked));
    if (live->Our()->Role()) {
        fresh.Our()->Role(live->Our()->Role());
    }
    std::string text = TreeJson::Write(fresh);

    const Writer& custom = InstalledWriter();
    Result<void> written = WriteFileAtomic(Config::DataCenterJsonPath(), [&](std::ostream& out) {
        if (custom) {
            return custom(out, text);
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    });
    if (!written) {
        return Error{written.error()};
    }
    return text;
}

}  // namespace farsail
