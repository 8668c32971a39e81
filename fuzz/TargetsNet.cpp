// Fuzz targets of the network, download, local-file and SDK-bridge readers (FuzzTargets.h).
// Readers that touch files work in one temporary folder of the process, under a headless
// configuration host and a file credential store of their own.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTargets.h"
#include "boot/ChannelConfig.h"
#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "data/AllValueData.h"
#include "data/CredentialStore.h"
#include "data/LocalStore.h"
#include "data/TreeJson.h"
#include "data/generated/TreeData.gen.h"
#include "net/Compression.h"
#include "net/CryptionTool.h"
#include "net/NetMgr.h"
#include "net/PushEvent.h"
#include "net/SocketMgr.h"
#include "net/XXTea.h"
#include "platform/android/FakeCrossAdapter.h"
#include "platform/android/FakeJava.h"
#include "platform/base/Base64.h"
#include "platform/base/Compression.h"
#include "platform/base/FileUtil.h"
#include "platform/base/JsonMapper.h"
#include "platform/base/Limits.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "platform/skeleton/Skeleton.h"
#include "resources/ABOne.h"
#include "resources/HotMgr.h"
#include "resources/ResourceComponentTypes.h"
#include "scene/PathFinding.h"
#include "sdk/AndroidClassName.h"
#include "sdk/OmSdk.h"
#include "sdk/adapter/AheadSetting.h"
#include "sdk/adapter/Boxes.h"
#include "sdk/adapter/SDK.h"
#include "sdk/cross/CrossContext.h"
#include "sdk/cross/NativeProxy.h"
#include "sdk/second/JsonObject.h"
#include "tables/TableBytes.h"
#include "tables/rows/Rows.gen.h"
#include "ui/UIComponentTypes.h"
#include "util/MyZip.h"
#include "util/TextTool.h"

namespace farsail::fuzz {
namespace {

namespace fs = std::filesystem;

// The process's folder, engine, configuration host and credential store; made on first use.
struct Sandbox {
    fs::path root = fs::temp_directory_path() / ("farsail_fuzz_net_" + std::to_string(::getpid()));
    engine::Engine engine;
    std::shared_ptr<boot::HeadlessConfigHost> host;

