// TableMgr: hero lookups: relations, id redirections, skill levels by star,
// skins and skin names, inscription slots and exclusive inscriptions, star-up
// costs, pet skins and pet star costs. Built by Init steps (PetSkin and
// PetStarData on first query) in table order; translated texts are taken when
// a map is built.
#include <algorithm>

#include "tables/manager/TableMgrRecords.h"
#include "tables/manager/TableMgr_lookups.h"
#include "util/RegexTool.h"

using namespace farsail::tables::lookups;

namespace {

// Every UpStarField gets this same stone id, whatever the hero.
constexpr int32_t kStarUpStone = 300092;

// skill_effect row of an inscription's skill at level 1 (skill id * 1000 + 1).
std::string InscriptionEffectText(int32_t insKey) {
    // The argument is a key of the inscriptions table, not a skill id; the skill is read from that
    // row. A missing inscription and a missing effect row both end in an empty text, so a caller
    // can't tell them apart.
    auto ins = Cache().inscriptionsTable()->Get(insKey);
    if (!ins) {
        return {};
    }
    // Skill 1234 leads to effect row 1234001. The product is formed in 64 bits so that it can't
    // overflow, but the key is narrowed back to 32 bits, so skill ids must stay at or below
    // 2147483.
    auto effect = Cache().skill_effectTable()->Get(static_cast<int32_t>(int64_t{ins->skillId} * 1000 + 1));
    return effect ? RegexTool::ChangeNumColor(effect->desc()) : std::string();
}

// Fills a skin map: owner -> [0, skin keys...] in table order.
template <typename Rows, typename OwnerOf>
TableMgr::IntMap<std::vector<int32_t>> SkinLists(const Rows& rows, OwnerOf ownerOf) {
    // ownerOf picks the column that names the owner. Rows 11 and 12 of owner 5 give 5 -> [0, 11,
    // 12].
    TableMgr::IntMap<std::vector<int32_t>> skins;
    for (const auto& [key, row] : *rows) {
        auto it = skins.find(ownerOf(*row));
        if (it == skins.end()) {
            // The leading 0 is put in when the owner is first met, so the real skins start at
            // index 1.
            it = skins.emplace(ownerOf(*row), std::vector<int32_t>{0}).first;
        }
        it.value().push_back(key);
    }
    return skins;
}

}  // namespace

// Files each relation row twice in one pass, under the hero that has it and under its target.
// LinkHeros alone tells whether the step has run, so both maps must be filled together.
// IsHaveLinkHot answers false until then.
void TableMgr::InitLinkHeros() {
    if (LinkHeros) {
        return;
    }
    LinkHeros.emplace();
    LinkedHeros.emplace();
    for (const auto& [key, row] : *Cache().hero_relationsTable()) {
        (*LinkHeros)[row->heroId].push_back(row);
        (*LinkedHeros)[IntOr(row->targetHeroIds)].push_back(row);
    }
}

// Heroes with ModifyId 0 get no entry, so a key that isn't found means there is no redirection.
void TableMgr::InitModifyHeros() {
    if (ModifyHeroId) {
        return;
    }
    ModifyHeroId.emplace();
    for (const auto& [key, row] : *Cache().heroTable()) {
        if (row->ModifyId != 0) {
            ModifyHeroId->emplace(key, row->ModifyId);
        }
    }
}

void TableMgr::InitNpcHeros() {
    if (ModifyNpcId) {
        return;
    }
    ModifyNpcId.emplace();
    for (const auto& [key, row] : *Cache().npc_battleTable()) {
        if (row->ModifyId != 0) {
            ModifyNpcId->emplace(key, row->ModifyId);
        }
    }
}

// Maps a skill level back to a hero_star_role key. Several rows can share a level, and emplace
// keeps the first: if rows 3 and 4 both have curCommonSkill 2, level 2 leads to 3. The result
// therefore depends on the order of the table.
void TableMgr::InitSkillLvData() {
    if (norSkillNextLvStars) {
        return;
    }
    norSkillNextLvStars.emplace();
    bigSkillNextLvStars.emplace();
    for (const auto& [key, row] : *Cache().hero_star_roleTable()) {
        norSkillNextLvStars->emplace(row->curCommonSkill, key);
        bigSkillNextLvStars->emplace(row->CurBigSkill, key);
    }
}

