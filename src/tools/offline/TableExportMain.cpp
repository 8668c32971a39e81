// farsail-tableexport: writes every table of the registry in the byte form.
//
// Reads the table texts of a folder ("<name>.txt", the table folder layout) and
// writes one "<member>.bytes" per TableName member under
// <data>/Res/tablebyte/, the files the byte-table setting reads as assets.
// Only a table whose text was read is written: a member without a text (missing,
// empty, over the size cap) gets no file, and a file already there is left as it
// was. Each file is written through the checked save (a table that does not read
// back is reported and not written); its scratch file is <data>/Test/cache.bin.
// The run ends with 1, naming how many tables and which (the first few) were not
// written, unless every one was.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "tools/offline/CommandLine.h"

#include "boot/ConfigHost.h"
#include "tables/TableTextSource.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableName.gen.h"

namespace {

// The folder's texts, remembering which were read (a text came back).
class ReadTexts final : public farsail::tables::TableTextSource {
public:
    explicit ReadTexts(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    std::string LoadTableText(std::string_view path) override {
        std::string text = m_folder.LoadTableText(path);
        if (!text.empty()) {
            m_read.emplace(path);
        }
        return text;
    }
    bool WasRead(std::string_view path) const { return m_read.find(path) != m_read.end(); }

private:
    farsail::tables::FolderTableTextSource m_folder;
    std::set<std::string, std::less<>> m_read;
};

// How many tables are named in the closing line before "and N more".
constexpr size_t kNamedTables = 5;

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"farsail byte-table export"};
    std::string tables;
    std::string data;
    app.add_option("--tables", tables, "folder of the table texts (<name>.txt)")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--data", data, "application data folder; the files go to <data>/Res/tablebyte/")
        ->required();
    if (auto status = farsail::tools::ParseCommandLine(app, argc, argv)) {
        return *status;
    }
    // A stop by SIGINT or SIGTERM removes the temporaries of the files being written.
    farsail::tools::EndOnStopSignals();
    // Only the engine log's warnings and errors reach stderr; its progress lines stay off.
    farsail::engine::Log::SetEchoFrom(farsail::engine::LogLevel::Warning);

    auto host = std::make_shared<farsail::boot::HeadlessConfigHost>(std::filesystem::path(data));
    host->dataPath = data;
    farsail::PlatformService<farsail::boot::ConfigHost>::Install(host);
    auto texts = std::make_shared<ReadTexts>(tables);
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(texts);

    const std::vector<TableName> written = TableCache::Instance().WriteTabsToBytes(
        [&texts](TableName name) { return texts->WasRead(farsail::tables::AssetName(name)); });
    const size_t total = static_cast<size_t>(farsail::tables::kTableNameCount);
    std::printf("wrote %s of %s byte tables to %s\n", farsail::Format(written.size()).c_str(),
                farsail::Format(total).c_str(), TableMgr::TableByteSavePath().c_str());
    if (written.size() == total) {
        return 0;
    }

    std::vector<std::string_view> missed;
    size_t withoutText = 0;
    size_t next = 0;
    for (const farsail::tables::TableInfo& info : farsail::tables::AllTables()) {
        if (next < written.size() && written[next] == info.name) {
            ++next;
            continue;
        }
        missed.push_back(info.asset);
        withoutText += texts->WasRead(info.asset) ? 0 : 1;
    }
    std::string names;
    for (size_t i = 0; i < missed.size() && i < kNamedTables; ++i) {
        names += (i > 0 ? ", " : "") + std::string(missed[i]);
    }
    if (missed.size() > kNamedTables) {
        names += " and " + farsail::Format(missed.size() - kNamedTables) + " more";
    }
    std::fprintf(
        stderr,
        "farsail-tableexport: %s of %s byte tables not written (%s without a text in %s, %s not saved): %s\n",
        farsail::Format(missed.size()).c_str(), farsail::Format(total).c_str(),
        farsail::Format(withoutText).c_str(), tables.c_str(),
        farsail::Format(missed.size() - withoutText).c_str(), names.c_str());
    return 1;
}
