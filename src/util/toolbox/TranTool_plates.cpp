// 3D name plates of players, NPCs and buildings with their team and union tags.
#include <memory>
#include <string>

#include "features/world/CrossAreaAccessor.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Renderers.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIToolMain.h"
#include "util/ColorTool.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::TextMesh;
using farsail::engine::Transform;

namespace {

constexpr std::int32_t kCrossServerScene = 2003;
constexpr std::int32_t kTagSize = 30;
constexpr std::int32_t kCrossServerTagExtra = 4;

// The plate's state while its tags are appended.
struct Plate {
    std::string str;
    bool haveTeam = false;
    bool haveUnion = false;
    std::int32_t nameLength = 0;
    bool cross = false;

    // `shown` is the tag as it appears (maybe coloured); `name` the characters it counts.
    void Append(const std::string& shown, const std::string& name) {
        // Each tag goes on its own line below the name, wrapped in its own size.
        str += StringTool::ChangeSize("\n   " + shown, kTagSize);
        // Replaces the earlier length and doesn't add to it: with a team and a union tag, the one
        // appended last sets the plate's width. A name of 6 UTF-16 units counts as 6, or as 10 on
        // a cross-server plate.
        nameLength =
            static_cast<std::int32_t>(farsail::utf16::Length(name)) + (cross ? kCrossServerTagExtra : 0);
    }
};

bool IsCrossServerPlate() {
    // Outside this scene the answer is false without asking CrossAreaAccessor. If that query
    // fails, the error is logged and the plate is treated as an ordinary one.
    if (SceneMainData::SceneId != kCrossServerScene) {
        return false;
    }
    auto cross = CrossAreaAccessor::Instance().RankIsCross(
        static_cast<std::int32_t>(tableMenu::rank_type::BigMonster));
    if (!cross.ok()) {
        Log::Error("TranTool.SetNameBgName: " + cross.error());
        return false;
    }
    return cross.value();
}

std::string CrossServerTag(bool cross, std::int32_t serId) {
    // A serId of 12 gives "[12区]" in green. Other plates get an empty string, so callers can
    // append the result without a test.
    return cross ? ColorTool::ChangeGreen2(StringTool::ChangeTextStr1(std::string("[{0}区]"), serId))
                 : std::string();
}

bool OnUnionWarIsland() {
    return SceneMainData::isGoToUnionWarIsland || SceneMainData::SceneId == kCrossServerScene;
}

// The colour is added only to the text that is shown. Append gets the plain name as its second
// argument, so that colour tags don't count as characters in the plate's width.
std::string YellowWhenOwn(const std::string& unionName) {
    return unionName == SceneMainData::MyUnionName ? ColorTool::ChangeYellow2(unionName) : unionName;
}

Transform* PlateChild(Transform* parent, const char* path) {
    // A missing parent is reported the same way as a missing child.
    Transform* found = parent != nullptr ? parent->Find(path) : nullptr;
    if (found == nullptr) {
        Log::Error(std::string("TranTool.SetNamePos: the name plate has no child ") + path);
    }
    return found;
}

}  // namespace

