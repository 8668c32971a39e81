// TableHelp [suits]: the suit bonuses a group of pieces grants, the suit piece counts
// of a hero's set, the suit lines of an equipment's details, and the one-key equip
// choice with its optimal-suit step.
#include <algorithm>
#include <unordered_set>
#include <utility>

#include "features/heroes/TableHelp.h"
#include "features/heroes/TableHelp_internal.h"
#include "platform/engine/Log.h"
#include "util/ListTool.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using namespace farsail::heroes;
using farsail::Format;
template <typename T>
using Result = farsail::Result<T>;

namespace {

// A failed lookup travels back as an Error, so callers test the result before they dereference the
// row.
Result<std::shared_ptr<Table::equip>> EquipRow(int32_t id) {
    return RowOf(Cache().equipTable(), id, "equip");
}

// Takes two steps, from the serial to the user's piece and from that piece's Id to its equip row.
// An error in either step is passed on unchanged.
Result<int32_t> SuitOfSerial(int32_t serial) {
    auto piece = UserEquip(serial);
    if (!piece) {
        return farsail::Error{piece.error()};
    }
    auto row = EquipRow((*piece)->Id());
    if (!row) {
        return farsail::Error{row.error()};
    }
    return (*row)->equipSuitId;
}

// Expects an equip id, not a serial. Both are int32_t, so passing the wrong one still compiles.
Result<int32_t> SuitOfEquip(int32_t equipId) {
    auto row = EquipRow(equipId);
    if (!row) {
        return farsail::Error{row.error()};
    }
    return (*row)->equipSuitId;
}

// Turns 3 into "(3/6)". ShowSuitEquitAttributes takes this shape apart again, so the two have to
// change together.
std::string CountText(int32_t x) {
    return farsail::text::ReplaceAll("(x/6)", "x", Format(x));
}

}  // namespace

// First resolves each serial into ids and suits, two lists that share their index, then groups
// equal suits and collects the bonuses each group reaches. One serial that cannot be resolved
// fails the whole call, so a partial list is never returned.
Result<TableHelp::Additions> TableHelp::GetSuitAddtion(const std::vector<int32_t>& serials) {
    using farsail::Error;
    std::vector<int32_t> ids;
    std::vector<int32_t> suits;
    for (int32_t serial : serials) {
        auto piece = UserEquip(serial);
        if (!piece) {
            return Error{piece.error()};
        }
        ids.push_back((*piece)->Id());
        auto suit = SuitOfEquip((*piece)->Id());
        if (!suit) {
            return Error{suit.error()};
        }
        suits.push_back(*suit);
    }
    Additions out;
    std::unordered_set<int32_t> counted;  // equip ids counted into an earlier group
    auto suitTable = Cache().equip_suitTable();
    for (size_t i = 0; i < ids.size(); ++i) {
        // A group is counted from its first piece. Its later members are in counted by then, so
        // the bonuses of a suit are added once. Suit 0 forms no group.
        if (counted.contains(ids[i]) || suits[i] == 0) {
            continue;
        }
        // Starts at 1 for piece i itself. Five different ids with suits 7, 7, 0, 7, 7 reach n = 4
        // on the first round.
        int32_t n = 1;
        for (size_t j = i + 1; j < ids.size(); ++j) {
            if (suits[j] == suits[i] && !counted.contains(ids[j])) {
                ++n;
                counted.insert(ids[j]);
            }
        }
        if (n < 2) {
            continue;
        }
        auto suit = RowOf(suitTable, suits[i], "equip_suit");
        if (!suit) {
            return Error{suit.error()};
        }
        // Bonuses add up: n = 4 or 5 grants the two-piece and the four-piece text. The thresholds
        // must stay ascending, because the loop stops at the first one not reached. The pointers
        // lead into the row that suit holds.
        const std::pair<int32_t, const std::string*> texts[] = {
            {2, &(*suit)->towAddition}, {4, &(*suit)->fourAddition}, {6, &(*suit)->sixAddition}};
        for (const auto& [need, text] : texts) {
            if (n < need) {
                break;
            }
            auto list = AttributeOne(*text);
            if (!list) {
                return Error{list.error()};
            }
            if (!list->empty()) {
                out.push_back(list->front());  // only the first item of a bonus text
            }
        }
    }
    return out;
}

