#pragma once
// Builds a bundle set from a folder of asset files: what the build pipeline and the
// test fixtures use to make real bundle files.
//
// Every regular file below the source folder is one asset in a bundle of its own,
// except the root's "bundles.json" and the "<file>.meta.json" sidecars. The asset path
// is the file's relative path, '/'-separated, without its kind ending; the bundle name
// is that path lower-cased; the asset name is its last segment. Kind by ending:
//   ".template.json" template   ".skeleton.json" skeleton   ".atlas.json" atlas
//   ".material.json" material   ".sprite.json" sprite
//   ".png" ".jpg" ".jpeg"  texture, plus a sprite of the same name over all of it
//   ".wav" ".ogg" ".mp3"   audio      ".ttf" ".otf" font
//   anything else          text, its last ending dropped ("hero.txt" -> "hero",
//                          "140006.atlas.txt" -> "140006.atlas")
// A sidecar's JSON object becomes the asset's meta ("length" of an audio clip).
//
// "bundles.json" (optional):
//   {"folders": ["Res/Image/hero"],            each packed as one bundle of all its files
//    "dependencies": {"<bundle>": ["<bundle>", ...]}}   direct dependencies
// The output folder gets one file per bundle at its bundle name, the manifest bundle
// "velmora" listing every bundle built (by name) with its direct and all dependencies,
// and "version.txt": "version,<id>", "versionTime,<time>", then "<bundle>,<md5>,<size>" per
// bundle file in name order. Equal input gives byte-identical output.
//
// Every file is written through the atomic replace (platform/base/FileUtil.h), the
// bundles and the manifest as one batch. Over an existing set the old "version.txt" is
// removed (and the removal synced) only once every new bundle file is in a temporary, just
// before the first one is renamed in, and the new one is written last: a failed write or a
// stop leaves the whole old set, a folder without "version.txt" (which reads as no set), or
// the whole new set, never a version file beside bundles it does not describe. The new
// "version.txt" keeps what the old one had (its mode, owner, group, ACL and extended
// attributes, taken just before it is removed), as a replace of it does. Bundle files of the
// old set that the new one lacks are left in place.
#include <string>
#include <vector>

#include "platform/base/Result.h"

namespace farsail::engine {

// The source folder, the output folder and the version the version file records.
struct PackOptions {
    std::string source;
    std::string output;
    long long versionId = 0;
    std::string versionTime = "0";
};

// The bundle names written, in name order (the manifest last), or an error naming the
// file or bundle that failed (for a failed write, with the system's reason).
Result<std::vector<std::string>> PackFolder(const PackOptions& options);

// Lower-case hexadecimal MD5 of bytes.
std::string Md5Hex(const std::string& bytes);

}  // namespace farsail::engine
