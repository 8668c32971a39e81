// farsail-treetool: the developer tools' run over the data tree schema.
//
// Loads schema/tree/ into the schema model, validates it, runs the generation
// walk and, when asked, writes the server's key index. The C++ record classes of
// the build are written by schema/tree/generate_tree.py from the same files.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "tools/TreeAssetData.h"
#include "tools/TreeSchema.h"
#include "util/FileUtil.h"

int main(int argc, char** argv) {
    CLI::App app{"farsail data tree schema tool"};
    std::string schemaDir;
    std::string indexPath;
    app.add_option("--schema", schemaDir, "folder holding classes.txt, nodes.txt and protocol.txt")
        ->required();
    app.add_option("--index", indexPath, "write the server's key index to this file");
    CLI11_PARSE(app, argc, argv);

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
    if (!indexPath.empty()) {
        if (auto written = farsail::WriteFileAtomic(indexPath, holder.KeyIndexText()); !written) {
            std::fprintf(stderr, "key index: %s\n", written.error().c_str());
            return 1;
        }
    }
    std::printf("%zu classes, %zu value nodes, %zu protocol keys, %zu keyed schema nodes\n",
                schema->classes.size(), schema->nodes.size(), schema->routes.size(),
                holder.keyValueClass.size());
    return 0;
}