// Builds the plate's text from the name and its tags, then lets SetNamePos fit the background and
// icons. isChangeYellow colours the whole plate; otherwise a non-zero serKey looks up the union of
// that player. With serKey 0 and no yellow, the name is shown as given, without tags.
void TranTool::SetNameBgName(TextMesh* text, const std::string& str, bool isChangeYellow, int64_t serKey,
                             int32_t SerId) {
    if (text == nullptr || !text->Alive()) {
        return;
    }
    Plate plate;
    plate.cross = IsCrossServerPlate();
    const bool other = !isChangeYellow && serKey != 0;
    // Another player's name is theirs to choose: it must not restyle the plate.
    plate.str = other ? farsail::StripRichTextTags(str) : str;
    const bool cave = SceneMainData::sceneType == tableMenu::scene_type::Cave;
    const std::string myTeam = farsail::StripRichTextTags(SceneMainData::MyTeamName);
    const std::string myUnion = farsail::StripRichTextTags(SceneMainData::MyUnionName);
    std::string shown;
    std::string lateUnionId;
    if (isChangeYellow) {
        // The team tag is appended before the union tag, so with both present the union name is
        // the one that sets nameLength.
        if (cave && !myTeam.empty()) {
            plate.haveTeam = true;
            plate.Append(myTeam, myTeam);
        }
        if (OnUnionWarIsland() && !myUnion.empty()) {
            plate.haveUnion = true;
            plate.Append(myUnion, myUnion);
        }
        // Colours the name together with the tags appended above, which is why those were added
        // without a colour of their own.
        shown = ColorTool::ChangeYellow2(plate.str);
    } else {
        if (serKey != 0) {
            if (cave) {
                plate.haveTeam = true;
                plate.Append(ColorTool::ChangeYellow2(myTeam), myTeam);
            }
            if (OnUnionWarIsland()) {
                // The map is keyed by the decimal text of serKey. A player without an entry gets
                // no union tag and no union icon.
                auto entry = SceneMainData::UnionWarUnionName.find(farsail::Format(serKey));
                if (entry != SceneMainData::UnionWarUnionName.end()) {
                    plate.haveUnion = !entry->second.empty();
                    if (SceneMainData::SceneId == kCrossServerScene) {
                        // In this scene the entry is an id, not a name, so nothing can be appended
                        // yet. The plate is first drawn with the union icon alone, and the
                        // callback at the end adds the name.
                        lateUnionId = entry->second;
                    } else {
                        const std::string unionName = farsail::StripRichTextTags(entry->second);
                        plate.Append(YellowWhenOwn(unionName), unionName);
                    }
                }
            }
        }
        shown = plate.str;
    }
    const std::string crossTag = CrossServerTag(plate.cross, SerId);
    // The server tag is joined on last and kept out of plate.str, so it stays behind all the other
    // tags and the callback can add the union name in front of it.
    text->text = shown + crossTag;
    SetNamePos(text, plate.haveTeam, plate.haveUnion, plate.nameLength);
    if (Transform* parent = text->Owner()->GetTransform().Parent()) {
        // The mask child is optional, so its absence is not logged. It gets the text without the
        // yellow colour and without the server tag.
        if (Transform* mask = parent->Find("namemask")) {
            if (auto* maskText = mask->Owner().GetComponent<TextMesh>()) {
                maskText->text = plate.str;
            }
        }
    }
    if (!lateUnionId.empty()) {
        // The name arrives later; the plate may be gone by then.
        Ref<TextMesh> plateText(text);
        // The callback works on its own copy of plate; mutable lets Append change that copy. The
        // text is built again from it, so anything written to the mesh in the meantime is
        // replaced.
        UIToolMain::GetUnionName(lateUnionId, [plateText, plate, crossTag](const std::string& name) mutable {
            TextMesh* live = plateText.Get();
            if (live == nullptr) {
                return;
            }
            const std::string unionName = farsail::StripRichTextTags(name);
            plate.Append(YellowWhenOwn(unionName), unionName);
            live->text = plate.str + crossTag;
            SetNamePos(live, plate.haveTeam, plate.haveUnion, plate.nameLength);
        });
    }
}

void TranTool::SetNamePos(TextMesh* text, bool haveTeam, bool haveUnion, int32_t nameLength) {
    if (text == nullptr || !text->Alive()) {
        return;
    }
    Transform* parent = text->Owner()->GetTransform().Parent();
    // Each child is looked up only if the one before it was found, so a broken plate logs one
    // error, and a null title stands for any of the four being missing. Nothing is moved until all
    // are there.
    Transform* teamBg = PlateChild(parent, "name/teambg");
    Transform* teamIcon = teamBg != nullptr ? PlateChild(parent, "name/teamicon") : nullptr;
    Transform* unionIcon = teamIcon != nullptr ? PlateChild(parent, "name/unionicon") : nullptr;
    Transform* title = unionIcon != nullptr ? PlateChild(parent, "name/title") : nullptr;
    if (title == nullptr) {
        return;
    }
    if (haveTeam || haveUnion) {
        const float step = nameLength < 4 ? 0.11f : 0.05f;
        // A length of 5 leaves the plate as it is. 3 gives 0.11 * -2 = -0.22, which narrows it,
        // and 9 gives 0.05 * 4 = 0.2, which widens it. The icons move left by the same amount.
        const float d = step * static_cast<float>(nameLength - 5);
        Vec3 scale = teamBg->LocalScale();
        scale.x += d;
        teamBg->SetLocalScale(scale);
        // Read before the team icon moves and used for both icons, so the union icon lands on the
        // same spot as the team icon; its own old position doesn't matter.
        const Vec3 teamIconAt = teamIcon->LocalPosition();
        if (haveTeam) {
            teamIcon->SetLocalPosition({teamIconAt.x - d, teamIconAt.y, teamIconAt.z});
        }
        if (haveUnion) {
            unionIcon->SetLocalPosition({teamIconAt.x - d, teamIconAt.y, teamIconAt.z});
        }
        text->lineSpacing = 0.9f;
        text->Owner()->GetTransform().SetLocalPosition({0, -0.5f, -0.2f});
        title->SetLocalPosition({0, 0.6f, 0});
    }
    // Done outside the block above, so a plate with neither tag still gets its background and both
    // icons hidden.
    teamIcon->Owner().SetActive(haveTeam);
    teamBg->Owner().SetActive(haveTeam || haveUnion);
    unionIcon->Owner().SetActive(haveUnion);
}
