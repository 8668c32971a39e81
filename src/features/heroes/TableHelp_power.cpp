// TableHelp [power]: combat power of an owned equipment, inscription, pet or set of
// skill books. Everything is summed in single precision; the total becomes the power
// number through TruncatePower only.
#include <optional>
#include <utility>

#include "features/heroes/TableHelp.h"
#include "features/heroes/TableHelp_internal.h"

using namespace farsail::heroes;
using farsail::Format;
// Turns attribute values into a single power number by weighting them with the BasePower of their
// hero_value row. For equipment, flat values and fractions are gathered separately for types 4 to
// 7 and combined by CalOneAddType. Pets first have their traits converted to hero attribute types,
// and inscriptions and skill books add fixed points from their tables. Totals stay floating point
// until the end, so fractions of single attributes are not lost one by one.
template <typename T>
using Result = farsail::Result<T>;

// Drops the fraction by cutting the text at the dot: 1234.5 becomes "1234.500000" and then 1234. A
// text whose whole part is no integer is an error rather than 0.
Result<int64_t> TableHelp::TruncatePower(float total) {
    std::string text = Format(total, "F6");
    std::string_view whole = text;
    size_t dot = whole.find('.');
    if (dot != std::string_view::npos) {
        whole = whole.substr(0, dot);
    }
    int64_t out = 0;
    if (!farsail::tables::ParseCellInt64(whole, out)) {
        return farsail::Error{"power total is no number: " + text};
    }
    return out;
}

Result<float> TableHelp::CalOneAddType(int32_t TypeId, const std::vector<float>& base,
                                       const std::vector<float>& add) {
    auto row = HeroValue(TypeId);
    if (!row) {
        return farsail::Error{row.error()};
    }
    float s = 0;
    // Only the first three entries of each list count, so the order in which a caller pushes them
    // matters. Empty lists are allowed: no base gives 0, no additions give a factor of 1.
    for (size_t i = 0; i < base.size() && i < 3; ++i) {
        s += base[i];
    }
    float sumAdd = 0;
    for (size_t i = 0; i < add.size() && i < 3; ++i) {
        sumAdd += add[i];
    }
    float f = 1 + sumAdd;
    // With bases 100 and 20, additions 0.1 and 0.05 and a BasePower of 2, this is 1.15 * 120 * 2 =
    // 276. Regrouping the factors could change the last digits in single precision.
    return (f * s) * (*row)->BasePower;
}

namespace {

// The suit bonuses of the wearing hero's set `set`: P[addType] = sum of num x 0.01.
Result<farsail::OrderedMap<int32_t, float>> SuitBonuses(const TreeData::HaveHeroDicone& hero, int32_t set) {
    using farsail::Error;
    farsail::OrderedMap<int32_t, int32_t> counts;  // suit -> pieces in `set`
    auto equips = Cache().equipTable();
    for (const auto& [slotText, slot] : *hero.Equips()) {
        if (slot->EquipSerId() == 0) {
            continue;  // an empty slot
        }
        auto slotNo = ParseInt(slotText, "Equips slot");
        if (!slotNo) {
            return Error{slotNo.error()};
        }
        auto piece = UserEquip(slot->EquipSerId());
        if (!piece) {
            return Error{piece.error()};
        }
        auto row = RowOf(equips, (*piece)->Id(), "equip");
        if (!row) {
            return Error{row.error()};
        }
        // Integer division puts slots 0 to 5 in set 0 and 6 to 11 in set 1. A piece with suit id 0
        // belongs to no suit.
        if ((*row)->equipSuitId != 0 && *slotNo / 6 == set) {
            counts[(*row)->equipSuitId] += 1;
        }
    }
    farsail::OrderedMap<int32_t, float> bonus;
    auto suits = Cache().equip_suitTable();
    for (const auto& [suitId, n] : counts) {
        // Skipped before the row look-up, so a suit with a single piece needs no equip_suit row.
        if (n < 2) {
            continue;
        }
        auto suit = RowOf(suits, suitId, "equip_suit");
        if (!suit) {
            return Error{suit.error()};
        }
        const Table::equip_suit& s = **suit;
        // The tiers add up: five pieces earn the texts for two and for four. They must stay in
        // ascending order, because the loop stops at the first tier not reached.
        const std::pair<int, const std::string*> texts[] = {
            {2, &s.towAddition}, {4, &s.fourAddition}, {6, &s.sixAddition}};
        int slotIndex = 0;
        for (const auto& [need, text] : texts) {
            // Numbers the three texts 1 to 3. They share one row pointer, so the slot is what
            // tells them apart for ParsedList.
            ++slotIndex;
            if (n < need) {
                break;
            }
            auto parsed = ParsedList(&s, slotIndex, *text);
            if (!parsed) {
                return Error{parsed.error()};
            }
            for (const Item& item : (*parsed)->items) {
                // Named like GetAttributes does, so a missing hero_value row fails alike.
                auto name = HeroValue(item.type);
                if (!name) {
                    return Error{name.error()};
                }
                // Table percentages become fractions, so 5 adds 0.05. Several suits or tiers with
                // the same type add up.
                bonus[item.type] += item.value * 0.01f;
            }
        }
    }
    return bonus;
}

}  // namespace

