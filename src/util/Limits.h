#pragma once
// Size and depth caps for everything that arrives from outside: one place, one value each.
#include <cstddef>

namespace farsail::limits {

// Largest output of one inflate (gzip, zlib or a zip entry).
inline constexpr size_t kMaxInflateBytes = 256u * 1024 * 1024;
// Largest body of one download or HTTP reply.
inline constexpr size_t kMaxDownloadBytes = 512u * 1024 * 1024;
// Deepest nesting of arrays and objects accepted in one JSON text.
inline constexpr size_t kMaxJsonDepth = 128;
// Largest serialised build-time asset (story and skill graphs, scene caches, byte tables).
inline constexpr size_t kMaxAssetBytes = 64u * 1024 * 1024;
// Deepest nesting of arrays and maps accepted in one serialised asset.
inline constexpr size_t kMaxAssetDepth = 64;

}  // namespace farsail::limits
