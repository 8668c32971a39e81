#pragma once
// Where table texts come from.
//
// The reader asks one platform service for the text of a table asset by its
// path below the table folder, exactly as the caller spells it ("Mounts",
// "battle/b_1"). By default that is the program's asset source (the table folder
// texts of the asset loader); tests and tools install a folder of table files or
// texts held in memory. A missing asset gives the empty text, and the source
// logs it. A text larger than limits::kMaxTableTextBytes is not read: one error
// line and the empty text (a folder source refuses it by its file size, before
// reading).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace farsail::tables {

class TableTextSource {
public:
    virtual ~TableTextSource() = default;
    // The default service (platform/base/PlatformService.h): the asset source's table texts.
    static std::shared_ptr<TableTextSource> MakeDefault();
    // The asset's text decoded as UTF-8 as it stands, or "" when there is no such asset.
    virtual std::string LoadTableText(std::string_view path) = 0;
};

// The error line of a table text over the cap.
std::string TooLargeLine(std::string_view path, std::uintmax_t size);

// The table folder texts of the program's asset source.
class AssetTableTextSource final : public TableTextSource {
public:
    std::string LoadTableText(std::string_view path) override;
};

// Reads "<folder>/<path>.txt". Paths that climb out of the folder are refused.
class FolderTableTextSource final : public TableTextSource {
public:
    explicit FolderTableTextSource(std::filesystem::path folder);
    std::string LoadTableText(std::string_view path) override;

private:
    std::filesystem::path m_folder;
};

// Texts held by path; remembers every path it was asked for, in order.
class MemoryTableTextSource final : public TableTextSource {
public:
    void Set(std::string path, std::string text);
    // Adds `text` at the end of the path's text.
    void Append(std::string_view path, std::string_view text);
    std::string LoadTableText(std::string_view path) override;
    const std::vector<std::string>& Requests() const { return m_requests; }

private:
    std::map<std::string, std::string, std::less<>> m_texts;
    std::vector<std::string> m_requests;
};

}  // namespace farsail::tables