Result<int64_t> TableHelp::GetEquipPower(const TreeData::UserEquipsone& equip) {
    using farsail::Error;
    auto main = EuipMainAttribute(equip.Id(), equip.Lv());
    if (!main) {
        return Error{main.error()};
    }
    const BaseEquitAttirbuteData& m = **main;
    auto row = RowOf(Cache().equipTable(), equip.Id(), "equip");
    if (!row) {
        return Error{row.error()};
    }

    farsail::OrderedMap<int32_t, float> suitBonus;
    std::shared_ptr<TreeData::HaveHeroDicone> hero;
    // A piece that no hero wears skips this and the race bonus, so its power comes from its own
    // values alone.
    if (equip.HeroId() != 0) {
        auto h = HaveHero(equip.HeroId());
        if (!h) {
            return Error{h.error()};
        }
        hero = *h;
        // The piece's quality picks the set whose suits count: quality 3 reads set 0 and quality 4
        // reads set 1.
        auto p = SuitBonuses(*hero, (*row)->quality - 3);
        if (!p) {
            return Error{p.error()};
        }
        suitBonus = std::move(*p);
    }

    farsail::OrderedMap<int32_t, float> adds;
    for (const auto& a : *equip.Additions()) {
        adds[a->AddType()] += a->Value();
    }
    // Awakening sums by "type|kind", the pair packed into one number.
    farsail::OrderedMap<int64_t, float> awaken;
    auto awakenKey = [](int32_t type, int32_t kind) {
        // The type fills the upper 32 bits and the kind the lower ones. The unsigned cast keeps a
        // negative kind from spreading its sign over the type.
        return (static_cast<int64_t>(type) << 32) | static_cast<uint32_t>(kind);
    };
    for (const auto& a : *equip.AwakenAdditions()) {
        awaken[awakenKey(a->AddType(), a->ValueType())] += a->Value();
    }

    // The race bonus: only for a worn piece of a race whose hero has that race; it
    // joins the add list of the main attribute's type.
    std::optional<float> race;
    if (m.addType >= 4 && m.addType <= 7 && equip.Race() != 0 && equip.HeroId() != 0) {
        auto heroRow = RowOf(Cache().heroTable(), equip.HeroId(), "hero");
        if (!heroRow) {
            return Error{heroRow.error()};
        }
        if ((*heroRow)->race == equip.Race()) {
            auto qs =
                RowOf(Cache().equip_quality_starTable(), (*row)->equip_quality_star, "equip_quality_star");
            if (!qs) {
                return Error{qs.error()};
            }
            // A raceAddition of 10 becomes 0.1, the same scale as the suit fractions it is added
            // to.
            race = static_cast<float>((*qs)->raceAddition) * 0.01f;
        }
    }

    float total = 0;
    std::vector<float> base;
    std::vector<float> add;
    // Each type t is paired with its equipment-only type e: 4 with 406, up to 7 with 409. A type
    // without any value still needs its hero_value row.
    for (int32_t t = 4; t <= 7; ++t) {
        int32_t e = t + 402;
        base.clear();
        add.clear();
        if (m.addType == t) {
            base.push_back(m.num);
        }
        if (auto it = adds.find(t); it != adds.end()) {
            base.push_back(it->second);
        }
        if (auto it = adds.find(e); it != adds.end()) {
            base.push_back(it->second);
        }
        // Awakening values of kind 1 join the base, while those of kind 2 below are percentages
        // and join the additions as fractions.
        if (auto it = awaken.find(awakenKey(e, 1)); it != awaken.end()) {
            base.push_back(it->second);
        }
        if (m.addType == t && race) {
            add.push_back(*race);
        }
        if (auto it = awaken.find(awakenKey(e, 2)); it != awaken.end()) {
            add.push_back(it->second * 0.01f);
        }
        if (auto it = suitBonus.find(e); it != suitBonus.end()) {
            add.push_back(it->second);
        }
        // With a main value of 100, 20 from awakening kind 1, 10 from kind 2 and 0.05 from the
        // suit, the type gives 1.15 * 120 = 138 times its BasePower.
        auto power = CalOneAddType(t, base, add);
        if (!power) {
            return Error{power.error()};
        }
        total += *power;
    }
    return TruncatePower(total);
}

