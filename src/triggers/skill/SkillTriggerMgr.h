#pragma once
// SkillTriggerMgr: the registry of skill trigger kinds (factories by Chinese kind
// name; the first registration of a name wins, later ones are ignored silently)
// and the battle position names. Lives for the run. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "triggers/SkillTriggerNode.h"
#include "triggers/skill/SkillTriggerFactory.h"

class SkillTriggerMgr : public Single2<SkillTriggerMgr> {
public:
    SkillTriggerMgr();

    // The 18 position names in editor order (the options of position parameters).
    std::vector<std::string> targetLst;
    // The same names in position-type order: the index of a name is its type.
    std::vector<std::string> realTargeLst;
    farsail::OrderedMap<std::string, std::shared_ptr<ISkillTriggerFactor>> Factory;

    template <class T>
    void RegisterTriggerFactory(const std::string& typeName, std::shared_ptr<T> skillFactory) {
        if (Factory.find(typeName) == Factory.end()) {
            Factory[typeName] = std::move(skillFactory);
        }
    }

    // The trigger of a node: the kind's factory, the kind name, Init with the node's
    // map (completed with the defaults), then the curves (the shared set named by
    // "curveData" when the node uses common curves and that text is present, else the
    // node's own two sets). An unknown kind: "no have this typeName:" + name.
    farsail::Result<std::shared_ptr<AbstractSkillTrigger>> CreateTrigger(SkillTriggerNode& triggerNode);
    // A new trigger of the kind, without name, parameters or curves; an unknown kind is an error.
    farsail::Result<std::shared_ptr<AbstractSkillTrigger>> CreateEmptyTrigger(const std::string& nodename);
    // 3 for "多目标中心", else the index in realTargeLst, -1 when absent.
    int32_t GetTargetIndex(std::string_view str) const;
};
