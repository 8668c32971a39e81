#pragma once
// ABData: the bundles that stay loaded for the whole run (the common atlas), loaded
// right after the resource update through the asset loader and kept until Clear.
// The asset loader's dependency walk leaves out every dependency whose name contains
// one of prePaths. Main thread only; a component singleton on "Single".
#include <functional>
#include <string>
#include <vector>

#include "boot/SingleMono2.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Object.h"

class ABData : public SingleMono2<ABData> {
public:
    std::vector<std::string> prePaths{"altas/common"};
    // Preloaded bundles by the bundle's own name.
    farsail::OrderedMap<std::string, farsail::engine::Ref<farsail::engine::AssetBundle>> ABPreLoads;
    farsail::OrderedMap<std::string, std::vector<farsail::engine::Ref<farsail::engine::EngineObject>>>
        AbOBject;

    // Update off: callback at once. Otherwise empties ABPreLoads and runs LoadOne(0, callback).
    void PreLoad(const std::function<void()>& callback);
    // Loads prePaths from index on (each name logged), keeps every bundle found, then callback.
    void LoadOne(size_t index, const std::function<void()>& callback);
    // Unloads every preloaded bundle still alive with its objects, then destroys the component.
    void Clear();
};