Result<int64_t> TableHelp::GetInsPower(const UserInssoneMain& ins) {
    using farsail::Error;
    auto row = RowOf(Cache().inscriptionsTable(), ins.Id, "inscriptions");
    if (!row) {
        return Error{row.error()};
    }
    auto list = InsMainAttributes(ins.Id, ins.Lv);
    if (!list) {
        return Error{list.error()};
    }
    float total = 0;
    // An exclusive inscription above level 1 has no main list: only its SeniorPower counts.
    if (list->has_value()) {
        for (const auto& rec : **list) {
            auto value = HeroValue(rec->addType);
            if (!value) {
                return Error{value.error()};
            }
            // A value of 50 at a BasePower of 2 adds 100; a SeniorPower of 30 then brings the
            // total to 130.
            total += (*value)->BasePower * rec->num;
        }
    }
    total += static_cast<float>((*row)->SeniorPower);
    return TruncatePower(total);
}

Result<TableHelp::Additions> TableHelp::GetPetsTraits(const TreeData::Petsone& pet) {
    auto row = RowOf(Cache().petsTable(), pet.Key(), "pets");
    if (!row) {
        return farsail::Error{row.error()};
    }
    auto list = AttributeOne((*row)->InitAdd);
    if (!list) {
        return list;
    }
    // Raises each starting value by the first of the pet's traits with the same type. Traits of a
    // type that InitAdd does not list have no effect.
    for (const Addition& one : *list) {
        for (const auto& trait : *pet.Traits()) {
            if (trait->AddType() == one->AddType()) {
                // Writes into the objects that AttributeOne returned, so this relies on each call
                // getting objects of its own; shared ones would grow with every call.
                one->Value(one->Value() + trait->Value());
                break;
            }
        }
    }
    return list;
}

Result<TableHelp::Additions> TableHelp::GetPetsTraitsHeroAddition(const Additions& traits,
                                                                  std::string_view multipliers) {
    auto mults = AttributeOne(multipliers);
    if (!mults) {
        return mults;
    }
    Additions out;
    for (const Addition& trait : traits) {
        int32_t type = trait->AddType();
        int32_t hero = 0;
        // The order is shifted: 500 maps to 7, while 501, 502 and 503 map to 4, 5 and 6. Another
        // type is an error, so nothing is dropped silently.
        switch (type) {
            case 500:
                hero = 7;
                break;
            case 501:
                hero = 4;
                break;
            case 502:
                hero = 5;
                break;
            case 503:
                hero = 6;
                break;
            default:
                return farsail::Error{"pet trait type outside 500..503: " + Format(type)};
        }
        const Addition* mult = nullptr;
        for (const Addition& m : *mults) {
            if (m->AddType() == type) {
                mult = &m;
                break;
            }
        }
        if (mult == nullptr) {
            return farsail::Error{"pet trait " + Format(type) + " has no multiplier in \"" +
                                  std::string(multipliers) + "\""};
        }
        auto one = std::make_shared<TreeData::Additionsone>();
        one->AddType(hero);
        one->ValueType(trait->ValueType());
        // Trait 501 with 20 and a multiplier of 1.5 becomes type 4 with 30. The result is a new
        // object, so the traits passed in keep their values.
        one->Value(trait->Value() * (*mult)->Value());
        out.push_back(std::move(one));
    }
    return out;
}

