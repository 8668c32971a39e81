#pragma once
// AbstractStoryAndAITrigger: the base of every story trigger kind, with the play data
// handed to the triggers of one play and the factory interface of the kind registry.
//
// A kind reads its parameters in Init (the generated <Class>Params::InitParams does the
// common part: the missing defaults are added to the node's map as the very default
// objects, then the known keys are read), does its work in Execute and, when done, calls
// the callback once with itself; that call starts its children. A trigger that never
// calls back ends its branch. Links to parents are weak (a parent owns its children).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "triggers/TriggerTen.h"

class CurveData;
class StoryAndAICore;

// One per play of a step, handed to every trigger of that play.
class StoryTriggerRuningData {
public:
    // The index of the button last chosen in a dialogue of the play.
    int32_t ChooseButtonIndex = 0;
};

class AbstractStoryAndAITrigger : public std::enable_shared_from_this<AbstractStoryAndAITrigger> {
public:
    using Ptr = std::shared_ptr<AbstractStoryAndAITrigger>;
    using List = std::vector<Ptr>;
    using Callback = std::function<void(const Ptr&)>;

    virtual ~AbstractStoryAndAITrigger() = default;

    virtual void Init(TriggerValues& values, bool isHaveChild) = 0;
    virtual Ptr Clone() = 0;
    virtual void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) = 0;

    float GetStartTime() const { return _startTime; }
    const std::string& GetTypeName() const { return _myTypeName; }
    void SetTypeName(std::string str) { _myTypeName = std::move(str); }
    bool IsExcuted() const { return _isExcuted; }
    void Reset() { _isExcuted = false; }
    bool IsLoop() const { return _myTypeName == "循环"; }
    // The running story's core (SceneMainData::storyAndAICore).
    static std::shared_ptr<StoryAndAICore> Score();

    float _startTime = 0;
    bool _isExcuted = false;
    std::string _myTypeName;
    // Absent until a parent (a child) is linked.
    std::shared_ptr<std::vector<std::weak_ptr<AbstractStoryAndAITrigger>>> parents;
    std::shared_ptr<List> childs;
    std::shared_ptr<CurveData> curveData;
    std::shared_ptr<CurveData> curveRotaData;
    bool IsHaveChild = false;

protected:
    AbstractStoryAndAITrigger() = default;
    // Adds to `values` every default whose key it lacks: the default object itself.
    static void MergeDefaults(TriggerValues& values, const TriggerValues& defaults);
};

// Makes a new trigger of one kind.
class IStoryAndAITriggerFactor {
public:
    virtual ~IStoryAndAITriggerFactor() = default;
    virtual std::shared_ptr<AbstractStoryAndAITrigger> CreateTrigger() = 0;
};

template <class T>
class StoryAndAITriggerFactory : public IStoryAndAITriggerFactor {
public:
    std::shared_ptr<AbstractStoryAndAITrigger> CreateTrigger() override { return std::make_shared<T>(); }
};