    Sandbox() {
        std::error_code ec;
        fs::remove_all(root, ec);
        host = std::make_shared<boot::HeadlessConfigHost>(root);
        fs::create_directories(host->PersistentDataPath());
        fs::create_directories(host->StreamingAssetsPath());
        PlatformService<boot::ConfigHost>::Install(host);
        PlatformService<CredentialStore>::Install(
            std::make_shared<FileCredentialStore>(FileCredentialStore::DefaultPath()));
    }
    ~Sandbox() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Sandbox& Box() {
    static Sandbox sandbox;
    return sandbox;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> ReadFile(const fs::path& path) {
    Result<std::string> read = ReadFileBytes(path);
    return read ? std::optional<std::string>(std::move(*read)) : std::nullopt;
}

// The fresh data tree the readers that write into it start from.
std::shared_ptr<TreeData::Root>& FreshRoot() {
    AllValueData& data = AllValueData::Instance();
    data.rootData = std::make_shared<TreeData::Root>();
    return data.rootData;
}

// Whether the reply or record text cannot have named the push command "msg" (escapes
// included), so the frame cannot have reached the tree.
bool CannotNameMsg(std::string_view bytes) {
    return bytes.find("\"msg\"") == std::string_view::npos && bytes.find("\\u") == std::string_view::npos;
}

// A mapped record that reads writes back and reads again to the same text.
template <class T>
void MappedRoundTrip(const char* target, std::string_view bytes) {
    Result<T> read = json::FromJson<T>(bytes);
    if (!read) {
        return;
    }
    const std::string written = json::ToJson(*read);
    Result<T> again = json::FromJson<T>(written);
    if (!again || json::ToJson(*again) != written) {
        Broken(target, "a record read does not round-trip");
    }
}

}  // namespace

// ------------------------------------------------------------------ resource update

void VersionFile(std::string_view bytes) {
    Box();
    ABOne record;
    record.basePath("version.txt");
    record.thisBytes = std::string(bytes);
    const VersionTable& table = record.GetVersionDic();
    const fs::path folder = ABOne::AssetBundlePath();
    for (const auto& [path, line] : table) {
        if (path == "version" && !ParseInt32(line.md5)) {
            Broken("version_file", "a version id that is no integer was kept");
        }
        if (path != "version" && path != "versionTime" && !SafeJoin(folder, path)) {
            Broken("version_file", "a bundle name leaving the bundle folder was kept");
        }
    }
    // A second look gives the same table, not a second parse.
    if (&record.GetVersionDic() != &table) {
        Broken("version_file", "the table was parsed again");
    }
}

void VersionReply(std::string_view bytes) {
    Box();
    auto manager = std::make_shared<GameVersionSpace::HotMgr>();
    manager->Publicity = "before";
    manager->HotResURL = "https://before/";
    manager->DailyPublicityList.resize(1);
    const std::optional<bool> read = manager->CheckVersionDataBack(std::string(bytes));
    if (!read && (manager->Publicity != "before" || manager->HotResURL != "https://before/" ||
                  manager->DailyPublicityList.size() != 1)) {
        Broken("version_reply", "a refused reply changed the manager");
    }
}

// ------------------------------------------------------------------ push channel

void PushFrames(std::string_view bytes) {
    Box();
    std::shared_ptr<TreeData::Root>& root = FreshRoot();
    const std::string before = TreeJson::Write(*root);
    SocketMgr::Instance().SocketReceivedFunc(std::string(bytes));
    if (CannotNameMsg(bytes) && TreeJson::Write(*AllValueData::Instance().rootData) != before) {
        Broken("push_frames", "a frame that is no push changed the tree");
    }
    // The frame's records as the scripts read them.
    MappedRoundTrip<SocketReceivedPkg<>>("push_frames", bytes);
    MappedRoundTrip<SocketMessage>("push_frames", bytes);
    Result<PushTemOver> over = PushTemOver::ToData(bytes);
    if (over) {
        Result<PushTemOver> again = PushTemOver::ToData(json::ToJson(*over));
        if (!again || json::ToJson(*again) != json::ToJson(*over)) {
            Broken("push_frames", "PushTemOver does not round-trip");
        }
    }
}

// ------------------------------------------------------------------ TCP command channel

namespace {

using Replies = std::vector<NetMgr::ReplyReader::Reply>;

// Feeds `parts` in order, each in pieces no larger than the reader asks for.
Replies Frame(const std::vector<std::string_view>& parts, bool& ended) {
    NetMgr::ReplyReader reader;
    Replies replies;
    for (std::string_view part : parts) {
        while (!part.empty() && !reader.Ended()) {
            const size_t take = std::min(part.size(), reader.Wanted());
            if (auto reply = reader.Take(part.substr(0, take))) {
                replies.push_back(std::move(*reply));
            }
            part.remove_prefix(take);
        }
    }
    ended = reader.Ended();
    return replies;
}

// The published XXTEA decryption: the check on what the channel encrypts.
void XXTeaDecrypt(std::vector<uint32_t>& v, const std::array<uint32_t, 4>& k) {
    const size_t n = v.size();
    if (n < 2) {
        return;
    }
    constexpr uint32_t kDelta = 0x9E3779B9u;
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    uint32_t z = 0;
    while (rounds-- > 0) {
        const uint32_t e = (sum >> 2) & 3;
        for (size_t p = n; p-- > 0;) {
            z = v[p == 0 ? n - 1 : p - 1];
            const uint32_t mx =
                (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
            y = v[p] -= mx;
        }
        sum -= kDelta;
    }
}

std::vector<uint32_t> Words(std::string_view bytes) {
    std::vector<uint32_t> words((bytes.size() + 3) / 4, 0);
    for (size_t i = 0; i < bytes.size(); ++i) {
        words[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
    }
    return words;
}

}  // namespace

// The stream is framed whole and again cut at every split point (at most 256 of
// them for long inputs): the replies and the end of reception must not depend on how
// the bytes arrive. A reply body then goes through the body cipher under a key taken
// from its first bytes and must decrypt back. A grown input (Grown) pads the stream with
// zero bytes past a whole reply of the largest body; it is framed whole only, for the
// bounds of the bodies (cutting and sealing megabytes would slow the run down for nothing).
void TcpStream(std::string_view input) {
    Box();
    const std::string_view bytes =
        Grown(input, NetMgr::RecviceHeadLength + limits::kMaxPushMessageBytes, '\0');
    bool ended = false;
    const Replies whole = Frame({bytes}, ended);
    for (const auto& reply : whole) {
        if (reply.body.empty() || reply.body.size() > limits::kMaxPushMessageBytes) {
            Broken("tcp_stream", "a reply body outside its bounds");
        }
    }
    if (IsGrown(input)) {
        return;
    }
    const size_t step = bytes.size() <= 256 ? 1 : bytes.size() / 256;
    for (size_t cut = 0; cut <= bytes.size(); cut += step) {
        bool endedCut = false;
        if (Frame({bytes.substr(0, cut), bytes.substr(cut)}, endedCut) != whole || endedCut != ended) {
            Broken("tcp_stream", "the replies depend on where the stream was cut");
        }
    }
    const std::string_view body = whole.empty() ? bytes : std::string_view(whole.front().body);
    const size_t keyBytes = body.empty() ? 0 : static_cast<unsigned char>(body[0]) % 20;
    const std::string_view key =
        body.substr(body.empty() ? 0 : 1, std::min(keyBytes, body.size() - (body.empty() ? 0 : 1)));
    const std::string_view data = body.substr(std::min(body.size(), 1 + key.size()));
    const std::string sealed = XXTea::Encrypt2(data, key);
    if (data.empty() ? !sealed.empty() : sealed.size() != 4 * ((data.size() + 3) / 4 + 1)) {
        Broken("tcp_stream", "the sealed body has the wrong size");
    }
    if (!key.empty() && !data.empty()) {
        std::vector<uint32_t> v = Words(sealed);
        std::vector<uint32_t> k = Words(key);
        k.resize(4, 0);
        XXTeaDecrypt(v, {k[0], k[1], k[2], k[3]});
        const std::vector<uint32_t> plain = Words(data);
        if (v.back() != data.size() || !std::equal(plain.begin(), plain.end(), v.begin())) {
            Broken("tcp_stream", "the sealed body does not decrypt to the body");
        }
    }
}

// ------------------------------------------------------------------ game server replies

void SyncPos(std::string_view bytes) {
    Box();
    FreshRoot();
    PathFinding& finder = PathFinding::Instance();
    const size_t positions = finder.posLsts.size();
    const size_t roles = finder.firstRole.size();
    if (!finder.SetDataByServerJson(std::string(bytes)) &&
        (finder.posLsts.size() != positions || finder.firstRole.size() != roles)) {
        Broken("sync_pos", "a refused reply changed the shown positions");
    }
}

// The check reply through the reader the sign-in uses: a confirmed id lands in the
// tree, anything else leaves the tree's user name as it was.
void AccountCheck(std::string_view bytes) {
    Box();
    std::shared_ptr<TreeData::Root>& root = FreshRoot();
    root->Our()->Account()->Username("before");
    std::string id;
    try {
        id = OmSdk::ReadCheckReply(std::string(bytes));
    } catch (const std::runtime_error&) {
        id.clear();
    }
    if (root->Our()->Account()->Username() != (id.empty() ? "before" : id)) {
        Broken("account_check", "the user name is not the confirmed id");
    }
    MappedRoundTrip<OmSdk::CheckRes>("account_check", bytes);
}

// ------------------------------------------------------------------ bodies and codecs

// The first byte picks the "Content-Encoding" (gzip in two spellings, another one,
// none); the rest is the body.
void GzipBody(std::string_view bytes) {
    Box();
    if (bytes.empty()) {
        return;
    }
    static const std::array<std::optional<std::string>, 4> kEncodings = {
        std::string("gzip"), std::string("GZip"), std::string("br"), std::nullopt};
    const auto& encoding = kEncodings[static_cast<unsigned char>(bytes[0]) % kEncodings.size()];
    const std::string_view body = bytes.substr(1);
    Result<std::string> text = TextTool::GzipToString(encoding, body, "https://fuzz/", 1u << 20);
    if (!text) {
        if (!encoding || (*encoding != "gzip" && *encoding != "GZip")) {
            Broken("gzip_body", "a body that is not marked gzip was refused");
        }
        return;
    }
    // What was decoded encodes and decodes to itself.
    Result<std::string> again =
        TextTool::GzipToString(std::string("gzip"), GzipCompress(*text), "https://fuzz/");
    if (!again || *again != *text) {
        Broken("gzip_body", "a decoded body does not round-trip");
    }
}

// The cipher text under the test key, the Base64 text and the deflate codec over the
// same bytes; each decoded value encodes and decodes to itself.
void CipherTexts(std::string_view bytes) {
    static const std::string kKey = "0123456789abcdef";
    if (Result<std::string> plain = CryptionTool::Decrypt(bytes, kKey)) {
        Result<std::string> sealed = CryptionTool::Encrypt(*plain, kKey);
        Result<std::string> again =
            sealed ? CryptionTool::Decrypt(*sealed, kKey) : Result<std::string>(Error{"-"});
        if (!again || *again != *plain) {
            Broken("cipher_texts", "a decrypted text does not round-trip");
        }
    }
    if (Result<std::string> decoded = Base64Decode(bytes)) {
        Result<std::string> again = Base64Decode(Base64Encode(*decoded));
        if (!again || *again != *decoded) {
            Broken("cipher_texts", "a Base64 text does not round-trip");
        }
    }
    Result<std::string> inflated = Compression::deCompressBytes(bytes);
    if (inflated) {
        Result<std::string> again = Compression::deCompressBytes(Compression::compressBytes(*inflated));
        if (!again || *again != *inflated) {
            Broken("cipher_texts", "a deflated text does not round-trip");
        }
    }
    std::istringstream in{std::string(bytes)};
    auto stream = Compression::deCompressStream(in);
    if (stream.ok() != inflated.ok() || (stream && (*stream)->str() != *inflated)) {
        Broken("cipher_texts", "the stream and the byte form of the codec disagree");
    }
}

// ------------------------------------------------------------------ local data

namespace {

// A row class's byte form: what reads encodes, reads again and encodes to the same
// bytes; a refused file leaves an empty table.
template <class R>
void TableBytesOf(std::string_view bytes) {
    const tables::RowOps& ops = R::Ops();
    std::shared_ptr<void> table = ops.makeTable();
    if (!tables::DecodeTable(bytes, ops, table.get())) {
        if (ops.size(table.get()) != 0) {
            Broken("table_bytes", "a refused file left rows behind");
        }
        return;
    }
    const std::string written = tables::EncodeTable(ops, table.get());
    std::shared_ptr<void> again = ops.makeTable();
    if (!tables::DecodeTable(written, ops, again.get()) || tables::EncodeTable(ops, again.get()) != written ||
        ops.size(again.get()) != ops.size(table.get())) {
        Broken("table_bytes", "a table read does not round-trip");
    }
}

}  // namespace

// Row classes with every column kind (int, long, float, text, translated text); the
// envelope's tag names the class a file was written for.
void TableBytes(std::string_view bytes) {
    Box();
    TableBytesOf<Table::Mounts>(bytes);
    TableBytesOf<Table::Barrage_system>(bytes);
    TableBytesOf<Table::DollarSign>(bytes);
    TableBytesOf<Table::Fashion_shop>(bytes);
    TableBytesOf<Table::explore_pirate>(bytes);
}

// "CenterJson.txt" read whole: what loads saves, loads again and saves the same text.
void LocalStoreFile(std::string_view bytes) {
    Sandbox& box = Box();
    std::error_code ec;
    fs::remove_all(fs::path(FileCredentialStore::DefaultPath()).parent_path(), ec);
    WriteFile(Config::DataCenterJsonPath(), bytes);
    AllValueData::Instance().rootData.reset();
    if (!LocalStore::Load()) {
        return;
    }
    if (!AllValueData::Instance().rootData) {
        Broken("local_store", "a load succeeded without a tree");
    }
    Result<std::string> saved = LocalStore::Save();
    if (!saved) {
        return;
    }
    AllValueData::Instance().rootData.reset();
    Result<std::string> again = LocalStore::Load() ? LocalStore::Save() : Result<std::string>(Error{"-"});
    if (!again || *again != *saved) {
        Broken("local_store", "a saved store does not load back to the same text");
    }
    (void)box;
}

// The credential file: what loads keeps its entries through a change of another one;
// a file that does not load is never rewritten.
void CredentialFile(std::string_view bytes) {
    Sandbox& box = Box();
    const fs::path file = box.root / "credential-fuzz" / "credentials.json";
    WriteFile(file, bytes);
    FileCredentialStore store(file);
    const std::vector<std::string_view> names = {LocalStore::kPasswordName, LocalStore::kTokenName, "fuzz"};
    auto kept = store.LoadEach(names);
    if (!kept) {
        (void)store.Store("fuzz.other", "value");
        if (ReadFile(file) != std::string(bytes)) {
            Broken("credential_store", "a store that does not read was rewritten");
        }
        return;
    }
    if (!store.Store("fuzz.other", "value")) {
        return;
    }
    auto again = store.LoadEach(names);
    auto added = store.Load("fuzz.other");
    if (!again || *again != *kept || !added || *added != std::optional<std::string>("value")) {
        Broken("credential_store", "the entries did not survive a change of another one");
    }
}

// ------------------------------------------------------------------ engine assets

void BundleManifest(std::string_view bytes) {
    auto read = engine::AssetBundleManifest::FromJson(bytes);
    if (!read) {
        return;
    }
    const std::string written = (*read)->ToJson();
    auto again = engine::AssetBundleManifest::FromJson(written);
    if (!again || (*again)->ToJson() != written) {
        Broken("bundle_manifest", "a manifest read does not round-trip");
    }
    for (const std::string& bundle : (*read)->GetAllAssetBundles()) {
        (void)(*read)->GetAllDependencies(bundle);
    }
}

// A template read instantiates (its components decoded) and is destroyed again.
void WindowTemplate(std::string_view bytes) {
    Sandbox& box = Box();
    // The component types the game registers at start (engine, interface, skeleton, resources).
    static const bool registered = [] {
        ui::RegisterUIComponentTypes();
        skeleton::RegisterComponentTypes();
        resources::RegisterResourceComponentTypes();
        return true;
    }();
    (void)registered;
    Result<engine::Template*> read = engine::Template::FromJson("fuzz", bytes);
    if (!read) {
        return;
    }
    engine::SceneObject* made = (*read)->Instantiate();
    if (made != nullptr) {
        box.engine.DestroyImmediate(made);
    }
    box.engine.DestroyImmediate(*read);
}

// A decoded image encodes to PNG and decodes to the same pixels; bad bytes leave the
// texture as it was.
void TextureImage(std::string_view bytes) {
    Sandbox& box = Box();
    engine::Texture2D* texture = engine::NewAsset<engine::Texture2D>("fuzz", 3, 1);
    const std::vector<uint8_t> pixels = texture->RawData();
    if (!texture->LoadImage(bytes)) {
        if (texture->Width() != 3 || texture->Height() != 1 || texture->RawData() != pixels) {
            Broken("texture_image", "a refused image changed the texture");
        }
    } else if (texture->Width() > limits::kMaxTextureSide || texture->Height() > limits::kMaxTextureSide) {
        Broken("texture_image", "an image past the side cap was taken");
    } else if (texture->Width() > 0 && texture->Height() > 0) {
        engine::Texture2D* again = engine::NewAsset<engine::Texture2D>("fuzz2", 2, 2);
        if (!again->LoadImage(texture->EncodeToPNG()) || again->Width() != texture->Width() ||
            again->Height() != texture->Height()) {
            Broken("texture_image", "an image does not round-trip through PNG");
        }
        for (int y = 0; y < texture->Height(); ++y) {
            for (int x = 0; x < texture->Width(); ++x) {
                const engine::Color32 a = texture->GetPixel32(x, y);
                const engine::Color32 b = again->GetPixel32(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) {
                    Broken("texture_image", "a pixel changed through PNG");
                }
            }
        }
        box.engine.DestroyImmediate(again);
    }
    box.engine.DestroyImmediate(texture);
}

// The file form of the unpacking job: it ends with one outcome and writes nothing
// outside its folder.
void ZipFile(std::string_view bytes) {
    Sandbox& box = Box();
    const fs::path archive = box.root / "zip" / "in.zip";
    const fs::path folder = box.root / "zip" / "out";
    WriteFile(archive, bytes);
    int finished = 0;
    bool ok = false;
    {
        MyZip zip;
        zip.UnZipFile(archive.string(), folder.string(), [&](const Result<void>& outcome) {
            ++finished;
            ok = outcome.ok();
        });
        zip.Wait();
        box.engine.HandOff().Drain();
        if (finished != 1 || zip.completed != ok || zip.failed == ok) {
            Broken("zip_file", "the job did not end with one outcome");
        }
    }
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(box.root / "zip", ec)) {
        const fs::path relative = fs::relative(entry.path(), folder, ec);
        if (entry.path() != archive && entry.path() != folder &&
            (relative.empty() || *relative.begin() == "..")) {
            Broken("zip_file", "an entry left the output folder");
        }
    }
    fs::remove_all(box.root / "zip", ec);
}

// ------------------------------------------------------------------ SDK bridge

namespace {

namespace KC = Kestrin::Cross;

// The Java side as the converter sees it: every call is answered with the reply under test.
class ReplyingPlatform : public KC::Api::IRemotePlatform {
public:
    KC::Api::CallReply reply;
    KC::Api::CallReply Invoke(int64_t, const std::string&, const std::vector<KC::Api::Text>&) override {
        return reply;
    }
    void UnRef(int64_t) override {}
    void SetLocalPlatform(std::shared_ptr<KC::Api::ILocalPlatform> local) override {
        m_local = std::move(local);
    }
    std::shared_ptr<KC::Api::ILocalPlatform> LocalPlatform() const override { return m_local; }

private:
    std::shared_ptr<KC::Api::ILocalPlatform> m_local;
};

struct CrossSetup {
    std::shared_ptr<ReplyingPlatform> remote = std::make_shared<ReplyingPlatform>();
    std::shared_ptr<KC::Impl::CrossContext> context = std::make_shared<KC::Impl::CrossContext>(remote);
    std::vector<const KC::TypeDesc*> types;
    CrossSetup() {
        context->BaseSettings(Tempra::Adapter::SDK::AllProxyMaps(),
                              &Tempra::Adapter::AheadSetting::FromRemote,
                              &Tempra::Adapter::AheadSetting::ToRemote);
        using namespace OmTechnology::TempraSDK::Services;
        types = {&KC::TypeOf<int32_t>(),
                 &KC::TypeOf<int64_t>(),
                 &KC::TypeOf<float>(),
                 &KC::TypeOf<double>(),
                 &KC::TypeOf<bool>(),
                 &KC::TypeOf<char16_t>(),
                 &KC::TypeOf<std::string>(),
                 &KC::TypeOf<std::vector<std::string>>(),
                 &KC::TypeOf<std::vector<int32_t>>(),
                 &KC::TypeOf<std::map<std::string, std::string>>(),
                 &KC::TypeOf<std::function<void()>>(),
                 &KC::TypeOf<std::exception_ptr>(),
                 &KC::TypeOf<Tempra::Base::Boxed::CrossBool>(),
                 &KC::TypeOf<Tempra::Base::Boxed::CrossVoid>(),
                 &KC::TypeOf<std::shared_ptr<AccessToken>>(),
                 &KC::TypeOf<std::shared_ptr<UserInfo>>(),
                 &KC::TypeOf<std::shared_ptr<Tempra::Base::Api::IAwaitable<std::shared_ptr<AccessToken>>>>()};
        for (const auto& map : Tempra::Adapter::SDK::AllProxyMaps()) {
            if (!map.ApiType().isDefinition) {
                types.push_back(&map.ApiType());
            }
        }
    }
};

}  // namespace

// The first byte picks the declared type (the value types, the preset callables and
// errors, records and every proxied contract) and whether the text comes as a call's
// result or its error; the rest is the text. It is converted directly and as the
// reply of a proxy call; the error texts of the SDK are read as NativeEx.
void SdkCross(std::string_view bytes) {
    static CrossSetup setup;
    if (bytes.empty()) {
        return;
    }
    const auto pick = static_cast<unsigned char>(bytes[0]);
    const KC::TypeDesc& type = *setup.types[(pick >> 1) % setup.types.size()];
    const std::string text(bytes.substr(1));
    try {
        (void)setup.context->Converter()->StringToValue(&type, text);
    } catch (const std::exception&) {
        // A text that does not convert is an error of the call; nothing more.
    }
    setup.remote->reply =
        (pick & 1) != 0 ? KC::Api::CallReply{std::nullopt, text} : KC::Api::CallReply{text, std::nullopt};
    try {
        (void)KC::Impl::NativeInvocationHandler::InvokeBoxed(*setup.context, 1, "fuzz", {}, {}, type);
    } catch (const std::exception&) {
    }
    (void)Tempra::Base::NativeEx::CreateNativeEx(text);
    MappedRoundTrip<Tempra::Base::NativeExData>("sdk_cross", text);
}

namespace {

// Engine objects the Java side holds handles of, as the bridge sends them: callables of a
// few shapes and the awaiters of Java promises (forwarding every outcome, or the first).
struct LocalCallSetup {
    std::shared_ptr<ReplyingPlatform> remote = std::make_shared<ReplyingPlatform>();
    std::shared_ptr<KC::Impl::CrossContext> context = std::make_shared<KC::Impl::CrossContext>(remote);
    std::vector<int64_t> handles;
    int calls = 0;  // outcomes the engine objects received

