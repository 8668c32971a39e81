/*
 * Turns stored actor records into story actors and drives their look on scene objects. A block of
 * bytes decodes to named records, FromCache copies a record into an actor, and SetItem then places
 * the object held in `item` and loads its building or skeleton. The constructors instead wrap
 * NPCs, buildings and portals that already stand in the world scene. Facing rests on two scales
 * that SetskeAni reads from the skeleton once; they are then divided by changScale, and SetDir
 * applies one of them. Parts are found by child paths such as "scale/spine", and a missing part
 * skips its step.
 */
#include "triggers/story/StorySceneData.h"

#include "platform/base/AssetCodec.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/skeleton/Skeleton.h"
#include "resources/AssetLoadOld.h"
#include "resources/SkelLoad.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/SerializeHelper1.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;

namespace {

// Written as the array size by PackAsset and checked by UnpackAsset. Adding a stored field means
// changing this number, both of those methods and CopyStored together.
constexpr size_t kCacheFields = 10;

SceneObject* ChildOf(const farsail::engine::Ref<SceneObject>& parent, std::string_view path) {
    return TranTool::ChildObject(parent.Get(), path);
}

// The scene object of a world-scene record (`tran`), when the record keeps one.
template <class Record>
farsail::engine::Ref<SceneObject> ItemOf(const Record& record) {
    // Decided at compile time for each record type: a record without a `tran` that can make a Ref
    // still compiles and yields an empty one.
    if constexpr (requires { farsail::engine::Ref<SceneObject>(record.tran); }) {
        return farsail::engine::Ref<SceneObject>(record.tran);
    } else {
        return {};
    }
}

// The story position of a placed object: x, the rotation about x (above 300 made
// negative), the position's y.
Vector3Asset StoryPos(const std::shared_ptr<Vector3Asset>& pos, const std::shared_ptr<Vector3Asset>& rota) {
    const float x = pos ? pos->x : 0;
    const float y = pos ? pos->y : 0;
    float angle = rota ? rota->x : 0;
    // Brings a small backward tilt, kept as an angle just below 360, to its negative form: 330
    // becomes -30, while 300 itself stays.
    if (angle > 300) {
        angle -= 360;
    }
    return Vector3Asset(x, angle, y);
}

void PackVec3(farsail::asset::Writer& w, const Vector3Asset& v) {
    v.PackAsset(w);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement is not scanned again:
    // "middle/7" becomes "big/7".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

// ------------------------------------------------------------------ stored form

void CacheStorySceneData::PackAsset(farsail::asset::Writer& w) const {
    // Fields are stored by position, without names, so this order must match the indexes that
    // UnpackAsset reads.
    w.Array(kCacheFields);
    PackVec3(w, currentPos3);
    PackVec3(w, scale);
    w.Str(name);
    w.Int(skelId);
    w.Str(buidname);
    w.Bool(isLeft);
    w.Str(showName);
    w.Bool(namebgActive);
    w.Bool(skelActive);
    w.Bool(active);
}

void CacheStorySceneData::UnpackAsset(const farsail::asset::Node& n) {
    // Checks the field count before the first read, so a record of another size is not read by
    // wrong positions.
    n.ExpectFields(kCacheFields);
    currentPos3.UnpackAsset(n.Field(0, "currentPos3"));
    scale.UnpackAsset(n.Field(1, "scale"));
    name = n.Field(2, "name").Str();
    skelId = n.Field(3, "skelId").Int32();
    buidname = n.Field(4, "buidname").Str();
    isLeft = n.Field(5, "isLeft").Bool();
    showName = n.Field(6, "showName").Str();
    namebgActive = n.Field(7, "namebgActive").Bool();
    skelActive = n.Field(8, "skelActive").Bool();
    active = n.Field(9, "active").Bool();
}

void StoryActorBlock::PackAsset(farsail::asset::Writer& w) const {
    w.Map(actors.size());
    for (const auto& [key, actor] : actors) {
        w.Str(key);
        if (actor) {
            actor->PackAsset(w);
        } else {
            w.Nil();
        }
    }
}

void StoryActorBlock::UnpackAsset(const farsail::asset::Node& n) {
    // Decoding replaces the old content. If an entry throws, the block is left with the actors
    // decoded before it.
    actors.clear();
    for (size_t i = 0, size = n.MapSize(); i < size; ++i) {
        std::string key = n.Key(i).Str();
        // Without this check a second record of the same name would silently replace the first.
        if (actors.count(key) != 0) {
            throw farsail::asset::DecodeError(n.Context() + ": repeated actor " + key);
        }
        farsail::asset::Node value = n.Value(i);
        // Refusing nil here means that an actor in a decoded block is not null, so its users can
        // read it directly.
        if (value.IsNil()) {
            throw farsail::asset::DecodeError(value.Context() + ": missing actor");
        }
        auto actor = std::make_shared<CacheStorySceneData>();
        actor->UnpackAsset(value);
        actors[key] = std::move(actor);
    }
}

farsail::Result<std::shared_ptr<StoryActorBlock>> StoryActorBlock::FromBytes(
    const std::vector<uint8_t>& bytes) {
    return SerializeHelper1::ToInstance<StoryActorBlock>(bytes);
}

std::vector<uint8_t> StoryActorBlock::ToBytes() const {
    return SerializeHelper1::ToBytes(*this);
}

// ------------------------------------------------------------------ wrappers

StorySceneData::StorySceneData(std::shared_ptr<SceneNpcData> npc) : npcData(std::move(npc)) {
    // `npc` must not be null, since its fields are read at once. isSkel makes InUIPos return the
    // skeleton rather than the object's first child.
    isSkel = true;
    item = ItemOf(*npcData);
    currentPos3 = StoryPos(npcData->pos, npcData->rota);
    namebgActive = active = true;
    skel = ChildOf(item, "scale/spine");
    scale = Vector3Asset(npcData->scale, npcData->scale, npcData->scale);
    showName = npcData->name;
    // The path is expected to be a bare number: "12" gives skelId 12. Other text is logged and
    // leaves skelId at 0, and an empty path leaves it at 0 without an error.
    if (auto id = farsail::ParseInt32(npcData->skelPath)) {
        skelId = *id;
    } else if (!npcData->skelPath.empty()) {
        farsail::engine::Log::Error("Npc骨骼不是数字:" + npcData->skelPath);
    }
    isLeft = npcData->isLeft;
    skelActive = true;
}

StorySceneData::StorySceneData(std::shared_ptr<SceneBuidingData> building) : buildData(std::move(building)) {
    isSkel = true;
    item = ItemOf(*buildData);
    currentPos3 = StoryPos(buildData->pos, buildData->rota);
    namebgActive = active = true;
    showName = buildData->buildName;
    skelActive = true;
}

StorySceneData::StorySceneData(std::shared_ptr<ScenePortalData> portal) : protalData(std::move(portal)) {
    isSkel = true;
    item = ItemOf(*protalData);
    currentPos3 = StoryPos(protalData->pos, protalData->rota);
    namebgActive = active = true;
    showName = protalData->gotoName;
}

// ------------------------------------------------------------------ placement

StorySceneData::Node StorySceneData::InUIPos() const {
    // For a character the result is whatever `skel` holds, which is empty until a constructor,
    // SetItem or SetSkeAniByMoveTo has found the skeleton.
    if (isSkel) {
        return skel;
    }
    SceneObject* object = item.Get();
    if (object == nullptr || object->GetTransform().ChildCount() == 0) {
        return {};
    }
    return &object->GetTransform().Child(0)->Owner();
}

// `pos` is a story position, so its y is an angle and not a height; the object's local height is
// set to 0. The `active` field is left as it was, so GetData does not see a change made only
// through isActive.
void StorySceneData::SetItemPos(Vec3 pos, bool isActive) {
    SceneObject* object = item.Get();
    if (object == nullptr) {
        return;
    }
    object->SetActive(isActive);
    object->GetTransform().SetLocalPosition(Vec3(pos.x, 0, pos.z));
    object->GetTransform().SetLocalEulerAngles(Vec3(pos.y, 0, 0));
}

StorySceneDataCache StorySceneData::GetData() const {
    StorySceneDataCache data;
    if (const SceneObject* object = item.Get()) {
        const Transform& t = object->GetTransform();
        // Packs the transform the way SetItemPos unpacks it, with the angle about x in the middle,
        // so a snapshot can be passed back to restore the placement.
        data.pos = Vec3(t.LocalPosition().x, t.LocalEulerAngles().x, t.LocalPosition().z);
    }
    data.active = active;
    return data;
}

// Changes only the plate in the scene; the namebgActive field, which SetItem applies and ToCache
// stores, stays as it was.
void StorySceneData::SetNameActive(bool isActive) {
    if (SceneObject* plate = ChildOf(item, "scale/fontscale/namebg")) {
        plate->SetActive(isActive);
    }
}

namespace {

// The ten stored fields, from an actor to its stored form or back.
template <class From, class To>
void CopyStored(const From& from, To& to) {
    // Both directions share this list, so a field added here is carried by ToCache and FromCache
    // alike.
    to.currentPos3 = from.currentPos3;
    to.scale = from.scale;
    to.name = from.name;
    to.skelId = from.skelId;
    to.buidname = from.buidname;
    to.isLeft = from.isLeft;
    to.showName = from.showName;
    to.namebgActive = from.namebgActive;
    to.skelActive = from.skelActive;
    to.active = from.active;
}

}  // namespace

std::shared_ptr<CacheStorySceneData> StorySceneData::ToCache() const {
    auto cache = std::make_shared<CacheStorySceneData>();
    CopyStored(*this, *cache);
    return cache;
}

// isSkel and `item` are not stored, so the new actor has isSkel false and no object. The caller
// has to set them before SetItem, which reads isSkel to choose between a skeleton and a building.
std::shared_ptr<StorySceneData> StorySceneData::FromCache(const CacheStorySceneData& cache) {
    auto actor = std::make_shared<StorySceneData>();
    CopyStored(cache, *actor);
    return actor;
}

// ------------------------------------------------------------------ look

void StorySceneData::SetItem(const std::string& ourSkelPath) {
    // currentPos3 is already a story position with the angle in y, so it is passed on as it is.
    SetItemPos(Vec3(currentPos3.x, currentPos3.y, currentPos3.z), active);
    SceneObject* object = item.Get();
    if (object != nullptr && !name.empty()) {
        object->SetName(name);
    }
    SetNameActive(namebgActive);
    if (SceneObject* label = ChildOf(item, "scale/fontscale/namebg/name")) {
        TranTool::SetNameBgName(label->GetComponent<farsail::engine::TextMesh>(), showName, false);
    }
    if (!isSkel) {
        const std::string path = "Res/Prefab/Scene/" + buidname;
        Node owner = item;
        // The callback may run after this call has returned, so it captures copies of the
        // reference and the path and does not touch the actor.
        AssetLoadOld::Instance().LoadBasePrefab(path, [owner, path](farsail::engine::Template* prefab) {
            if (prefab == nullptr) {
                farsail::engine::Log::Error("找不到建筑物:" + path);
                return;
            }
            SceneObject* holder = owner.Get();
            // Looked up again when the prefab arrives, because the object may have gone or lost
            // its children by then. The building goes under the first child, the same one InUIPos
            // returns for it.
            if (holder == nullptr || holder->GetTransform().ChildCount() == 0) {
                return;
            }
            if (SceneObject* made = prefab->Instantiate(holder->GetTransform().Child(0))) {
                made->SetActive(true);
            }
        });
        return;
    }
    skel = ChildOf(item, "scale/spine");
    // Zero means no skeleton: the spine object is hidden, and scales, facing and waves are left
    // alone. This comes before the name test, so the player's actor needs a non-zero skelId too.
    if (skelId == 0) {
        if (SceneObject* skeleton = skel.Get()) {
            skeleton->SetActive(false);
        }
        return;
    }
    SceneObject* skeleton = skel.Get();
    // The player's actor is recognised by its shown name and takes its path from ourSkelPath.
    // Others build theirs from the id, so skelId 12 loads "big/12".
    if (showName == "我") {
        if (skeleton != nullptr) {
            SkelLoad::LoadMeshSkel(&skeleton->GetTransform(), ReplaceAll(ourSkelPath, "middle", "big"), 1,
                                   BossState::none);
        }
        changScale = 1.6f;
    } else {
        if (skeleton != nullptr) {
            SkelLoad::LoadMeshSkel(&skeleton->GetTransform(), "big/" + farsail::Format(skelId), 1,
                                   BossState::none);
        }
        changScale = StringTool::GetSkelScale(skelId);
    }
    if (skel.Get() != nullptr) {
        SetskeAni();
    }
    // Must follow SetskeAni, which stores the raw scales, and come before SetDir, which applies
    // them. A local scale of 0.8 with changScale 1.6 gives 0.5 facing right and -0.5 in x facing
    // left.
    skelscale = skelscale / changScale;
    skelDifscale = skelDifscale / changScale;
    SetDir(isLeft);
    ShowWaves(true);
}

void StorySceneData::SetskeAni() {
    // Once taken, the scales are kept. Reading the skeleton again after SetDir would pick up a
    // scale that has already been divided by changScale.
    if (isSetScale || skelDifscale.x != 0) {
        return;
    }
    SceneObject* skeleton = skel.Get();
    if (skeleton == nullptr) {
        return;
    }
    SceneObject* labels = ChildOf(item, "scale/fontscale");
    SceneObject* top = ChildOf(item, "scale/spine/top");
    if (labels != nullptr && top != nullptr) {
        // Hangs the labels half a unit below the skeleton's "top" marker, in world position, so
        // they fit skeletons of different heights.
        labels->GetTransform().SetPosition(top->GetTransform().Position() + Vec3(0, -0.5f, 0));
    }
    skeAni = skeleton->GetComponent<farsail::skeleton::SkeletonAnimation>();
    // The wave effects are looked up in sea scenes only. Elsewhere these references stay empty and
    // ShowWaves does nothing.
    if (SceneMainData::sceneType == tableMenu::scene_type::Sea) {
        shipEffect = ChildOf(skel, "down/effect");
        idleShipEffectTran = ChildOf(skel, "down/effect/ship_wave_idle");
        runShipEffectTran = ChildOf(skel, "down/effect/ship_wave_move");
    }
    const Vec3 s = skeleton->GetTransform().LocalScale();
    // Sorts the two facings by the sign of x, whichever way the skeleton faces now: (-2, 2, 2)
    // gives skelDifscale (-2, 2, 2) and skelscale (2, 2, 2).
    if (s.x >= 0) {
        skelscale = s;
        skelDifscale = Vec3(-s.x, s.y, s.z);
    } else {
        skelDifscale = s;
        skelscale = Vec3(-s.x, s.y, s.z);
    }
    isSetScale = true;
}

void StorySceneData::SetDir(bool left) {
    // Makes sure the scales exist even when SetItem was not called; after the first time it
    // returns at once and keeps the divided values.
    SetskeAni();
    if (SceneObject* skeleton = skel.Get()) {
        skeleton->GetTransform().SetLocalScale(left ? skelDifscale : skelscale);
    }
}

void StorySceneData::SetSkeAniByMoveTo() {
    // The division below must happen once per reading of the scales, and this flag guards it. With
    // no skeleton found the flag stays false, so a later call tries again.
    if (isSetScale) {
        return;
    }
    skel = ChildOf(item, "scale/spine");
    // Uses the same rule as SetItem for the scale factor, but loads no skeleton and does not apply
    // a facing; SetDir does that.
    changScale = showName == "我" ? 1.6f : StringTool::GetSkelScale(skelId);
    SetskeAni();
    skelscale = skelscale / changScale;
    skelDifscale = skelDifscale / changScale;
}

void StorySceneData::Play(const std::string& animation) {
    // Finds the player on first use, for an actor whose skeleton has not been looked up yet. If
    // there is still none, or it has no state, nothing is played.
    if (skeAni.Get() == nullptr) {
        SetskeAni();
    }
    if (farsail::skeleton::SkeletonAnimation* player = skeAni.Get()) {
        if (farsail::skeleton::AnimationState* state = player->State()) {
            state->SetAnimation(0, animation, true);
        }
    }
}

void StorySceneData::ShowWaves(bool idle) {
    // The idle wave decides for both: without it the moving wave is left untouched. With both
    // present, one of them is shown at a time.
    if (SceneObject* wave = idleShipEffectTran.Get()) {
        wave->SetActive(idle);
        if (SceneObject* moving = runShipEffectTran.Get()) {
            moving->SetActive(!idle);
        }
    }
}

void StorySceneData::SetAniIdle() {
    // Repeated calls leave the running loop alone; setting the animation again each time would
    // restart it from its first frame.
    if (aniName == "idle") {
        return;
    }
    aniName = "idle";
    Play(aniName);
    ShowWaves(true);
}

void StorySceneData::SetAniRun(const std::string& name_) {
    // Compares with the last requested name, so switching from one run animation to another still
    // takes effect, while asking for the same one again does nothing.
    if (name_ == aniName) {
        return;
    }
    aniName = name_;
    Play(aniName);
    ShowWaves(false);
}
