/*
 * Stores a skill graph as positional records and rebuilds it. Packing flattens object links to
 * node ids. Unpacking goes the other way in stages: every record becomes a node plus a set of ids,
 * the ids are checked to exist, the child graph is checked for cycles and depth, and only then are
 * the nodes joined by pointers. Broken data is thrown as DecodeError, while a well-formed graph
 * that is refused comes back as a reason text, which the asset keeps in m_rejected.
 */
#include "triggers/skill/SkillAsset.h"

#include <functional>
#include <unordered_map>

#include "platform/base/AssetCodec.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "triggers/StoredParts.h"
#include "triggers/curve/CurveData.h"
#include "util/StringTool.h"

std::string SkillAsset::SavePath() {
    return StringTool::ModifySkillPath("Res/Skill/");
}

// A refused graph still gives a successful result holding an empty asset, so a caller that must
// tell it from a skill without nodes has to ask Rejected().
farsail::Result<std::shared_ptr<SkillAsset>> SkillAsset::ReadSkill(int32_t skillId) {
    const std::string path = SavePath() + farsail::Format(skillId);
    farsail::Result<std::shared_ptr<SkillAsset>> read =
        Read(path, [] { return std::make_shared<SkillAsset>(); });
    // `read` is tested first because a failed result holds no asset to ask for a reason.
    if (read && !(*read)->m_rejected.empty()) {
        farsail::engine::Log::Error("技能图不可用:" + path + ": " + (*read)->m_rejected);
    }
    return read;
}

// ------------------------------------------------------------------ node records

