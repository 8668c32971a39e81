// farsail-skilltool: the authoring side of skill graphs and curve sets.
//   show <file> [--curve]   decodes a stored skill graph (or curve set) and prints its outline
//   check --data <folder>   saves a sample graph and curve set under the folder (made when
//                           missing) through the checked save, whose scratch file is
//                           <folder>/Test/cache.bin, reads them back and verifies them (exit
//                           0 when sound; 1, naming why, when the folder cannot be made)
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "boot/ConfigHost.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "tools/offline/CommandLine.h"
#include "tools/offline/SkillAuthoring.h"
#include "util/SerializeHelper1.h"

namespace {

int ShowSkill(const std::string& file) {
    auto asset = SerializeHelper1::FileToInstance<SkillAsset>(file);
    if (!asset) {
        std::fprintf(stderr, "%s\n", asset.error().c_str());
        return 1;
    }
    if (!(*asset)->Rejected().empty()) {
        std::fprintf(stderr, "graph refused: %s\n", (*asset)->Rejected().c_str());
        return 1;
    }
    std::printf("roots:");
    for (int32_t id : (*asset)->RootTriggers) {
        std::printf(" %d", id);
    }
    std::printf("\n");
    for (const auto& [id, node] : (*asset)->AllTriggers) {
        std::printf("%d %s children:", id, node->nodeName.c_str());
        for (const auto& child : node->childs) {
            std::printf(" %d", child->Id);
        }
        std::printf("\n");
    }
    return 0;
}

int ShowCurve(const std::string& file) {
    auto data = SerializeHelper1::FileToInstance<CurveData>(file);
    if (!data) {
        std::fprintf(stderr, "%s\n", data.error().c_str());
        return 1;
    }
    std::printf("%s time %s keys x %zu y %zu z %zu\n", (*data)->moveName.c_str(),
                farsail::Format((*data)->time).c_str(),
                (*data)->sumCurveX ? (*data)->sumCurveX->times.size() : 0,
                (*data)->sumCurveY ? (*data)->sumCurveY->times.size() : 0,
                (*data)->sumCurveZ ? (*data)->sumCurveZ->times.size() : 0);
    return 0;
}

int Check(const std::string& folder) {
    SkillAsset asset;
    auto root = std::make_shared<SkillTriggerNode>("消耗目标", 1, false);
    auto shared = std::make_shared<SkillTriggerNode>("结束", 3, false);
    auto middle = root->AddChild("播放动画", 2, false);
    root->childs.push_back(shared);
    middle->childs.push_back(shared);
    shared->parent = root;
    for (const auto& node : {root, middle, shared}) {
        asset.AllTriggers[node->Id] = node;
    }
    asset.RootTriggers = {1};
    if (auto saved = farsail::authoring::SaveSkill(asset, folder, 3001); !saved) {
        std::fprintf(stderr, "save: %s\n", saved.error().c_str());
        return 1;
    }
    CurveData curve("sample");
    curve.time = 0.5f;
    if (auto saved = farsail::authoring::SaveCurve(curve, folder); !saved) {
        std::fprintf(stderr, "save: %s\n", saved.error().c_str());
        return 1;
    }
    auto back =
        SerializeHelper1::FileToInstance<SkillAsset>(folder + "/" + SkillAsset::SavePath() + "3001.bytes");
    if (!back || (*back)->AllTriggers.size() != 3 ||
        (*back)->AllTriggers.at(1)->childs.at(1) != (*back)->AllTriggers.at(2)->childs.at(0)) {
        std::fprintf(stderr, "graph did not read back with its shared child\n");
        return 1;
    }
    auto names = farsail::authoring::GetCommonCurveMoveNamesHaveNew(folder);
    if (!names || *names != std::vector<std::string>{"新建", "sample.bytes"}) {
        std::fprintf(stderr, "curve names not listed\n");
        return 1;
    }
    auto curveBack =
        SerializeHelper1::FileToInstance<CurveData>(folder + "/" + CurveData::SavePath() + "sample.bytes");
    if (!curveBack || (*curveBack)->time != 0.5f || (*curveBack)->moveName != "sample") {
        std::fprintf(stderr, "curve set did not read back\n");
        return 1;
    }
    std::printf("ok\n");
    for (auto& [id, node] : asset.AllTriggers) {
        node->childs.clear();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"farsail skill graph and curve authoring tool"};
    app.require_subcommand(1);
    std::string file;
    bool curve = false;
    CLI::App* show = app.add_subcommand("show", "print the outline of a stored graph or curve set");
    show->add_option("file", file, "the stored asset")->required();
    show->add_flag("--curve", curve, "the file is a curve set");
    std::string folder;
    CLI::App* check = app.add_subcommand("check", "save and read back a sample graph and curve set");
    check->add_option("--data", folder, "data folder to write below")->required();
    if (auto status = farsail::tools::ParseCommandLine(app, argc, argv)) {
        return *status;
    }
    // A stop by SIGINT or SIGTERM removes the temporaries of the files being written.
    farsail::tools::EndOnStopSignals();
    // Only the engine log's warnings and errors reach stderr; its progress lines stay off.
    farsail::engine::Log::SetEchoFrom(farsail::engine::LogLevel::Warning);
    if (*show) {
        return curve ? ShowCurve(file) : ShowSkill(file);
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        std::fprintf(stderr, "check: the data folder %s cannot be made: %s\n", folder.c_str(),
                     made.message().c_str());
        return 1;
    }
    // The data folder is the folder of the check: the checked save's scratch file goes below
    // it, so checks of different folders never share one.
    auto host = std::make_shared<farsail::boot::HeadlessConfigHost>(std::filesystem::path(folder));
    host->dataPath = folder;
    farsail::PlatformService<farsail::boot::ConfigHost>::Install(host);
    return Check(folder);
}
