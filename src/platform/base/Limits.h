#pragma once
// Size and depth caps for everything that arrives from outside: one place, one value each.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace farsail::limits {

// Largest output of one inflate (gzip, zlib or a zip entry).
inline constexpr size_t kMaxInflateBytes = 256u * 1024 * 1024;
// Most entries one unpacked zip archive may hold.
inline constexpr size_t kMaxZipEntries = 100000;
// Largest sum of the unpacked sizes of one zip archive (each entry is capped by kMaxInflateBytes).
inline constexpr uint64_t kMaxUnzipTotalBytes = 4ull * 1024 * 1024 * 1024;
// Largest body of one download or HTTP reply.
inline constexpr size_t kMaxDownloadBytes = 512u * 1024 * 1024;
// Largest CA file a transfer takes: curl refuses certificate bytes past 8 000 000 (a real CA
// file holds a few hundred kilobytes at most).
inline constexpr size_t kMaxCaFileBytes = 8'000'000;
// Transport time-outs of every game-server post (the main sender and the side senders):
// the connection (the TLS handshake included), a transfer that makes no progress (not one
// byte either way) for that long, and the whole transfer however slowly it moves. Each is
// above the senders' own time-out of 700 frames (11.7 s at the configured 60 frames a
// second, 35 s even at 20), so those always decide first; these only make sure that no
// stalled or trickling server holds a post, and its worker, for ever.
inline constexpr std::chrono::milliseconds kPostConnectTimeOut{60'000};
inline constexpr std::chrono::milliseconds kPostIdleTimeOut{60'000};
inline constexpr std::chrono::milliseconds kPostDeadline{300'000};
// A version file of the resource update (packaged, downloaded or the server's): bytes and
// lines. A real set has a few thousand lines of under 100 bytes. Each line costs the update
// 1.4 to 2.2 KB while it runs (its entry in up to three version tables and its bundle record
// with the record's six paths), so the caps are held to what a real set needs, with room to
// grow ten times: at the line cap the update's tables and records hold about 42 MB, where the
// former 200 000 lines held 318 to 474 MB.
inline constexpr size_t kMaxVersionFileBytes = 4u * 1024 * 1024;
inline constexpr size_t kMaxVersionFileLines = 20000;
// Largest message of the push channel (gathered from its parts) and largest body of
// one reply of the TCP command channel.
inline constexpr size_t kMaxPushMessageBytes = 16u * 1024 * 1024;
// Deepest nesting of arrays and objects accepted in one JSON text.
inline constexpr size_t kMaxJsonDepth = 128;
// Largest configuration text of one activity.
inline constexpr size_t kMaxActivityConfigBytes = 8u * 1024 * 1024;
// Largest serialised build-time asset (story and skill graphs, scene caches, byte tables).
inline constexpr size_t kMaxAssetBytes = 64u * 1024 * 1024;
// Deepest nesting of arrays and maps accepted in one serialised asset.
inline constexpr size_t kMaxAssetDepth = 64;
// Most nodes of one stored trigger graph, and the longest parent-to-child chain in it.
inline constexpr size_t kMaxGraphNodes = 20000;
inline constexpr size_t kMaxGraphDepth = 512;

// Matching budget of one regular-expression search (backtracking steps and nesting depth),
// and the longest pattern accepted.
inline constexpr unsigned kRegexMatchLimit = 1'000'000;
inline constexpr unsigned kRegexDepthLimit = 10'000;
inline constexpr size_t kMaxRegexPatternBytes = 64u * 1024;

// Largest text of one configuration table (one file of a split table counts alone).
inline constexpr size_t kMaxTableTextBytes = 128u * 1024 * 1024;

// Small local JSON files read at start: the user profile, the channel file, the credential store.
inline constexpr size_t kMaxUserProfileBytes = 64 * 1024;
inline constexpr size_t kMaxChannelFileBytes = 64 * 1024;
inline constexpr size_t kMaxCredentialStoreBytes = 1024 * 1024;
// The device adaptation file (a flat object of numbers) and its nesting.
inline constexpr size_t kMaxDeviceAdapterBytes = 64 * 1024;
inline constexpr size_t kMaxDeviceAdapterDepth = 2;

// Bundle files: the whole file, its index, one payload, the number of assets, one name.
inline constexpr int64_t kMaxBundleFileBytes = 1LL << 30;
inline constexpr int64_t kMaxBundleIndexBytes = 4LL << 20;
inline constexpr int64_t kMaxBundlePayloadBytes = 256LL << 20;
inline constexpr size_t kMaxBundleAssets = 65536;
// Inflated payloads held in memory: the sum of one bundle, and the sum over every loaded bundle.
inline constexpr int64_t kMaxBundleInflatedBytes = 512LL << 20;
inline constexpr int64_t kMaxLoadedBundlesInflatedBytes = 2LL << 30;
inline constexpr size_t kMaxBundleNameBytes = 1024;
// Stored templates: deepest object nesting, most objects in one template.
inline constexpr int kMaxTemplateDepth = 64;
inline constexpr size_t kMaxTemplateNodes = 100000;
// Deepest nesting of the engine's stored JSON forms (bundle indexes, templates, materials,
// skeleton data): a template object level takes two (object, "children" list), and the
// component fields inside may nest a little further.
inline constexpr size_t kMaxEngineJsonDepth = 2 * kMaxTemplateDepth + 64;
// Stored asset lists (names, bones, animations, events, material members) and one short name in them.
inline constexpr size_t kMaxAssetListEntries = 100000;
inline constexpr size_t kMaxAssetNameBytes = 1024;
// Server ids one cross-server area text may name (its ranges are expanded id by id).
inline constexpr size_t kMaxAreaServerIds = 5000;
// Images: widest or tallest side, most pixels.
inline constexpr int kMaxTextureSide = 16384;
inline constexpr int64_t kMaxTexturePixels = 64LL * 1024 * 1024;

// Highest counter index the counter texts pad up to; indexes come from server values.
inline constexpr int kMaxCounterIndex = 4096;

// Most award records one reading of a usage or special award text may give (each of
// its table selectors can match every row of a table).
inline constexpr size_t kMaxAwardRecordsPerCall = 100000;

}  // namespace farsail::limits
