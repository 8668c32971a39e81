// farsail-tableexport: writes every table of the registry in the byte form.
//
// Reads the table texts of a folder ("<name>.txt", the table folder layout) and
// writes one "<member>.bytes" per TableName member under
// <data>/Res/tablebyte/, the files the byte-table setting reads as assets.
// Each file is written through the checked save (a table that does not read
// back is reported and not written).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include "platform/base/PlatformService.h"

#include "boot/ConfigHost.h"
#include "tables/TableBytes.h"
#include "tables/TableTextSource.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableName.gen.h"

int main(int argc, char** argv) {
    CLI::App app{"farsail byte-table export"};
    std::string tables;
    std::string data;
    app.add_option("--tables", tables, "folder of the table texts (<name>.txt)")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--data", data, "application data folder; the files go to <data>/Res/tablebyte/")
        ->required();
    CLI11_PARSE(app, argc, argv);

    auto host = std::make_shared<farsail::boot::HeadlessConfigHost>(std::filesystem::path(data));
    host->dataPath = data;
    farsail::PlatformService<farsail::boot::ConfigHost>::Install(host);
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(
        std::make_shared<farsail::tables::FolderTableTextSource>(tables));

    const int written = TableCache::Instance().WriteAllTabToBytes();
    std::printf("wrote %d of %d byte tables to %s\n", written, farsail::tables::kTableNameCount,
                TableMgr::TableByteSavePath().c_str());
    return written == farsail::tables::kTableNameCount ? 0 : 1;
}
