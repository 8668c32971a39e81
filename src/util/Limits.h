#pragma once
// Size and depth caps for everything that arrives from outside: one place, one value each.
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
// Deepest nesting of arrays and objects accepted in one JSON text.
inline constexpr size_t kMaxJsonDepth = 128;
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

// Highest counter index the counter texts pad up to; indexes come from server values.
inline constexpr int kMaxCounterIndex = 4096;

}  // namespace farsail::limits
