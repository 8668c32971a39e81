#pragma once
// Running a schema generator from the tests: the family's generate.py over a schema
// folder into an output folder, and reading back what it wrote; the sources whose method
// bodies the tree tool rewrites.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace farsail::testing {

// schema/<family> of the source tree.
inline std::filesystem::path SchemaFamilyFolder(const std::string& family) {
    return std::filesystem::path(FARSAIL_SOURCE_DIR) / "schema" / family;
}

// The exit status of schema/<family>/generate.py --schema <schema> --out <out> (its messages dropped).
inline int RunSchemaGenerator(const std::string& family, const std::filesystem::path& schema,
                              const std::filesystem::path& out) {
    std::string command = "python3 \"" + (SchemaFamilyFolder(family) / "generate.py").string() +
                          "\" --schema \"" + schema.string() + "\" --out \"" + out.string() +
                          "\" 2>/dev/null";
    return std::system(command.c_str());
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// File name -> bytes of every file in the folder; empty when the folder does not exist.
inline std::map<std::string, std::string> ReadFolderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder))
        return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

// The sources of AllValueData's key accessors in `folder` as the tree tool's client step finds
// them before it rewrites their bodies: each accessor's head line and closing brace around `body`.
inline void WriteAccessorSources(const std::filesystem::path& folder,
                                 const std::string& body = "    stale();") {
    std::filesystem::create_directories(folder);
    const std::pair<const char*, const char*> heads[] = {
        {"GetStrValue", "Result<std::string> AllValueData::GetStrValue(std::int32_t hashcode) const {"},
        {"GetObjectValue",
         "Result<std::shared_ptr<void>> AllValueData::GetObjectValue(std::int32_t hashcode) const {"},
        {"SetValue", "Result<void> AllValueData::SetValue(std::int32_t hashcode, std::string_view value) {"},
    };
    for (const auto& [method, head] : heads) {
        std::ofstream(folder / ("AllValueData_" + std::string(method) + ".gen.cpp"), std::ios::binary)
            << "#include \"data/AllValueData.h\"\n\n"
            << head << "\n"
            << body << "\n}\n";
    }
}

}  // namespace farsail::testing