// Replaces the whole map on each call. A hero without skin rows has no entry here, whereas
// GetPetSkin adds a [0] list for such a pet.
void TableMgr::InitHeroSkin() {
    HeroSkin = SkinLists(Cache().hero_skinTable(), [](const Table::hero_skin& r) { return r.HeroId; });
}

// The three tables share one id space. When an id occurs in more than one, the order of the loops
// decides: fashion comes before hero_skin, and hero_skin before ship_skin.
void TableMgr::InitSkinName() {
    AllSkinName.emplace();
    for (const auto& [key, row] : *Cache().fashionTable()) {
        AddFirst(*AllSkinName, key, row->name(), "AllSkinName (fashion)");
    }
    for (const auto& [key, row] : *Cache().hero_skinTable()) {
        AddFirst(*AllSkinName, key, row->name(), "AllSkinName (hero_skin)");
    }
    for (const auto& [key, row] : *Cache().ship_skinTable()) {
        AddFirst(*AllSkinName, key, row->name(), "AllSkinName (ship_skin)");
    }
}

void TableMgr::InitLockInsNum() {
    InsLock.emplace();
    // The three inner maps are made up front, so each kind can be found even when no row gives it
    // a slot.
    for (int32_t kind : {3, 4, 5}) {
        InsLock->emplace(kind, IntMap<int32_t>{});
    }
    for (const auto& [key, row] : *Cache().hero_star_roleTable()) {
        // Turns slot counts per star into the star at which a slot is first reached. A row of star
        // 6 with BinsNum 2 stores InsLock[3][1] = 6; a later row of star 7 that still has 2
        // changes nothing, because emplace keeps the first.
        const std::pair<int32_t, int32_t> counts[] = {
            {3, row->BinsNum}, {4, row->YinsNum}, {5, row->RinsNum}};
        for (const auto& [kind, n] : counts) {
            // The inner key is the slot index counted from 0, so a count of 0 has no slot to
            // record and would give key -1.
            if (n != 0) {
                (*InsLock)[kind].emplace(n - 1, row->star);
            }
        }
    }
}

// Separates the inscriptions by heroId. Rows below 1 only give a text per ModifyId, the first row
// winning. The others feed the two maps by hero, where a later row with the same hero and star
// overwrites the earlier one in InsSkill.
void TableMgr::InitInsTypes() {
    InsTypes.emplace();
    InsSkill.emplace();
    InsSkillLvNum.emplace();
    for (const auto& [key, row] : *Cache().inscriptionsTable()) {
        if (row->heroId < 1) {
            InsTypes->emplace(row->ModifyId, row->desc());
            continue;
        }
        (*InsSkill)[row->heroId][row->star] = row->id;
        std::vector<int32_t>& skills = (*InsSkillLvNum)[row->heroId];
        // Keeps each skill once, in order of first appearance, since several stars may share a
        // skill: skill ids 7, 7, 8 give [7, 8].
        if (std::find(skills.begin(), skills.end(), row->skillId) == skills.end()) {
            skills.push_back(row->skillId);
        }
    }
}

void TableMgr::InitUpStarFild() {
    if (upStarFields) {
        return;
    }
    upStarFields.emplace();
    // hero -> its first star-1 exclusive inscription, in one pass over the inscriptions.
    IntMap<int32_t> firstStarOne;
    for (const auto& [key, row] : *Cache().inscriptionsTable()) {
        if (row->star == 1) {
            // emplace keeps the first row of a hero, so later star-1 inscriptions of that hero are
            // ignored.
            firstStarOne.emplace(row->heroId, row->id);
        }
    }
    for (const auto& [key, row] : *Cache().heroTable()) {
        auto field = std::make_shared<UpStarField>();
        field->piece = row->Piece;
        field->stone = kStarUpStone;
        auto ins = firstStarOne.find(key);
        // 0 means that the hero has no star-1 inscription. The field is stored all the same, so
        // each hero row has an entry.
        field->ins = ins == firstStarOne.end() ? 0 : ins->second;
        upStarFields->emplace(key, std::move(field));
    }
}

