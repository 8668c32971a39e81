#include "resources/SkelLoad.h"

#include <string>

#include "boot/Config.h"
#include "platform/engine/Asset.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "resources/AssetLoadOld.h"
#include "util/GameTools.h"

using farsail::engine::SkeletonDataAsset;

namespace {

// The second segment of a skeleton path: the figure id.
std::string FigureId(std::string_view path) {
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    std::string_view rest = path.substr(slash + 1);
    return std::string(rest.substr(0, rest.find('/')));
}

}  // namespace

void SkelLoad::LoadUISkel(farsail::engine::Transform* tran, std::string_view path, bool mustReLoad) {
    if (tran == nullptr || !tran->Owner().Alive()) {
        return;
    }
    auto* graphic = tran->Owner().GetComponent<farsail::skeleton::SkeletonGraphic>();
    if (graphic == nullptr) {
        return;
    }
    if (const SkeletonDataAsset* bound = graphic->skeletonDataAsset.Get(); bound != nullptr && !mustReLoad) {
        const std::string& name = bound->Name();
        if (name.substr(0, name.find('_')) == FigureId(path)) {
            return;
        }
    }
    std::string full = Config::SkelPath() + std::string(path);
    std::string base = full + "/" + GameTools::GetLastPathName(full);
    farsail::engine::Ref<farsail::skeleton::SkeletonGraphic> target(graphic);
    AssetLoadOld::Instance().LoadSkele(base + "_SkeletonData", [&](SkeletonDataAsset* data) {
        if (data == nullptr || target == nullptr) {
            return;
        }
        target->skeletonDataAsset = data;
        target->initialSkinName = "default";
        target->Initialize(true);
    });
}