Result<TableHelp::Additions> TableHelp::GetPetsAddition(const TreeData::Petsone& pet) {
    auto row = RowOf(Cache().petsTable(), pet.Key(), "pets");
    if (!row) {
        return farsail::Error{row.error()};
    }
    auto lvRow = RowOf(Cache().pets_lvupTable(), pet.Lv(), "pets_lvup");
    if (!lvRow) {
        return farsail::Error{lvRow.error()};
    }
    // Traits are summed in their own types first and converted afterwards, so the multiplier acts
    // on the starting value and the trait's growth together.
    auto traits = GetPetsTraits(pet);
    if (!traits) {
        return traits;
    }
    auto converted = GetPetsTraitsHeroAddition(*traits, (*row)->Attribute);
    if (!converted) {
        return converted;
    }
    return AttributeOne((*lvRow)->attribute, &*converted);
}

Result<int64_t> TableHelp::GetPetsPower(const TreeData::Petsone& pet) {
    using farsail::Error;
    auto row = RowOf(Cache().petsTable(), pet.Key(), "pets");
    if (!row) {
        return Error{row.error()};
    }
    auto list = GetPetsAddition(pet);
    if (!list) {
        return Error{list.error()};
    }
    float total = 0;
    for (const Addition& one : *list) {
        // Only types 4 to 7 count toward power; other attributes are passed over without an error.
        if (one->AddType() < 4 || one->AddType() > 7) {
            continue;
        }
        auto value = HeroValue(one->AddType());
        if (!value) {
            return Error{value.error()};
        }
        total += CalPetsOneAddType(one->Value(), (*value)->BasePower);
    }
    std::vector<std::string_view> ratios = Split((*row)->ratio, u'|');
    // Stars count from 1: with "10|20|30", star 2 reads 20. Star 0 or a star past the list is an
    // error.
    int32_t at = pet.Star() - 1;
    if (at < 0 || static_cast<size_t>(at) >= ratios.size()) {
        return Error{"pets " + Format(pet.Key()) + ": no ratio for star " + Format(pet.Star())};
    }
    auto ratio = ParseInt(ratios[static_cast<size_t>(at)], (*row)->ratio);
    if (!ratio) {
        return Error{ratio.error()};
    }
    auto power = TruncatePower(total);
    if (!power) {
        return power;
    }
    // The star's number is added after the truncation, as a whole number: a total of 250.5 with 20
    // gives 270.
    return *power + *ratio;
}

Result<int64_t> TableHelp::GetSkillBookPower(const farsail::TreeMap<TreeData::Skillbooksone>& books) {
    using farsail::Error;
    auto table = Cache().skillbooksTable();
    float total = 0;
    // Each book adds the points of its current star, and an empty map gives 0. One book with a bad
    // row or star fails the whole sum.
    for (const auto& [key, book] : books) {
        auto row = RowOf(table, book->SerId(), "skillbooks");
        if (!row) {
            return Error{row.error()};
        }
        std::vector<std::string_view> stars = Split((*row)->SkillBookPoints, u'|');
        int32_t at = book->Star() - 1;
        if (at < 0 || static_cast<size_t>(at) >= stars.size()) {
            return Error{"skillbooks " + Format(book->SerId()) + ": no points for star " +
                         Format(book->Star())};
        }
        // The item's second field holds the points: with "1_50|2_80", star 2 picks "2_80" and adds
        // 80.
        std::vector<std::string_view> f = Split(stars[static_cast<size_t>(at)], u'_');
        if (f.size() < 2) {
            return Error{"skillbooks " + Format(book->SerId()) + ": star item without a power field: \"" +
                         std::string(stars[static_cast<size_t>(at)]) + "\""};
        }
        auto v = ParseFloat(f[1], stars[static_cast<size_t>(at)]);
        if (!v) {
            return Error{v.error()};
        }
        total += *v;
    }
    return TruncatePower(total);
}