// Counts the pieces of one set that share the suit of the piece at posId. The slot keys are text,
// hence Format on each lookup. An empty slot at posId is an error, while other empty slots just
// add nothing.
Result<std::string> TableHelp::GetSuitHaveNum(int32_t posId,
                                              const farsail::TreeMap<TreeData::Equipsone>& equips,
                                              int32_t chooseIndex) {
    auto at = equips.Find(Format(posId));
    if (!at) {
        return farsail::Error{"Equips: no slot " + Format(posId)};
    }
    auto suit = SuitOfSerial(at->EquipSerId());
    if (!suit) {
        return farsail::Error{suit.error()};
    }
    // The piece at posId is counted here, which is why the loop passes over it.
    int32_t x = 1;
    // A set is six consecutive slots: chooseIndex 1 covers slots 6 to 11.
    for (int32_t a = chooseIndex * 6; a < chooseIndex * 6 + 6; ++a) {
        if (a == posId) {
            continue;
        }
        auto other = equips.Find(Format(a));
        if (!other) {
            continue;  // no piece in that slot
        }
        auto s = SuitOfSerial(other->EquipSerId());
        if (!s) {
            return farsail::Error{s.error()};
        }
        if (*s == *suit) {
            ++x;
        }
    }
    return CountText(x);
}

// Counts like GetSuitHaveNum, but this map holds equip ids instead of serials, so the suit is read
// straight from the equip row and no user piece has to exist.
Result<std::string> TableHelp::GetOhterSuitHaveNum(int32_t posId,
                                                   const farsail::OrderedMap<int32_t, int32_t>& equips,
                                                   int32_t chooseIndex) {
    auto at = equips.find(posId);
    if (at == equips.end()) {
        return farsail::Error{"equips: no slot " + Format(posId)};
    }
    auto suit = SuitOfEquip(at->second);
    if (!suit) {
        return farsail::Error{suit.error()};
    }
    int32_t x = 1;
    for (int32_t a = chooseIndex * 6; a < chooseIndex * 6 + 6; ++a) {
        auto other = equips.find(a);
        if (a == posId || other == equips.end()) {
            continue;
        }
        auto s = SuitOfEquip(other->second);
        if (!s) {
            return farsail::Error{s.error()};
        }
        if (*s == *suit) {
            ++x;
        }
    }
    return CountText(x);
}

// Reads the count back from its text: "(3/6)" becomes "3/6", then 3. An empty text leaves haveNum
// at 0, which greys every line. A count that does not parse fails before the grid is touched.
Result<void> TableHelp::ShowSuitEquitAttributes(int32_t equitId, Transform* grid, std::string_view suitStr) {
    std::string inner = farsail::text::ReplaceAll(farsail::text::ReplaceAll(suitStr, "(", ""), ")", "");
    int32_t haveNum = 0;
    if (!inner.empty()) {
        auto n = ParseInt(Split(inner, u'/')[0], suitStr);
        if (!n) {
            return farsail::Error{n.error()};
        }
        haveNum = *n;
    }
    auto texts = GetSuitEquitAttributes(equitId);
    if (!texts) {
        return farsail::Error{texts.error()};
    }
    return ShowEquitSuit(*texts, grid, haveNum);
}

// Line i joins heads[i] and texts[i], so the sizes are checked before any row is added.
Result<void> TableHelp::ShowEquitSuit(const std::vector<std::string>& texts, Transform* grid,
                                      int32_t haveNum) {
    const std::vector<std::string>& heads = EquitStrs();
    if (texts.size() > heads.size()) {
        return farsail::Error{"ShowEquitSuit: more suit texts than line heads (" +
                              Format(static_cast<int32_t>(texts.size())) + ")"};
    }
    std::vector<Transform*> rows = TranTool::AddChilds(grid, static_cast<int>(texts.size()), "");
    for (size_t i = 0; i < rows.size() && i < texts.size(); ++i) {
        // A bonus text of several items shows its first one, the one a suit grants.
        auto text = GetAdditionText(Split(texts[i], u'|')[0]);
        if (!text) {
            return farsail::Error{text.error()};
        }
        std::string line = StringTool::RemoveColor(heads[i] + *text);
        if (static_cast<int32_t>(i) >= haveNum / 2) {
            line = StringTool::ChangeGreyColor(line);
        }
        TranTool::SetText(rows[i], line, "");
    }
    return farsail::Ok();
}