namespace {

// PackNode writes this many values and UnpackNode reads them by position, 0 to 21. A new node
// field needs this count, the writer and the reader changed together, in the same order.
constexpr size_t kNodeFields = 22;
constexpr size_t kAssetFields = 8;

// The links of one node as ids, held apart from the node because the nodes they name may not have
// been read yet. No `parent` means that nil was stored.
struct Links {
    std::optional<int32_t> parent;
    std::vector<int32_t> parents;
    std::vector<int32_t> childs;
};

void PackNode(farsail::asset::Writer& w, const SkillTriggerNode& node) {
    w.Array(kNodeFields);
    w.Bool(node.isPar);
    TriggerGraphCodec::PackIds(w, node.parIds);
    w.Bool(node.isRoot);
    w.Bool(node.unActive);
    w.Bool(node.isStory);
    w.Int(node.Id);
    w.Int(node.rootIndex);
    // Parents are held weakly. One that no longer exists is written as nil here and left out of
    // the `parents` list below, so no id is stored without its object.
    if (auto parent = node.parent.lock()) {
        w.Int(parent->Id);
    } else {
        w.Nil();
    }
    std::vector<int32_t> ids;
    for (const auto& weak : node.parents) {
        if (auto parent = weak.lock()) {
            ids.push_back(parent->Id);
        }
    }
    TriggerGraphCodec::PackIds(w, ids);
    ids.clear();
    for (const auto& child : node.childs) {
        if (child) {
            ids.push_back(child->Id);
        }
    }
    TriggerGraphCodec::PackIds(w, ids);
    // The map header fixes the number of pairs, so each key gets exactly one value after it;
    // skipping an entry would shift all that follows.
    w.Map(node.values.size());
    for (const auto& [key, value] : node.values) {
        w.Str(key);
        farsail::asset::PackOrNil(w, value);
    }
    w.Bool(node.isUseCommon);
    w.Str(node.nodeName);
    w.Str(node.newCurveName);
    farsail::asset::PackOrNil(w, node.curveMoveData);
    farsail::asset::PackOrNil(w, node.curveRotaData);
    w.Int(node.fatherClickNpcId);
    w.Bool(node.isMoveCurve);
    w.Float(node.RectX());
    w.Float(node.RectY());
    w.Float(node.RectW());
    w.Float(node.RectH());
}

// Fills the plain fields of `node` and returns its links as ids. The node's own parent, parents
// and childs stay unset until Unpack joins the graph.
Links UnpackNode(const farsail::asset::Node& n, SkillTriggerNode& node) {
    n.ExpectFields(kNodeFields);
    Links links;
    node.isPar = n.Field(0, "isPar").Bool();
    node.parIds = TriggerGraphCodec::UnpackIds(n.Field(1, "parIds"));
    node.isRoot = n.Field(2, "isRoot").Bool();
    node.unActive = n.Field(3, "unActive").Bool();
    node.isStory = n.Field(4, "isStory").Bool();
    node.Id = n.Field(5, "Id").Int32();
    node.rootIndex = n.Field(6, "rootIndex").Int32();
    farsail::asset::Node parent = n.Field(7, "parent");
    if (!parent.IsNil()) {
        links.parent = parent.Int32();
    }
    links.parents = TriggerGraphCodec::UnpackIds(n.Field(8, "parents"));
    links.childs = TriggerGraphCodec::UnpackIds(n.Field(9, "childs"));
    farsail::asset::Node values = n.Field(10, "values");
    for (size_t i = 0, size = values.MapSize(); i < size; ++i) {
        std::string key = values.Key(i).Str();
        // Checked before the assignment below, which would otherwise let a later duplicate
        // silently replace the earlier value.
        if (node.values.count(key) != 0) {
            throw farsail::asset::DecodeError(values.Context() + ": repeated parameter " + key);
        }
        node.values[key] = farsail::asset::UnpackShared<TriggerTen>(values.Value(i));
    }
    node.isUseCommon = n.Field(11, "isUseCommon").Bool();
    node.nodeName = n.Field(12, "nodeName").Str();
    node.newCurveName = n.Field(13, "newCurveName").Str();
    node.curveMoveData = farsail::asset::UnpackShared<CurveData>(n.Field(14, "curveMoveData"));
    node.curveRotaData = farsail::asset::UnpackShared<CurveData>(n.Field(15, "curveRotaData"));
    node.fatherClickNpcId = n.Field(16, "fatherClickNpcId").Int32();
    node.isMoveCurve = n.Field(17, "isMoveCurve").Bool();
    node.SetStoredRect(n.Field(18, "rectX").Float(), n.Field(19, "rectY").Float(),
                       n.Field(20, "rectW").Float(), n.Field(21, "rectH").Float());
    return links;
}

// The reason the child links of `links` cannot be played, or empty: a cycle, or a
// chain longer than the cap. Iterative, so a hostile graph cannot exhaust the stack.
std::string CheckChildGraph(const std::unordered_map<int32_t, Links>& links) {
    // kNew must stay 0, since state[id] creates a missing entry with the value 0. kOpen marks a
    // node on the path now being walked, kDone one whose whole subtree has been checked.
    enum : uint8_t { kNew, kOpen, kDone };
    std::unordered_map<int32_t, uint8_t> state;
    std::unordered_map<int32_t, size_t> height;  // longest chain below a finished node
    struct Frame {
        int32_t id;
        size_t next;
    };
    for (const auto& [start, ignored] : links) {
        if (state[start] != kNew) {
            continue;
        }
        std::vector<Frame> stack{{start, 0}};
        state[start] = kOpen;
        while (!stack.empty()) {
            Frame& top = stack.back();
            // at() relies on Unpack having already checked that each child id has a record.
            const std::vector<int32_t>& childs = links.at(top.id).childs;
            if (top.next < childs.size()) {
                // The index moves on before the descent, so when the child is finished this frame
                // resumes at the next one. `top` must not be used after the push_back below, which
                // may move the frames.
                const int32_t child = childs[top.next++];
                uint8_t& childState = state[child];
                // Meeting an open node means the path has returned to itself: with 1 -> 2 -> 1
                // walked from 1, node 2 finds 1 still open. A child shared by two parents is kDone
                // at the second meeting, so it is neither a cycle nor walked again.
                if (childState == kOpen) {
                    return "child cycle through node " + farsail::Format(child);
                }
                if (childState == kNew) {
                    childState = kOpen;
                    stack.push_back({child, 0});
                    if (stack.size() > farsail::limits::kMaxGraphDepth) {
                        return "chain of children deeper than " +
                               farsail::Format(static_cast<uint64_t>(farsail::limits::kMaxGraphDepth));
                    }
                }
                continue;
            }
            // All children are finished here, so their heights are final. A leaf gets 0, and a
            // parent one more than its highest child.
            size_t below = 0;
            for (int32_t child : childs) {
                below = std::max(below, height[child] + 1);
            }
            // The stack size misses chains that run into nodes finished earlier. With a cap of 3
            // and the chain 1 -> 2 -> 3 -> 4, if 3 was finished first the stack only reaches 2,
            // but height[3] is 1, so node 2 gets 1 + 1 = 2 and node 1 gets 3, which is refused.
            if (below >= farsail::limits::kMaxGraphDepth) {
                return "chain of children deeper than " +
                       farsail::Format(static_cast<uint64_t>(farsail::limits::kMaxGraphDepth));
            }
            height[top.id] = below;
            state[top.id] = kDone;
            stack.pop_back();
        }
    }
    return {};
}

}  // namespace

