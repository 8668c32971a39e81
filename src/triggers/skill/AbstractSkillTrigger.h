#pragma once
// AbstractSkillTrigger: the base of every skill trigger kind.
//
// A kind builds `valuesDefault` in its constructor (every kind has "_startTime",
// caption "开始时间", type "float", default 0); its Init first adds to the node's map
// every default whose key the map lacks (the default objects themselves, shared by
// the nodes that lacked them), then reads its keys (MergeDefaults + ReadStartTime do
// the common part). Clone of every kind gives a new default "播放动画" trigger.
#include <memory>
#include <string>

#include "triggers/skill/ISkillTrigger.h"

class AbstractSkillTrigger : public ISkillTrigger {
public:
    Ptr parent() const override { return m_parent.lock(); }
    void set_parent(Ptr value) override { m_parent = value; }
    std::shared_ptr<List> childs() const override { return m_childs; }
    void set_childs(std::shared_ptr<List> value) override { m_childs = std::move(value); }
    std::shared_ptr<CurveData> curveData() const override { return m_curveData; }
    void set_curveData(std::shared_ptr<CurveData> value) override { m_curveData = std::move(value); }
    void Reset() override { _isExcuted = false; }
    float GetStartTime() const override { return _startTime; }
    bool IsExcuted() const override { return _isExcuted; }
    std::string GetTypeName() const override { return _myTypeName; }
    bool IsLoop() const override { return _myTypeName == "循环"; }

    const std::shared_ptr<CurveData>& curveRotaData() const { return m_curveRotaData; }
    void set_curveRotaData(std::shared_ptr<CurveData> value) { m_curveRotaData = std::move(value); }
    void SetTypeName(std::string str) { _myTypeName = std::move(str); }

    const TriggerValues& ValuesDefault() const { return valuesDefault; }

protected:
    AbstractSkillTrigger();

    // Adds every default the node's map lacks (the same objects).
    void MergeDefaults(TriggerValues& values) const;
    // "_startTime" from its float value (after MergeDefaults).
    void ReadStartTime(const TriggerValues& values);
    // A new default trigger of the "播放动画" kind (the common Clone).
    static Ptr CloneDefault();
    // The parameter `key` of a completed map; null when absent.
    static const TriggerTen* Param(const TriggerValues& values, const std::string& key);

    float _startTime = 0;
    bool _isExcuted = false;
    std::string _myTypeName;
    TriggerValues valuesDefault;

private:
    std::weak_ptr<ISkillTrigger> m_parent;
    std::shared_ptr<List> m_childs;
    std::shared_ptr<CurveData> m_curveData;
    std::shared_ptr<CurveData> m_curveRotaData;
};