namespace {

// Holds everything the order needs, so comparing two pieces takes no lookup that could fail. The
// serial leads back to the piece after sorting.
struct RankKey {
    int32_t quality = 0;
    int32_t star = 0;
    int32_t lv = 0;
    int32_t state = 0;
    std::string serial;
};

// Quality and star belong to the equip row, Lv and State to the user's own piece.
Result<RankKey> RankOf(std::string_view serial, const TreeData::UserEquipsone& piece) {
    auto row = EquipRow(piece.Id());
    if (!row) {
        return farsail::Error{row.error()};
    }
    return RankKey{(*row)->quality, (*row)->star, piece.Lv(), piece.State(), std::string(serial)};
}

// Higher quality, star, Lv and State first; then ascending serial text.
bool RankBefore(const RankKey& a, const RankKey& b) {
    if (a.quality != b.quality)
        return a.quality > b.quality;
    if (a.star != b.star)
        return a.star > b.star;
    if (a.lv != b.lv)
        return a.lv > b.lv;
    if (a.state != b.state)
        return a.state > b.state;
    // Compared as text, so "10" comes before "9". Two different serials never tie, which makes the
    // result independent of the input order.
    return a.serial < b.serial;
}

// Turns the yes/no order into the three-way result the sort expects; 0 is left for keys equal in
// every field.
void SortRanked(std::vector<RankKey>& keys) {
    ListTool::Sort(keys, [](const RankKey& a, const RankKey& b) {
        return RankBefore(a, b) ? -1 : (RankBefore(b, a) ? 1 : 0);
    });
}

}  // namespace

// Builds all keys before sorting, so a serial that cannot be resolved fails the call. Repeated
// serials are kept and end up side by side.
Result<std::vector<std::string>> TableHelp::RankPieces(const std::vector<std::string>& serials) {
    std::vector<RankKey> keys;
    for (const std::string& serial : serials) {
        auto piece = UserEquip(serial);
        if (!piece) {
            return farsail::Error{piece.error()};
        }
        auto key = RankOf(serial, **piece);
        if (!key) {
            return farsail::Error{key.error()};
        }
        keys.push_back(std::move(*key));
    }
    SortRanked(keys);
    std::vector<std::string> out;
    for (RankKey& k : keys) {
        out.push_back(std::move(k.serial));
    }
    return out;
}

// Ranks the pieces first and filters them in that order, so the first piece met for a part is its
// best. One pass fills three views: the best piece per part, all pieces per part, and the best per
// part within each suit. CheckOptimalSuit chooses from them.
Result<TableHelp::PartMap> TableHelp::GetEquipOneKey(std::string_view param, int32_t heroId) {
    using farsail::Error;
    // Only the first and third fields are read: "4_0_2" asks for quality 4 and type 2.
    std::vector<std::string_view> f = Split(param, u'_');
    if (f.size() < 3) {
        return Error{"GetEquipOneKey: param needs quality_x_type: \"" + std::string(param) + "\""};
    }
    auto quality = ParseInt(f[0], param);
    auto type = ParseInt(f[2], param);
    if (!quality || !type) {
        return Error{!quality ? quality.error() : type.error()};
    }
    auto root = Root();
    if (!root) {
        return Error{root.error()};
    }
    auto table = Cache().equipTable();
    std::vector<RankKey> keys;
    for (const auto& [serial, piece] : *(*root)->Our()->Item()->UserEquips()) {
        // Without a table every piece is skipped and keys stays empty, so the table->Get below is
        // not reached with a null table.
        if (!table || !table->contains(piece->Id())) {
            continue;  // a piece without its equip row is no candidate
        }
        auto key = RankOf(serial, *piece);
        if (!key) {
            return Error{key.error()};
        }
        keys.push_back(std::move(*key));
    }
    SortRanked(keys);
    SuitPartMap suitPart;
    PartsMap parts;
    PartMap partLst;
    const auto& pieces = *(*root)->Our()->Item()->UserEquips();
    for (const RankKey& key : keys) {
        auto piece = pieces.Find(key.serial);
        // Pieces with HeroId 0 or with this hero's id may be chosen; those of another hero may
        // not.
        if (piece->HeroId() != 0 && piece->HeroId() != heroId) {
            continue;
        }
        const Table::equip& row = *table->Get(piece->Id());
        if (row.quality != *quality || row.equip_type != *type) {
            continue;
        }
        int32_t p = row.equip_part_type;
        if (!partLst.contains(p)) {
            partLst.emplace(p, key.serial);
        }
        // The list keeps rank order, which lets CheckOptimalSuit take front() as the best piece
        // left.
        parts[p].push_back(key.serial);
        if (row.equipSuitId != 0) {
            // The entry is created only when a piece is about to go in, so no suit in suitPart is
            // empty.
            PartMap& suit = suitPart[row.equipSuitId];
            if (!suit.contains(p)) {
                suit.emplace(p, key.serial);
            }
        }
    }
    return CheckOptimalSuit(suitPart, std::move(parts), partLst);
}