// A null entry is written as nil under its id, which keeps the number of pairs equal to the size
// in the header.
void TriggerGraphCodec::Pack(farsail::asset::Writer& w, const Nodes& nodes) {
    w.Map(nodes.size());
    for (const auto& [id, node] : nodes) {
        w.Int(id);
        if (node) {
            PackNode(w, *node);
        } else {
            w.Nil();
        }
    }
}

// `nodes` is emptied first and filled only by the last step, so both a refusal and an exception
// leave it empty.
std::string TriggerGraphCodec::Unpack(const farsail::asset::Node& n, Nodes& nodes, bool allowCycles) {
    nodes.clear();
    const size_t size = n.MapSize();
    // Tested before any record is decoded, so an oversized graph costs no node objects.
    if (size > farsail::limits::kMaxGraphNodes) {
        return "more than " + farsail::Format(static_cast<uint64_t>(farsail::limits::kMaxGraphNodes)) +
               " nodes";
    }
    Nodes read;
    std::unordered_map<int32_t, Links> links;
    for (size_t i = 0; i < size; ++i) {
        const int32_t id = n.Key(i).Int32();
        if (read.count(id) != 0) {
            throw farsail::asset::DecodeError(n.Context() + ": repeated node " + farsail::Format(id));
        }
        farsail::asset::Node record = n.Value(i);
        if (record.IsNil()) {
            throw farsail::asset::DecodeError(record.Context() + ": missing node");
        }
        auto node = std::make_shared<SkillTriggerNode>();
        links[id] = UnpackNode(record, *node);
        // Links are stored as node Ids but looked up by map key, so the two must agree or a link
        // would reach the wrong node.
        if (node->Id != id) {
            throw farsail::asset::DecodeError(record.Context() + ": node " + farsail::Format(node->Id) +
                                              " stored under the key " + farsail::Format(id));
        }
        read[id] = std::move(node);
    }
    // Serves both passes below: the first calls it only for its exception, the second uses the
    // node it returns.
    auto linked = [&](int32_t id) -> const std::shared_ptr<SkillTriggerNode>& {
        auto found = read.find(id);
        if (found == read.end()) {
            throw farsail::asset::DecodeError(n.Context() + ": link to missing node " + farsail::Format(id));
        }
        return found->second;
    };
    // Must run before CheckChildGraph, which looks up each child id without a test of its own.
    for (const auto& [id, link] : links) {
        if (link.parent) {
            linked(*link.parent);
        }
        for (int32_t other : link.parents) {
            linked(other);
        }
        for (int32_t other : link.childs) {
            linked(other);
        }
    }
    // allowCycles skips the depth cap as well, since both are tested in the same walk.
    if (!allowCycles) {
        if (std::string reason = CheckChildGraph(links); !reason.empty()) {
            return reason;
        }
    }
    // Children are held by shared pointers and parents by weak ones, so the links back up do not
    // keep a node alive.
    for (auto& [id, node] : read) {
        const Links& link = links.at(id);
        if (link.parent) {
            node->parent = linked(*link.parent);
        }
        for (int32_t other : link.parents) {
            node->parents.push_back(linked(other));
        }
        for (int32_t other : link.childs) {
            node->childs.push_back(linked(other));
        }
    }
    nodes = std::move(read);
    return {};
}

