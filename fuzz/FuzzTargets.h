#pragma once
// Fuzz targets: one plain function over bytes per reader of outside input. Each must
// return normally for any input; a broken invariant aborts. The replay program runs
// them over the committed corpus under the normal build (a CTest case per target);
// tools/fuzz.sh runs one under clang's libFuzzer with the address and
// undefined-behaviour sanitizers.
#include <cstddef>
#include <string_view>
#include <vector>

namespace farsail::fuzz {

using Target = void (*)(std::string_view bytes);

// The target of that name, or null.
Target FindTarget(std::string_view name);

// Every target's name, in name order.
std::vector<std::string_view> TargetNames();

// ---- targets of the network, download, local-file and SDK-bridge readers (TargetsNet.cpp)
void VersionFile(std::string_view bytes);
void VersionReply(std::string_view bytes);
void PushFrames(std::string_view bytes);
void TcpStream(std::string_view bytes);
void SyncPos(std::string_view bytes);
void AccountCheck(std::string_view bytes);
void GzipBody(std::string_view bytes);
void CipherTexts(std::string_view bytes);
void TableBytes(std::string_view bytes);
void LocalStoreFile(std::string_view bytes);
void CredentialFile(std::string_view bytes);
void BundleManifest(std::string_view bytes);
void WindowTemplate(std::string_view bytes);
void TextureImage(std::string_view bytes);
void ZipFile(std::string_view bytes);
void SdkCross(std::string_view bytes);
void SdkLocalCalls(std::string_view bytes);
void SdkJsonObject(std::string_view bytes);
void SdkAnswers(std::string_view bytes);
void ChannelConfigFile(std::string_view bytes);
void UserProfile(std::string_view bytes);
// ---- end of the network and data readers

// Aborts with the target's name and what broke.
[[noreturn]] void Broken(const char* target, const char* what);

// Inputs longer than libFuzzer's -max_len, for the checks past a reader's size cap: a grown
// input, 0xFF, a byte d and a rest, stands for the rest padded with `fill` to limit + 1 + d
// bytes (the rest alone when it is that long already); any other input stands for itself.
// `limit` is the largest input the reader's cap lets through. The text of a grown input
// lasts until the next call.
bool IsGrown(std::string_view bytes);
std::string_view Grown(std::string_view bytes, size_t limit, char fill);

// ---- content readers (TargetsContent.cpp): award and condition texts, the separator
// parsers, key-value and point files, stored graph, curve, layout and build assets, the
// device adaptation file, activity configurations, chat records, the word-filter list.
void ContentAwards(std::string_view bytes);
void ContentConditions(std::string_view bytes);
void ContentTextSeparators(std::string_view bytes);
void ContentKeyValueFiles(std::string_view bytes);
void ContentPointFiles(std::string_view bytes);
void ContentStoryGraph(std::string_view bytes);
void ContentCurveAssets(std::string_view bytes);
void ContentBattleRecords(std::string_view bytes);
void ContentSceneLayout(std::string_view bytes);
void ContentBuildSettings(std::string_view bytes);
void ContentLanguageData(std::string_view bytes);
void ContentExploreData(std::string_view bytes);
void ContentDeviceAdapter(std::string_view bytes);
void ContentActivityConfig(std::string_view bytes);
void ContentActivityClasses(std::string_view bytes);
void ContentChatRecords(std::string_view bytes);
void ContentWordFilter(std::string_view bytes);
// ---- end of the content readers

// ---- the point editor (TargetsPointEdit.cpp): its save over the files of one scene.
void PointEdit(std::string_view bytes);

}  // namespace farsail::fuzz