// Places an even number of pieces from the best suit, then fills the other parts by rank. parts is
// a copy of its own because pieces are struck from it on the way.
Result<TableHelp::PartMap> TableHelp::CheckOptimalSuit(const SuitPartMap& suitPart, PartsMap parts,
                                                       const PartMap& partLst) {
    using farsail::Error;
    // With fewer than six parts on offer, or no suit piece, the plain best-per-part choice stands
    // and may leave parts out. Past this point begin() is a valid first candidate for best.
    if (parts.size() < 6 || suitPart.empty()) {
        return partLst;
    }
    // The best suit: the most parts; on a tie the larger suit id.
    auto best = suitPart.begin();
    for (auto it = suitPart.begin(); it != suitPart.end(); ++it) {
        if (it->second.size() > best->second.size() ||
            (it->second.size() == best->second.size() && it->first > best->first)) {
            best = it;
        }
    }
    const PartMap& b = best->second;
    int32_t count = static_cast<int32_t>(b.size());
    // Rounds down to an even count: 5 parts give 4, and 1 gives 0.
    int32_t n = count - count % 2;
    farsail::engine::Log::Error(Format(n));

    auto removeFrom = [&](int32_t p, const std::string& serial) {
        auto it = parts.find(p);
        if (it == parts.end()) {
            return;
        }
        auto& list = it.value();
        auto at = std::find(list.begin(), list.end(), serial);
        if (at != list.end()) {
            list.erase(at);
        }
    };

    PartMap result;
    std::vector<std::pair<int32_t, std::string>> candidates;
    // A part is contested when another suit also has a piece for it. Uncontested parts take their
    // places first. If the best suit covers parts 1 to 5 and another covers 4 and 5, n is 4, parts
    // 1 to 3 are placed now and 4 and 5 wait as candidates.
    for (int32_t p = 1; p <= 6; ++p) {
        bool contested = false;
        for (auto it = suitPart.begin(); it != suitPart.end(); ++it) {
            if (it != best && it->second.contains(p)) {
                contested = true;
                break;
            }
        }
        auto mine = b.find(p);
        if (mine == b.end()) {
            continue;
        }
        if (contested) {
            candidates.emplace_back(p, mine->second);
        } else if (static_cast<int32_t>(result.size()) < n) {
            // At most n pieces of the best suit: an even count, for the even bonuses.
            result[p] = mine->second;
            removeFrom(p, mine->second);
        }
    }

    std::vector<RankKey> keys;
    // Sorting loses which part a candidate belongs to; its serial finds it again here.
    farsail::OrderedMap<std::string, int32_t> partOf;
    for (const auto& [p, serial] : candidates) {
        auto piece = UserEquip(serial);
        if (!piece) {
            return Error{piece.error()};
        }
        auto key = RankOf(serial, **piece);
        if (!key) {
            return Error{key.error()};
        }
        keys.push_back(std::move(*key));
        partOf[serial] = p;
    }
    SortRanked(keys);
    // A negative room places nothing.
    int32_t room = std::max(0, n - static_cast<int32_t>(result.size()));
    // The highest-ranked candidates take the places left. In the example room is 4 - 3 = 1, so the
    // better of parts 4 and 5 goes in. The other one is struck from parts as well, so its part
    // gets a different piece below.
    for (size_t i = 0; i < keys.size(); ++i) {
        int32_t p = partOf.at(keys[i].serial);
        if (static_cast<int32_t>(i) < room) {
            result[p] = keys[i].serial;
        }
        removeFrom(p, keys[i].serial);
    }

    // Gives each open part the best piece still listed. The result covers parts 1 to 6 in full, or
    // the call fails.
    for (int32_t p = 1; p <= 6; ++p) {
        if (result.contains(p)) {
            continue;
        }
        auto it = parts.find(p);
        if (it == parts.end() || it->second.empty()) {
            return Error{"CheckOptimalSuit: no piece left for part " + Format(p)};
        }
        result[p] = it->second.front();
    }
    return result;
}