void TriggerGraphCodec::PackIds(farsail::asset::Writer& w, const std::vector<int32_t>& ids) {
    w.Array(ids.size());
    for (int32_t id : ids) {
        w.Int(id);
    }
}

std::vector<int32_t> TriggerGraphCodec::UnpackIds(const farsail::asset::Node& n) {
    std::vector<int32_t> ids;
    for (size_t i = 0, size = n.ArraySize(); i < size; ++i) {
        ids.push_back(n.At(i).Int32());
    }
    return ids;
}

// Nil stands for an absent list and an array of size 0 for an empty one; UnpackTexts keeps the two
// apart.
void TriggerGraphCodec::PackTexts(farsail::asset::Writer& w,
                                  const std::optional<std::vector<std::string>>& texts) {
    if (!texts) {
        w.Nil();
        return;
    }
    w.Array(texts->size());
    for (const std::string& text : *texts) {
        w.Str(text);
    }
}

std::optional<std::vector<std::string>> TriggerGraphCodec::UnpackTexts(const farsail::asset::Node& n) {
    if (n.IsNil()) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (size_t i = 0, size = n.ArraySize(); i < size; ++i) {
        texts.push_back(n.At(i).Str());
    }
    return texts;
}

// ------------------------------------------------------------------ asset record

void SkillAsset::PackAsset(farsail::asset::Writer& w) const {
    // The order here must match the indexes in UnpackAsset, and the count kAssetFields.
    w.Array(kAssetFields);
    TriggerGraphCodec::PackIds(w, RootTriggers);
    TriggerGraphCodec::Pack(w, AllTriggers);
    scrollPos.PackAsset(w);
    w.Int(MaxSkillIndex);
    TriggerGraphCodec::PackTexts(w, TargetIds);
    w.Int(TargetsLen);
    w.Int(LeftHeroId);
    w.Int(RightHeroId);
}

void SkillAsset::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(kAssetFields);
    RootTriggers = TriggerGraphCodec::UnpackIds(n.Field(0, "RootTriggers"));
    // Passing false refuses cycles among children. A good graph returns an empty text, which also
    // clears the reason left by an earlier read. After a refusal the remaining fields are still
    // decoded, so a broken one still throws.
    m_rejected = TriggerGraphCodec::Unpack(n.Field(1, "AllTriggers"), AllTriggers, false);
    scrollPos.UnpackAsset(n.Field(2, "scrollPos"));
    MaxSkillIndex = n.Field(3, "MaxSkillIndex").Int32();
    TargetIds = TriggerGraphCodec::UnpackTexts(n.Field(4, "TargetIds"));
    TargetsLen = n.Field(5, "TargetsLen").Int32();
    LeftHeroId = n.Field(6, "LeftHeroId").Int32();
    RightHeroId = n.Field(7, "RightHeroId").Int32();
    if (!m_rejected.empty()) {
        // A refused graph reads as a missing asset: the defaults, no roots, no nodes.
        const std::string reason = std::move(m_rejected);
        *this = SkillAsset();
        // The reset above also wiped m_rejected, so the reason was moved aside first and is put
        // back here for ReadSkill to log.
        m_rejected = reason;
    }
}
