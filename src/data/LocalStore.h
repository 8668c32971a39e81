#pragma once
// The local store: the client's own part of the data tree kept between runs in
// "CenterJson.txt" under "DataCenter" in the persistent folder (Config::DataCenterJsonPath).
//
// The file is one UTF-8 JSON text of a complete TreeData::Root in which only Local,
// Our.Account and Our.Role carry live values; everything else holds a fresh node's
// defaults. The account's Password and Token are written as "": their values live in
// the credential store (data/CredentialStore.h) under kPasswordName and kTokenName.
//
// Load sets AllValueData.rootData:
//   - no file: an information line "路径不存在:<path>", then a fresh tree with the
//     default settings (SceneMainData::SetDefaultLocalData) and the kept credentials;
//   - an empty file, or a text that is no root: one warning line and the same fresh
//     tree with defaults and the kept credentials;
//   - a root: that tree, the credentials put back from the credential store; a file
//     that still holds a password or token in clear has them moved into the
//     credential store and is rewritten at once without them;
//   - a file that exists but cannot be read: the error, and rootData stays as it was.
// Save writes the live Local, Our.Account (a copy with the credentials blanked; the
// live account keeps them) and Our.Role into a fresh root, stores the credentials
// first as one record: when the account holds a password or a token, or when it is the
// account that held them and has been blanked (a logout); a fresh account that never held
// them leaves them kept, and replaces the file atomically: a failed write leaves the old
// file whole. A credential store that refuses costs only the credentials: the file is
// written all the same, one warning line names the cause, and the credentials stay where
// they were (the credential store's old record; a file that still held them in clear,
// its move refused at load, keeps them in clear until the credential store takes them;
// nothing is newly written in clear). No tree: nothing is written. Main thread only; both
// block until the file is read or written.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

namespace TreeData {
class Root;
}

namespace farsail {

struct LocalStore {
    static constexpr std::string_view kPasswordName = "account.password";
    static constexpr std::string_view kTokenName = "account.token";

    // Loads the store into AllValueData.rootData; the text read (trimmed; "" without a file).
    [[nodiscard]] static Result<std::string> Load();
    // Writes the store from the live tree; the text written ("" when there is no tree).
    [[nodiscard]] static Result<std::string> Save();
    // The text a save writes from the live tree ("" when there is no tree); writes nothing.
    [[nodiscard]] static std::string Serialize();
    // The warning lines of the loads and saves since the last call (the latest 16), oldest
    // first, and forgets them. Each also went to the game's log, which may be off: a program
    // tells them itself.
    [[nodiscard]] static std::vector<std::string> TakeWarnings();

    // Writes the file's text into the replace's stream; false aborts the replace.
    // Tests install one that fails part way; empty restores the plain writer.
    using Writer = std::function<bool(std::ostream& out, std::string_view text)>;
    static void SetWriter(Writer writer);
};

}  // namespace farsail
