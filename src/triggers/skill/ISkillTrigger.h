#pragma once
// ISkillTrigger: one step of a cast (take targets, move, animate, show ...). It is
// fired at its start time after its parent reported completion (a root: after the
// root was started) and reports through the callback, upon which the player plays
// its children. AbstractSkillTrigger is the common base of every kind.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "triggers/TriggerTen.h"

class CurveData;
class SkillCore;
class TriggerRuningData;

class ISkillTrigger : public std::enable_shared_from_this<ISkillTrigger> {
public:
    using Ptr = std::shared_ptr<ISkillTrigger>;
    using List = std::vector<Ptr>;
    // (reporting trigger, isAniEvent)
    using Callback = std::function<void(const Ptr&, bool)>;

    virtual ~ISkillTrigger() = default;

    virtual Ptr parent() const = 0;
    virtual void set_parent(Ptr value) = 0;
    // Null while the trigger has no children.
    virtual std::shared_ptr<List> childs() const = 0;
    virtual void set_childs(std::shared_ptr<List> value) = 0;
    virtual std::shared_ptr<CurveData> curveData() const = 0;
    virtual void set_curveData(std::shared_ptr<CurveData> value) = 0;
    // Reads the node's parameter map (completed in place with the kind's defaults).
    virtual void Init(TriggerValues& values) = 0;
    virtual void Reset() = 0;
    virtual Ptr Clone() = 0;
    // runingData is null for a root trigger.
    virtual void Execute(const std::shared_ptr<SkillCore>& skillCore,
                         const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) = 0;
    virtual float GetStartTime() const = 0;
    virtual bool IsExcuted() const = 0;
    virtual std::string GetTypeName() const = 0;
    virtual bool IsLoop() const = 0;
};