// Goes from hero and star to an inscription id through InsSkill, then to the effect text.
// InitInsTypes must have run; before that, or when the hero or star is unknown, the result is
// empty.
std::string TableMgr::GetInsMscByInsStar(int32_t heroId, int32_t insStar) const {
    if (!InsSkill) {
        return {};
    }
    auto hero = InsSkill->find(heroId);
    if (hero == InsSkill->end()) {
        return {};
    }
    auto star = hero->second.find(insStar);
    return star == hero->second.end() ? std::string() : InscriptionEffectText(star->second);
}

std::string TableMgr::GetInsMscByInsId(int32_t insSkillId) const {
    return InscriptionEffectText(insSkillId);
}

// True when the hero has at least one relation whose target is owned and not yet linked.
// isLinkedIds holds hero_relations keys, not hero ids. A heroId that isn't a number gives false.
bool TableMgr::IsHaveLinkHot(const std::vector<std::string>& haveHeroIds, std::string_view heroId,
                             const std::vector<int32_t>& isLinkedIds) const {
    farsail::ParseResult<int32_t> h = farsail::ParseInt32(heroId);
    if (!h.has_value() || !LinkHeros) {
        return false;
    }
    auto relations = LinkHeros->find(h.value);
    if (relations == LinkHeros->end()) {
        return false;
    }
    // The linked relations are turned into their target heroes, so a target counts as linked even
    // when another relation row linked it. Ids without a row are passed over.
    std::vector<int32_t> linked;
    auto table = Cache().hero_relationsTable();
    for (int32_t id : isLinkedIds) {
        if (auto row = table->Get(id)) {
            linked.push_back(IntOr(row->targetHeroIds));
        }
    }
    for (const auto& r : relations->second) {
        // Ownership is compared as text, so the ids in haveHeroIds must be written exactly as in
        // the targetHeroIds cell. The linked check below compares numbers.
        const bool owned =
            std::find(haveHeroIds.begin(), haveHeroIds.end(), r->targetHeroIds) != haveHeroIds.end();
        if (owned && std::find(linked.begin(), linked.end(), IntOr(r->targetHeroIds)) == linked.end()) {
            return true;
        }
    }
    return false;
}

// A pet that isn't in the map makes the whole map be built again, which ends the life of lists
// returned earlier. Use the returned reference before the next call, or copy the list.
const std::vector<int32_t>& TableMgr::GetPetSkin(int32_t petId) {
    if (PetSkin) {
        if (auto it = PetSkin->find(petId); it != PetSkin->end()) {
            return it->second;
        }
    }
    PetSkin = SkinLists(Cache().pet_skinTable(), [](const Table::pet_skin& r) { return r.PetId; });
    auto it = PetSkin->find(petId);
    if (it == PetSkin->end()) {
        // A pet without skin rows still gets a list with the leading 0, so the caller never
        // receives an empty one.
        it = PetSkin->emplace(petId, std::vector<int32_t>{0}).first;
    }
    return it->second;
}

const TableMgr::IntMap<TableMgr::IntMap<std::vector<std::string>>>& TableMgr::SetPetStarData() {
    if (PetStarData) {
        return *PetStarData;
    }
    PetStarData.emplace();
    for (const auto& [key, row] : *Cache().petsTable()) {
        // The entry is made before the cell is checked, so a pet without costs is present with an
        // empty map.
        IntMap<std::vector<std::string>>& stars = (*PetStarData)[row->id];
        if (row->ConsumStar.empty()) {
            continue;
        }
        // A cell "1#20#30^2#40#50" gives 1 -> ["20", "30"] and 2 -> ["40", "50"]. Fields after the
        // third are ignored, and the costs stay text.
        for (std::string_view entry : Split(row->ConsumStar, u'^')) {
            std::vector<std::string_view> fields = Split(entry, u'#');
            if (fields.size() < 3) {
                farsail::engine::Log::Error("pets " + farsail::Format(key) + ": ConsumStar entry \"" +
                                            std::string(entry) + "\" left out");
                continue;
            }
            // Entries that repeat the same first field append to one list, so it can hold more
            // than two texts.
            std::vector<std::string>& texts = stars[IntOr(fields[0])];
            texts.emplace_back(fields[1]);
            texts.emplace_back(fields[2]);
        }
    }
    return *PetStarData;
}
