/*
 * Supplies table texts by path through one interface with three implementations: the program's
 * asset source, a folder on disk and a map in memory. The folder source checks the path first,
 * then the file size, and only then opens the file, so a refused request never reaches the open.
 * The memory source notes a request before it looks the text up. Callers get a string of their own
 * from every source, and an empty one stands for failure.
 */
#include "tables/TableTextSource.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/base/AssetSource.h"
#include "platform/base/Limits.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"

namespace farsail::tables {
namespace {

// Compares whole components, with both slash kinds as separators: "battle/../x" is refused at its
// second part, while "a..b" passes. A NUL is refused because a file open that takes a C string
// would cut the name there.
bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\' ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        std::string_view part =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == "..") {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string TooLargeLine(std::string_view path, std::uintmax_t size) {
    return "table text " + std::string(path) + " holds " + std::to_string(size) +
           " bytes, more than the cap of " + std::to_string(limits::kMaxTableTextBytes) + ": not read";
}

std::shared_ptr<TableTextSource> TableTextSource::MakeDefault() {
    return std::make_shared<AssetTableTextSource>();
}

std::string AssetTableTextSource::LoadTableText(std::string_view path) {
    // A load without a value becomes the empty text, so callers see one form of failure.
    return farsail::PlatformService<farsail::AssetSource>::Get()
        .LoadText(std::string(path))
        .value_or(std::string());
}

FolderTableTextSource::FolderTableTextSource(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::string FolderTableTextSource::LoadTableText(std::string_view path) {
    if (!IsSafeRelative(path)) {
        engine::Log::Error(std::string("表格路径无效: ") + std::string(path));
        return std::string();
    }
    // The suffix is appended to the text rather than set as an extension, so "battle/b.1" becomes
    // "battle/b.1.txt".
    std::filesystem::path file = m_folder / (std::string(path) + ".txt");
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // On failure file_size returns the largest value, so ec must be tested first; otherwise a
    // missing file would be logged as too large instead of not found.
    if (!ec && size > limits::kMaxTableTextBytes) {
        engine::Log::Error(TooLargeLine(path, size));
        return std::string();
    }
    // Binary mode keeps CR LF pairs unchanged, which the row splitting relies on.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("找不到:" + file.generic_string());
        return std::string();
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void MemoryTableTextSource::Set(std::string path, std::string text) {
    m_texts[std::move(path)] = std::move(text);
}

void MemoryTableTextSource::Append(std::string_view path, std::string_view text) {
    auto it = m_texts.find(path);
    if (it == m_texts.end()) {
        it = m_texts.emplace(std::string(path), std::string()).first;
    }
    it->second += text;
}

std::string MemoryTableTextSource::LoadTableText(std::string_view path) {
    // Recorded before the lookup, so paths without a text appear in Requests() too.
    m_requests.emplace_back(path);
    auto it = m_texts.find(path);
    if (it == m_texts.end()) {
        engine::Log::Error("找不到:" + std::string(path));
        return std::string();
    }
    return it->second;
}

}  // namespace farsail::tables
