#pragma once
// SkillTriggerNode: one node of a skill graph (a forest: one `parent` per node) or
// of a story graph (several `parents`). The asset's node map owns the nodes; a
// parent holds its children, and the links back to parents are weak, so a graph
// with shared children never owns itself in a cycle.
//
// `go`, `clip` and the cached rectangle are editor state and are not stored; the
// stored rectangle is rectX/rectY/rectW/rectH. The rectangle's height is always the
// editor height of the node's kind (GameTools::TriggerHeight or StoryTriggerHeight).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "triggers/TriggerTen.h"

class CurveData;

class SkillTriggerNode : public std::enable_shared_from_this<SkillTriggerNode> {
public:
    SkillTriggerNode() = default;
    SkillTriggerNode(std::string _nodeName, int32_t _id, bool _isStory);

    bool isPar = false;
    std::vector<int32_t> parIds;
    bool isRoot = false;
    bool unActive = false;
    bool isStory = false;
    int32_t Id = 0;
    int32_t rootIndex = 0;
    std::weak_ptr<SkillTriggerNode> parent;
    std::vector<std::weak_ptr<SkillTriggerNode>> parents;
    std::vector<std::shared_ptr<SkillTriggerNode>> childs;
    TriggerValues values;
    bool isUseCommon = false;
    std::string nodeName;
    std::string newCurveName;
    std::shared_ptr<CurveData> curveMoveData;
    std::shared_ptr<CurveData> curveRotaData;
    int32_t fatherClickNpcId = 0;
    bool isMoveCurve = false;
    farsail::engine::Ref<farsail::engine::SceneObject> go;
    farsail::engine::Ref<farsail::engine::AudioClip> clip;

    // The editor height of this node's kind; a kind without a height is an error of
    // the editor data (asserted; 0 when asserts are off).
    int32_t Height() const;
    // The cached rectangle, rebuilt from the stored one when the cache is zero, with
    // the kind's height.
    farsail::engine::Rect rect();
    void set_rect(farsail::engine::Rect value);

    float RectX() const { return rectX; }
    float RectY() const { return rectY; }
    float RectW() const { return rectW; }
    float RectH() const { return rectH; }
    // The stored rectangle as read from an asset (the cache is left alone).
    void SetStoredRect(float x, float y, float w, float h);

    // A new child of kind _nodeName placed 150 to the right of this node.
    std::shared_ptr<SkillTriggerNode> AddChild(std::string _nodeName, int32_t _id, bool _isStory);
    // Walks `one`'s parents for the root node (a canvas scene-ready node) and stores
    // its Id in copy.rootIndex; a root found later in the walk wins. A node met twice
    // is not walked again.
    static void SetRootIndex(SkillTriggerNode& copy, const SkillTriggerNode& one);

private:
    farsail::engine::Rect _rect;
    float rectX = 0;
    float rectY = 0;
    float rectW = 0;
    float rectH = 0;
};
