#pragma once
// File helpers shared by every subsystem that writes or resolves files.
//
// WriteFileAtomic replaces a file so that readers see either the old or the new
// content, never a torn one: it writes a temporary file in the same folder,
// flushes it and renames it over the target. SafeJoin resolves a relative path
// that came from outside data (a bundle path, a zip entry, a server field)
// under a base folder and refuses anything that could leave it.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

namespace farsail {

// Replaces `path` with `bytes`; creates missing parent folders. On failure the old file stays.
Result<void> WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Same, with the content produced by `writer`; a writer that returns false (or throws)
// aborts the replace and the old file stays as it was.
Result<void> WriteFileAtomic(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& writer);

// Whole file as bytes; an error names the file.
Result<std::string> ReadFileBytes(const std::filesystem::path& path);

// base / relative, where `relative` must be a relative path made of plain components:
// no "..", no absolute start, no NUL, no empty result. '/' and '\' both separate components.
Result<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view relative);

}  // namespace farsail