    template <class T>
    void Send(T value) {
        const std::string text =
            context->Converter()->ValueToString(KC::TypeOf<T>(), KC::Box::Of<T>(std::move(value)));
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        if (!doc.IsObject() || !doc.HasMember("__ref") || !doc["__ref"].IsInt64()) {
            Broken("sdk_local_calls", "an engine object sent across has no handle");
        }
        handles.push_back(doc["__ref"].GetInt64());
    }
    template <class T>
    void SendAwaiters() {
        using Awaiter = Tempra::Base::Api::Awaiter;
        for (auto flags : {Awaiter::AwaiterFlags::Base, Awaiter::AwaiterFlags::OneChance}) {
            Send<Tempra::Base::Api::AwaiterPtr<T>>(Awaiter::Create<T>(
                [this](T) { ++calls; }, [this](Tempra::Base::Api::Exception) { ++calls; },
                [this](std::shared_ptr<Tempra::Base::Api::IDisposable>) { ++calls; }, flags));
        }
    }

    LocalCallSetup() {
        context->BaseSettings(Tempra::Adapter::SDK::AllProxyMaps(),
                              &Tempra::Adapter::AheadSetting::FromRemote,
                              &Tempra::Adapter::AheadSetting::ToRemote);
        using namespace OmTechnology::TempraSDK::Services;
        Send<std::function<void()>>([this] { ++calls; });
        Send<std::function<void(int32_t)>>([this](int32_t) { ++calls; });
        Send<std::function<void(std::string, bool)>>([this](std::string, bool) { ++calls; });
        Send<std::function<void(std::shared_ptr<AccessToken>)>>(
            [this](std::shared_ptr<AccessToken>) { ++calls; });
        SendAwaiters<std::shared_ptr<AccessToken>>();
        SendAwaiters<std::shared_ptr<UserInfo>>();
        SendAwaiters<int32_t>();
        // A handle the Java side released, one never given and the preset object's.
        Send<std::function<void()>>([] {});
        context->LocalPlatform()->UnRef(handles.back());
        handles.push_back(int64_t{1} << 40);
        handles.push_back(KC::Api::GlobalDefine::REF_PRESET);
    }
};

}  // namespace

// A call from the Java side on an engine object: the first byte picks the handle, the rest
// is the method name and then one argument text per line (a line of the one byte 0x01 is a
// null text). The call answers a result or raises; its reply never carries an error text.
void SdkLocalCalls(std::string_view bytes) {
    static LocalCallSetup setup;
    if (bytes.empty()) {
        return;
    }
    const int64_t handle = setup.handles[static_cast<unsigned char>(bytes[0]) % setup.handles.size()];
    std::vector<std::string_view> lines;
    for (std::string_view rest = bytes.substr(1);;) {
        const size_t end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    std::vector<KC::Api::Text> args;
    for (size_t i = 1; i < lines.size(); ++i) {
        args.push_back(lines[i] == "\x01" ? KC::Api::Text() : KC::Api::Text(std::string(lines[i])));
    }
    try {
        const KC::Api::CallReply reply =
            setup.context->LocalPlatform()->Invoke(handle, std::string(lines[0]), args);
        if (reply.error) {
            Broken("sdk_local_calls", "a call from the Java side answered an error text");
        }
    } catch (const std::exception&) {
        // A call that does not fit raises to the Java side; nothing more.
    }
}

// An org.json object of the Java side over the text: every member reads as every kind
// (a mistyped one raises the Java error), the object writes out and reads back, and no
// local handle is left behind.
void SdkJsonObject(std::string_view bytes) {
    static auto java = std::make_shared<android::FakeJava>();
    java->SetCallLogging(false);
    const size_t handles = java->LiveLocalHandles();
    {
        std::unique_ptr<Tarvo::Api::JsonObject> object;
        try {
            object = std::make_unique<Tarvo::Api::JsonObject>(java, java->NewJson(std::string(bytes)));
        } catch (const android::JavaException&) {
            return;
        }
        std::string written;
        try {
            written = object->ToJsonString();
            (void)object->ToJsonString(2);
        } catch (const android::JavaException&) {
            Broken("sdk_json_object", "an object read does not write out");
        }
        // The text written out reads back. (Its numbers are not compared: the stand-in's
        // JSON reader rounds long decimal numbers, so a number may move by its last digit.)
        try {
            Tarvo::Api::JsonObject again(java, java->NewJson(written));
            (void)again.ToJsonString();
        } catch (const android::JavaException&) {
            Broken("sdk_json_object", "an object written out does not read back");
        }
        rapidjson::Document doc;
        (void)ParseJsonObject(written, doc);
        std::vector<std::string> keys;
        if (doc.IsObject()) {
            for (const auto& member : doc.GetObject()) {
                keys.emplace_back(member.name.GetString(), member.name.GetStringLength());
            }
        }
        keys.emplace_back("missing");
        for (const std::string& key : keys) {
            auto each = [&](auto&& read) {
                try {
                    read();
                } catch (const android::JavaException&) {
                }
            };
            each([&] { (void)object->IsNull(key); });
            each([&] { (void)object->Has(key); });
            each([&] { (void)object->GetInt(key); });
            each([&] { (void)object->GetString(key); });
            each([&] { (void)object->GetLong(key); });
            each([&] { (void)object->GetDouble(key); });
            each([&] { (void)object->GetBoolean(key); });
            each([&] { (void)object->GetJsonArray(key)->Length(); });
            each([&] { (void)object->GetJsonArray(key)->ToJsonString(1); });
            each([&] { (void)object->GetJsonObject(key)->ToJsonString(); });
        }
    }
    if (java->LiveLocalHandles() != handles) {
        Broken("sdk_json_object", "a local handle was left behind");
    }
}

// The Java stand-in's answers file (--sdk-answers) over a fresh adapter.
void SdkAnswers(std::string_view bytes) {
    static android::FakeJava java;
    java.SetCallLogging(false);
    android::FakeCrossAdapter adapter(java);
    adapter.UseBuiltInAnswers();
    (void)adapter.LoadAnswers(std::string(bytes));
}

// ------------------------------------------------------------------ start-up files

// The packaged channel file, read in full: the bridge classes it names stay Java class
// names, and the copy it is read from is gone afterwards.
void ChannelConfigFile(std::string_view bytes) {
    Box();
    using Tarvo::Android::AndroidClassName;
    static const std::string crosser = AndroidClassName::CrosserClassName;
    static const std::string callback = AndroidClassName::CallbackClassName;
    AndroidClassName::CrosserClassName = crosser;
    AndroidClassName::CallbackClassName = callback;
    WriteFile(Config::ConfigJsonPath(), bytes);
    boot::ReadChannelConfig(boot::ChannelRead::Full);
    for (const std::string* name :
         {&AndroidClassName::CrosserClassName, &AndroidClassName::CallbackClassName}) {
        if (*name == crosser || *name == callback) {
            continue;
        }
        const std::string_view prefix = "com.kv.Tide.";
        const size_t end = name->find('.', prefix.size());
        if (!name->starts_with(prefix) || end == std::string::npos ||
            !boot::IsValidBridgeName(std::string_view(*name).substr(prefix.size(), end - prefix.size()))) {
            Broken("channel_config", "a bridge class name was made from a path that is no class name");
        }
    }
    std::error_code ec;
    if (fs::exists(Config::ConfigJsonLoadPath(), ec)) {
        Broken("channel_config", "the copy of the channel file was left behind");
    }
}

// "UserProfile": what loads saves and loads again to the same settings; a file that
// does not load changes nothing.
void UserProfile(std::string_view bytes) {
    Box();
    WriteFile(Config::UserProfileLoadPath(), bytes);
    Config::language = static_cast<Language>(7);
    Config::ReadPrivacy = false;
    Config::ReadUserPri = true;
    Config::LoadUserProfile();
    const int language = static_cast<int>(Config::language);
    const bool privacy = Config::ReadPrivacy;
    const bool userPri = Config::ReadUserPri;
    if (!CryptionTool::SaveUserProfile(language)) {
        return;
    }
    Config::language = static_cast<Language>(language + 1);
    Config::ReadPrivacy = !privacy;
    Config::ReadUserPri = !userPri;
    Config::LoadUserProfile();
    if (static_cast<int>(Config::language) != language || Config::ReadPrivacy != privacy ||
        Config::ReadUserPri != userPri) {
        Broken("user_profile", "a saved profile does not load back");
    }
}

}  // namespace farsail::fuzz
