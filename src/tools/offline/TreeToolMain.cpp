// farsail-treetool: the developer tools' run over the data tree schema.
//
// Loads schema/tree/ into the schema model, validates it, runs the generation walk and,
// when asked, writes its outputs: the key index, the C++ classes of the tree (the
// template's form; the build compiles those of schema/tree/generate_tree.py), the Go
// structs of the tree and "protobuf.proto", the request builders and the protocol-key
// branch, the walkers, the value handlers and the key accessors' bodies (the same C++
// files schema/tree/generate_tree.py writes into the build), the Go definitions of the
// request routes with "index.go", and the test API.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "boot/Config.h"
#include "platform/base/FileUtil.h"
#include "platform/engine/Log.h"
#include "tools/CreateJsonClass.h"
#include "tools/ProtoCenterCreate.h"
#include "tools/ProtoCenterGo.h"
#include "tools/ProtoCreateTestApi.h"
#include "tools/TreeAssetData.h"
#include "tools/TreeSchema.h"
#include "tools/offline/CommandLine.h"

int main(int argc, char** argv) {
    CLI::App app{"farsail data tree schema tool"};
    std::string schemaDir;
    std::string indexPath;
    app.add_option("--schema", schemaDir,
                   "folder holding classes.txt, nodes.txt, protocol.txt and routes.txt")
        ->required();
    app.add_option("--index", indexPath, "write the server's key index to this file");
    app.add_option("--tree-data", Config::treeDataFolder,
                   "write the C++ class of every tree class, the walkers and the value handlers into this "
                   "folder and rewrite the bodies of its AllValueData_GetStrValue.gen.cpp, "
                   "AllValueData_GetObjectValue.gen.cpp and AllValueData_SetValue.gen.cpp");
    app.add_option("--go-tree", Config::goTreeDataFolder,
                   "write the Go struct of every tree class into this folder");
    app.add_option("--proto-tree", Config::protoTreeDataFolder,
                   "write protobuf.proto of the tree into this folder");
    app.add_option("--builders", ProtoCenterCreate::OutputFolder,
                   "write the request records and builders and the protocol-key branch into this folder");
    app.add_option("--go-api", ProtoCenterGo::ProtoPath,
                   "write the Go request and response structs of every route and index.go into this folder");
    app.add_option("--test-api", ProtoCreateTestApi::OutputFolder,
                   "write the test API ProtoEditorApi.h into this folder");
    if (auto status = farsail::tools::ParseCommandLine(app, argc, argv)) {
        return *status;
    }
    // A stop by SIGINT or SIGTERM removes the temporaries of the files being written.
    farsail::tools::EndOnStopSignals();
    // Only the engine log's warnings and errors reach stderr; its progress lines stay off.
    farsail::engine::Log::SetEchoFrom(farsail::engine::LogLevel::Warning);

    auto schema = farsail::TreeSchema::Load(schemaDir);
    if (!schema) {
        std::fprintf(stderr, "schema: %s\n", schema.error().c_str());
        return 1;
    }
    if (auto valid = schema->Validate(); !valid) {
        std::fprintf(stderr, "schema errors:\n%s\n", valid.error().c_str());
        return 1;
    }
    UIFrame::TreeAssetData holder;
    if (auto built = holder.BuildFromSchema(*schema); !built) {
        std::fprintf(stderr, "schema: %s\n", built.error().c_str());
        return 1;
    }
    if (auto walked = holder.LoopTreeToGetFunStr(); !walked) {
        std::fprintf(stderr, "generation run: %s\n", walked.error().c_str());
        return 1;
    }
    const bool treeData = !Config::treeDataFolder.empty();
    if (auto created = CreateJsonClass::Create(*holder.Root(), treeData, !Config::goTreeDataFolder.empty(),
                                               !Config::protoTreeDataFolder.empty());
        !created) {
        std::fprintf(stderr, "tree classes and structs: %s\n", created.error().c_str());
        return 1;
    }
    if (holder.cacheProtoTree) {
        if (auto made = holder.CreateProto(); !made) {
            std::fprintf(stderr, "request routes: %s\n", made.error().c_str());
            return 1;
        }
    }
    if (treeData) {
        if (auto rewritten = holder.RewriteAllValueData(Config::AutoTreeDataPath()); !rewritten) {
            std::fprintf(stderr, "client key parts: %s\n", rewritten.error().c_str());
            return 1;
        }
    }
    if (!indexPath.empty()) {
        if (auto written = farsail::WriteFileAtomic(indexPath, holder.KeyIndexText()); !written) {
            std::fprintf(stderr, "key index: %s\n", written.error().c_str());
            return 1;
        }
    }
    std::printf(
        "%zu classes, %zu value nodes, %zu protocol keys, %zu keyed schema nodes, %zu request records\n",
        schema->classes.size(), schema->nodes.size(), schema->routes.size(), holder.keyValueClass.size(),
        ProtoCenterGo::GoKeyValue.size());
    return 0;
}
