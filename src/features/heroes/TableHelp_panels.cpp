// TableHelp [panels]: summary maps of a set of equipment and the grid fillers of the
// attribute panels. A grid's rows come from TranTool::AddChilds; a row shows its text
// on a child by path, its icon on "icon" and markers on "new", "attrup", "unlock" and
// "lock". A failing call leaves the rows it already filled.
//
// Sections: [row helpers] [summaries] [attribute lists] [summary grids] [additions]
// [hero inscriptions]
#include <algorithm>
#include <utility>

#include "features/heroes/TableHelp.h"
#include "features/heroes/TableHelp_internal.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIToolMain.h"
#include "util/RegexTool.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using namespace farsail::heroes;
using farsail::Format;
// Gathers attribute values of equipment pieces, lists and table texts into named records and
// writes them as text rows into grids. The two set totals collect entries per piece, merge them
// through AddToSummary under a "type_kind" key, and hand the map to ShowSummary, which sorts it
// and fills the rows. The list forms skip the merging: they turn a text or a list into records and
// pass these to a row filler. Row data comes from the shared table cache, and the stored maxima
// and the inscription index come from the shared table manager. An error ends the work at once and
// goes up to the caller.
template <typename T>
using Result = farsail::Result<T>;
using farsail::engine::Transform;

// ---------------------------------------------------------------------------
// [SECTION] Row helpers
// ---------------------------------------------------------------------------

namespace {

// Types 406 to 409 raise the values of types 4 to 7 on the piece that carries them.
// EquitAttributeAll therefore folds them in piece by piece, while EquitAttribute totals them like
// other types.
bool IsEquipOnly(int32_t t) {
    return t >= 406 && t <= 409;
}

// Type 406 with kind 2 gives "406_2". The folding loop in EquitAttributeAll writes keys of this
// form by hand, so the two places have to change together.
std::string SummaryKey(int32_t type, int32_t valueType) {
    return Format(type) + "_" + Format(valueType);
}

// A main attribute enters a summary flat (1) unless it is a percentage (0).
int32_t MainKind(const BaseEquitAttirbuteData& m) {
    // Kind 0 is a key of its own. AddToSummary names every kind but 1 as not flat, yet a total
    // under "4_0" stays apart from one under "4_2" and gets its own row.
    return m.modify == "%" ? 0 : 1;
}

// Common form for main attributes, suit bonuses and tree additions, so that one loop can total
// them whatever their source type.
struct Entry {
    int32_t type;
    int32_t valueType;
    float value;
};

// Takes a list of pointers to anything with AddType, ValueType and Value. The values are copied,
// so the source list may be cleared afterwards, as EquitAttribute does with the suit bonuses.
template <typename List>
void Append(std::vector<Entry>& out, const List& list) {
    for (const auto& one : list) {
        out.push_back({one->AddType(), one->ValueType(), one->Value()});
    }
}

// The path look-up comes first, so when a type has no icon path the row's image is not touched.
Result<void> IconOn(Transform* row, int32_t addType) {
    auto path = UIToolMain::GetheroAttriNoMaskPath(addType);
    if (!path) {
        return farsail::Error{path.error()};
    }
    TranTool::SetImage(row, *path, "icon", false, 1);
    return farsail::Ok();
}

// An empty path means the row itself. A row without that child, or a child without a Text
// component, is left as it is and is no error.
void Align(Transform* row, std::string_view path, bool middle) {
    Transform* t = path.empty() ? row : row->Find(path);
    if (t == nullptr) {
        return;
    }
    if (auto* text = t->Owner().GetComponent<farsail::engine::ui::Text>()) {
        text->SetAlignment(middle ? farsail::engine::TextAnchor::MiddleCenter
                                  : farsail::engine::TextAnchor::MiddleLeft);
    }
}

// The frame around a summary grid: "point" and "nohave" under the grid's grandparent.
void ShowFrame(Transform* grid, bool any) {
    // The grid is read before anything else, so it must not be null; both set totals check this
    // before they get here. A grid without a parent gives a null frame.
    Transform* frame = grid->Parent() != nullptr ? grid->Parent()->Parent() : nullptr;
    TranTool::SetActive(frame, any, "point");
    TranTool::SetActive(frame, !any, "nohave");
}

// Quality and star of an equip id; 0 and 0 when it names no equip.
std::pair<int32_t, int32_t> QualityStar(int32_t id) {
    // An unknown id is accepted here on purpose of the return value 0 and 0, unlike in
    // ShowEquitBaseItems1, which fails on it.
    auto table = Cache().equipTable();
    std::shared_ptr<Table::equip> row = table ? table->Get(id) : nullptr;
    return row ? std::pair{row->quality, row->star} : std::pair{0, 0};
}

// The stored maximum roll of a record's name at quality q and star s, when there is one.
std::optional<int32_t> MaxRoll(const BaseEquitAttirbuteData& rec, int32_t q, int32_t s) {
    const auto& maxima = TableMgr::Instance().EquipMaxAdditions;
    if (!maxima) {
        return std::nullopt;
    }
    // The key is the record's name followed by the two numbers with no separator: name N at
    // quality 5 and star 3 is looked up as "N53". Whatever fills EquipMaxAdditions has to build
    // its keys the same way.
    auto it = maxima->find(rec.str + Format(q) + Format(s));
    if (it == maxima->end()) {
        return std::nullopt;
    }
    return it->second;
}

// Sets a color in both cases, so a row that was tinted for an earlier record goes back to white
// when the new one is below its maximum.
void Tint(Transform* row, bool atMax) {
    if (auto* image = row->Owner().GetComponent<farsail::engine::ui::Image>()) {
        image->SetColor(atMax ? farsail::engine::Color{1, 0.92f, 0.7f, 1}
                              : farsail::engine::Color{1, 1, 1, 1});
    }
}

// One tinted row with icon and text, as the summary and list forms show it.
Result<void> FillMaxRow(Transform* row, const BaseEquitAttirbuteData& rec, int32_t q, int32_t s,
                        bool Addsymbol) {
    std::optional<int32_t> max = MaxRoll(rec, q, s);
    // Only an exact match counts as the maximum: with a stored 30, a value of 30 is tinted and 29
    // or 31 is not. Without a stored maximum the row stays white.
    Tint(row, max && rec.num == static_cast<float>(*max));
    TranTool::SetActive(row, true, "icon");
    TranTool::SetActive(row, true, "text");
    // Tint and visibility are already set at this point, so a failure here or in the text below
    // leaves a visible row that still carries its former text.
    auto icon = IconOn(row, rec.addType);
    if (!icon) {
        return icon;
    }
    auto text = TableHelp::GetAdditionText(rec, Addsymbol, "0");
    if (!text) {
        return farsail::Error{text.error()};
    }
    TranTool::SetText(row, *text, "text");
    return farsail::Ok();
}

Result<void> ShowSummary(TableHelp::Summary& summary, Transform* grid, int32_t Id) {
    // No rows are requested for an empty summary, so the children left from an earlier call are
    // hidden one by one here. The frame then shows "nohave" in place of "point".
    if (summary.empty()) {
        ShowFrame(grid, false);
        TranTool::SetActive(grid, false);
        for (int i = 0; i < grid->ChildCount(); ++i) {
            TranTool::SetActive(grid->Child(i), false);
        }
        return farsail::Ok();
    }
    ShowFrame(grid, true);
    TranTool::SetActive(grid, true);
    // The sorted result sets the row order, since the filler below walks the map as it finds it.
    auto sorted = TableHelp::SortOrderC(summary);
    if (!sorted) {
        return farsail::Error{sorted.error()};
    }
    return TableHelp::ShowEquitBaseItems(*sorted, grid, Id, true);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Summaries
// ---------------------------------------------------------------------------

Result<void> TableHelp::AddToSummary(Summary& summary, int32_t type, int32_t valueType, float value) {
    std::string key = SummaryKey(type, valueType);
    auto it = summary.find(key);
    // The running total lives in the record's num, so NameRecord has to keep the number it is
    // given. With "4_1" at 100, adding 20 asks for a new record of type 4, flat, with 120.
    float num = it == summary.end() ? value : it->second->num + value;
    // Naming happens before the map is touched, so a failure leaves the summary as it was.
    auto named = NameRecord(type, valueType == 1, num);
    if (!named) {
        return farsail::Error{named.error()};
    }
    if (it == summary.end()) {
        summary.emplace(std::move(key), std::move(*named));
    } else {
        *it.value() = **named;
    }
    return farsail::Ok();
}

// Totals a set in one of two modes. With showAwaken only the awakening additions count; otherwise
// the suit bonuses and each piece's additions do, plus the main attributes if needMain is set. The
// result is the number of distinct type and kind pairs, which is also the number of entries handed
// to the grid.
Result<int32_t> TableHelp::EquitAttribute(const std::vector<int32_t>& serials, Transform* grid, bool needMain,
                                          bool showAwaken, int32_t Id) {
    using farsail::Error;
    // Runs in both modes, so an error in the suit look-up also fails a call that shows only
    // awakening additions.
    auto suits = GetSuitAddtion(serials);
    if (!suits) {
        return Error{suits.error()};
    }
    Additions s = std::move(*suits);
    // showAwaken wins over needMain: with both set, no main attribute is looked up.
    const bool useMain = needMain && !showAwaken;
    Summary summary;
    for (int32_t serial : serials) {
        auto r = UserEquip(serial);
        if (!r) {
            return Error{r.error()};
        }
        const TreeData::UserEquipsone& piece = **r;
        std::vector<Entry> list;
        if (showAwaken) {
            Append(list, *piece.AwakenAdditions());
        } else {
            if (useMain) {
                auto m = EuipMainAttribute(piece.Id(), piece.Lv());
                if (!m) {
                    return Error{m.error()};
                }
                list.push_back({(*m)->addType, MainKind(**m), (*m)->num});
            }
            // Suit bonuses enter once, with the first piece.
            Append(list, s);
            s.clear();
            Append(list, *piece.Additions());
        }
        for (const Entry& e : list) {
            auto added = AddToSummary(summary, e.type, e.valueType, e.value);
            if (!added) {
                return Error{added.error()};
            }
        }
    }
    // The grid is checked after the totalling, so an unknown serial is reported ahead of a missing
    // grid.
    if (grid == nullptr) {
        return Error{"EquitAttribute: no grid"};
    }
    auto shown = ShowSummary(summary, grid, Id);
    if (!shown) {
        return Error{shown.error()};
    }
    return static_cast<int32_t>(summary.size());
}

// Totals everything a set gives to one hero, with types 406 to 409 turned into types 4 to 7. Suit
// bonuses are split first, because each piece's folding needs the suit's share. Then each piece
// adds its main attribute, race bonus and additions, and its folded values come last. Nothing is
// drawn until all pieces have been read.
Result<int32_t> TableHelp::EquitAttributeAll(const std::vector<int32_t>& serials, Transform* grid,
                                             int32_t heroId, int32_t Id) {
    using farsail::Error;
    if (grid == nullptr) {
        return Error{"EquitAttributeAll: no grid"};
    }
    auto heroRow = RowOf(Cache().heroTable(), heroId, "hero");
    if (!heroRow) {
        return Error{heroRow.error()};
    }
    const int32_t R = (*heroRow)->race;
    Summary T;
    Summary U;  // suit records of 406..409, the first of each key
    auto suits = GetSuitAddtion(serials);
    if (!suits) {
        return Error{suits.error()};
    }
    for (const Addition& a : *suits) {
        // Suit bonuses of ordinary types go straight into the total, once for the whole set. Those
        // of 406 to 409 wait in U and are applied again for every piece below.
        if (IsEquipOnly(a->AddType())) {
            std::string key = SummaryKey(a->AddType(), a->ValueType());
            if (!U.contains(key)) {
                auto rec = NameRecord(a->AddType(), a->ValueType() == 1, a->Value());
                if (!rec) {
                    return Error{rec.error()};
                }
                U.emplace(std::move(key), std::move(*rec));
            }
        } else {
            auto added = AddToSummary(T, a->AddType(), a->ValueType(), a->Value());
            if (!added) {
                return Error{added.error()};
            }
        }
    }
    // Round(x) of the folding: single-precision x, nearest integer, halves to even.
    auto round = [](float x) {
        return static_cast<float>(farsail::RoundHalfEven(static_cast<double>(x), 0));
    };
    for (int32_t serial : serials) {
        auto r = UserEquip(serial);
        if (!r) {
            return Error{r.error()};
        }
        const TreeData::UserEquipsone& piece = **r;
        auto row = RowOf(Cache().equipTable(), piece.Id(), "equip");
        if (!row) {
            return Error{row.error()};
        }
        auto qs = RowOf(Cache().equip_quality_starTable(), (*row)->equip_quality_star, "equip_quality_star");
        if (!qs) {
            return Error{qs.error()};
        }
        auto m = EuipMainAttribute(piece.Id(), piece.Lv());
        if (!m) {
            return Error{m.error()};
        }
        std::vector<Entry> list;
        list.push_back({(*m)->addType, MainKind(**m), (*m)->num});
        // The race bonus is rounded by itself and then joins under the main attribute's key. With
        // a main value of 250 and a raceAddition of 10 it is round(25), so the main total grows by
        // 275.
        if (piece.Race() == R) {
            float a = static_cast<float>((*qs)->raceAddition);
            list.push_back({(*m)->addType, MainKind(**m), round((*m)->num * a / 100.0f)});
        }
        Append(list, *piece.Additions());
        Append(list, *piece.AwakenAdditions());
        // Fresh for each piece, so one piece's percentages never act on the flat values of
        // another.
        Summary D;
        for (const Entry& e : list) {
            if (IsEquipOnly(e.type)) {
                std::string key = SummaryKey(e.type, e.valueType);
                // As in U, the first entry of a key stands and a later one in the same piece is
                // not added to it.
                if (!D.contains(key)) {
                    auto rec = NameRecord(e.type, e.valueType == 1, e.value);
                    if (!rec) {
                        return Error{rec.error()};
                    }
                    D.emplace(std::move(key), std::move(*rec));
                }
            } else {
                auto added = AddToSummary(T, e.type, e.valueType, e.value);
                if (!added) {
                    return Error{added.error()};
                }
            }
        }
        for (int32_t i = 406; i <= 409; ++i) {
            const std::string f = Format(i) + "_1";
            const std::string p = Format(i) + "_2";
            auto df = D.find(f);
            // A piece without a flat value of this type contributes nothing here, even if it or
            // its suit has a percentage for the type.
            if (df == D.end()) {
                continue;
            }
            auto dp = D.find(p);
            auto up = U.find(p);
            float P = 0;
            // The percentage is the piece's own plus the suit's, or the suit's alone when the
            // piece has none or zero. With neither it stays 0, and the flat value passes through
            // unchanged.
            if (dp != D.end() && dp->second->num != 0) {
                P = dp->second->num + (up != U.end() ? up->second->num : 0.0f);
            } else if (up != U.end()) {
                P = up->second->num;
            }
            float b = df->second->num;
            auto uf = U.find(f);
            float d = uf != U.end() ? uf->second->num : 0.0f;
            // With a flat 100 on the piece, 20 from the suit and percentages of 10 and 5, the
            // share is round(120 * 15 / 100) = 18 and b becomes 118. The suit's flat value only
            // widens the base of the percentage.
            b = b + round((b + d) * P / 100.0f);
            // Subtracting 402 maps 406, 407, 408 and 409 to 4, 5, 6 and 7, and kind 1 merges the
            // result with the flat totals of those types.
            auto added = AddToSummary(T, i - 402, 1, b);
            if (!added) {
                return Error{added.error()};
            }
        }
    }
    auto shown = ShowSummary(T, grid, Id);
    if (!shown) {
        return Error{shown.error()};
    }
    return static_cast<int32_t>(T.size());
}

// ---------------------------------------------------------------------------
// [SECTION] Attribute lists
// ---------------------------------------------------------------------------

Result<void> TableHelp::ShowOneEquitAttribute(Transform* grid, const AwakenList& list) {
    // Going through a summary merges repeated type and kind pairs of the list into one row.
    // Neither the frame around the grid nor any icon is touched.
    Summary summary;
    for (const auto& one : list) {
        auto added = AddToSummary(summary, one->AddType(), one->ValueType(), one->Value());
        if (!added) {
            return added;
        }
    }
    auto sorted = SortOrderC(summary);
    if (!sorted) {
        return farsail::Error{sorted.error()};
    }
    return ShowEquitBaseItemsNoIcon(*sorted, grid);
}

Result<void> TableHelp::ShowEquitBaseItems(const Records& records, Transform* grid, std::string_view path,
                                           bool needMiddle, bool Addsymbol) {
    // The loops here and in ShowBaseItems run over the returned rows and index the records with
    // the same number, so AddChilds must not return more rows than it was asked for.
    std::vector<Transform*> rows = TranTool::AddChilds(grid, static_cast<int>(records.size()), "");
    for (size_t i = 0; i < rows.size(); ++i) {
        const BaseEquitAttirbuteData& rec = *records[i];
        // Centering applies to a single record only. With two or more, the rows are set to the
        // left whatever needMiddle says.
        Align(rows[i], path, needMiddle && records.size() == 1);
        // Name and number are two spaces apart: N with 12 and "%" reads "N  +12%", or "N  12%"
        // without Addsymbol.
        TranTool::SetText(rows[i], rec.str + "  " + (Addsymbol ? "+" : "") + Format(rec.num) + rec.modify,
                          path);
        // The icon is optional in this form and follows the row's layout. In ShowBaseItems the
        // caller decides through needIcon.
        if (rows[i]->Find("icon") != nullptr) {
            auto icon = IconOn(rows[i], rec.addType);
            if (!icon) {
                return icon;
            }
        }
    }
    return farsail::Ok();
}

Result<void> TableHelp::ShowEquipAssiAttributes(const AdditionList& list, Transform* grid,
                                                std::string_view path, bool needMiddle, bool Addsymbol) {
    // The conversion comes before the grid is touched, so a bad list leaves the old rows standing.
    auto recs = EquipAssiAttribute(list);
    if (!recs) {
        return farsail::Error{recs.error()};
    }
    return ShowEquitBaseItems(*recs, grid, path, needMiddle, Addsymbol);
}

Result<void> TableHelp::ShowBaseItems(const Records& records, Transform* grid, std::string_view path,
                                      bool needIcon, bool needMiddle, const Records* addDatas,
                                      bool Addsymbol) {
    std::vector<Transform*> rows = TranTool::AddChilds(grid, static_cast<int>(records.size()), "");
    for (size_t i = 0; i < rows.size(); ++i) {
        const BaseEquitAttirbuteData& rec = *records[i];
        Align(rows[i], path, needMiddle && records.size() == 1);
        const BaseEquitAttirbuteData* other = nullptr;
        if (addDatas != nullptr) {
            for (const Record& a : *addDatas) {
                // Matches by attribute type alone and takes the first hit; the unit in modify is
                // not compared.
                if (a->addType == rec.addType) {
                    other = a.get();
                    break;
                }
            }
        }
        std::string text;
        if (other != nullptr) {
            // A matched record shows the sum: 100 with an added 20 reads "N 120". This form
            // carries no plus sign, so Addsymbol matters only for records without a match.
            text = rec.str + " " + Format(rec.num + other->num) + rec.modify;
        } else {
            auto t = GetAdditionText(rec, Addsymbol, "0");
            if (!t) {
                return farsail::Error{t.error()};
            }
            text = std::move(*t);
        }
        TranTool::SetText(rows[i], text, path);
        if (needIcon) {
            auto icon = IconOn(rows[i], rec.addType);
            if (!icon) {
                return icon;
            }
        }
    }
    return farsail::Ok();
}

Result<void> TableHelp::ShowAttributes(std::string_view text, Transform* grid, std::string_view path,
                                       bool needIcon, bool needMiddle, const AdditionList* adds,
                                       bool Addsymbol) {
    auto recs = GetAttributes(text);
    if (!recs) {
        return farsail::Error{recs.error()};
    }
    // Stays empty when no additions are passed, which is not the same as an empty list: only a
    // given list is converted and can fail.
    std::optional<Records> addDatas;
    if (adds != nullptr) {
        auto a = EquipAssiAttribute(*adds);
        if (!a) {
            return farsail::Error{a.error()};
        }
        addDatas = std::move(*a);
    }
    // The pointer leads into a local, so ShowBaseItems may use it during the call but must not
    // keep it.
    return ShowBaseItems(*recs, grid, path, needIcon, needMiddle, addDatas ? &*addDatas : nullptr, Addsymbol);
}

Result<void> TableHelp::ShowInsAssiAttributes(int32_t id, Transform* grid, std::string_view path,
                                              bool needIcon, bool needMiddle) {
    auto recs = GetInsAttributes(id);
    if (!recs) {
        return farsail::Error{recs.error()};
    }
    return ShowBaseItems(*recs, grid, path, needIcon, needMiddle, nullptr, true);
}

namespace {

// Writes signed texts without icon or tint. The elements must be non-null pointers to records, and
// count has to be their number, since it alone decides how many rows are asked for.
template <typename Range>
Result<void> PlainRows(const Range& records, size_t count, Transform* grid, std::string_view path) {
    std::vector<Transform*> rows = TranTool::AddChilds(grid, static_cast<int>(count), "");
    size_t i = 0;
    for (const auto& rec : records) {
        // Ends at the shorter of the two, so fewer rows than records is harmless and the remaining
        // records are not shown.
        if (i >= rows.size()) {
            break;
        }
        auto text = TableHelp::GetAdditionText(*rec, true, "0");
        if (!text) {
            return farsail::Error{text.error()};
        }
        TranTool::SetText(rows[i], *text, path);
        ++i;
    }
    return farsail::Ok();
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Summary grids
// ---------------------------------------------------------------------------

Result<void> TableHelp::ShowEuqitBaseItems(const Records& records, Transform* grid) {
    return PlainRows(records, records.size(), grid, "text");
}

Result<void> TableHelp::ShowBaseItems(const farsail::OrderedMap<int32_t, Record>& records, Transform* grid) {
    // Rows appear by ascending key, whatever order the map is walked in: keys 7, 4, 5 are shown as
    // 4, 5, 7.
    std::vector<int32_t> keys;
    for (const auto& [key, rec] : records) {
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    Records ordered;
    for (int32_t key : keys) {
        ordered.push_back(records.at(key));
    }
    return PlainRows(ordered, ordered.size(), grid, "");
}

Result<void> TableHelp::ShowEquitBaseItemsNoIcon(const Summary& records, Transform* grid) {
    // Keeps the order in which the map is walked. A caller that wants a sorted grid passes the map
    // through SortOrderC first, as ShowOneEquitAttribute does.
    Records ordered;
    for (const auto& [key, rec] : records) {
        ordered.push_back(rec);
    }
    return PlainRows(ordered, ordered.size(), grid, "");
}

Result<void> TableHelp::ShowEquitBaseItems(const Summary& records, Transform* grid, int32_t Id,
                                           bool Addsymbol) {
    // Id names the equip whose maxima decide the tint. An id without an equip row is no error
    // here; the look-ups then run with quality 0 and star 0.
    auto [q, s] = QualityStar(Id);
    std::vector<Transform*> rows = TranTool::AddChilds(grid, static_cast<int>(records.size()), "");
    size_t i = 0;
    for (const auto& [key, rec] : records) {
        if (i >= rows.size()) {
            break;
        }
        auto filled = FillMaxRow(rows[i], *rec, q, s, Addsymbol);
        if (!filled) {
            return filled;
        }
        ++i;
    }
    return farsail::Ok();
}

// Fills the rows and returns one text for each record that has a stored maximum, so the result can
// be shorter than the list of records. An unknown Id fails before any row is requested.
Result<std::vector<std::string>> TableHelp::ShowEquitBaseItems1(const Records& records, Transform* grid,
                                                                const MarkerStates& states, int32_t Id) {
    auto row = RowOf(Cache().equipTable(), Id, "equip");
    if (!row) {
        return farsail::Error{row.error()};
    }
    const int32_t q = (*row)->quality;
    const int32_t s = (*row)->star;
    std::vector<std::string> maxima;
    std::vector<Transform*> rows = TranTool::AddChilds(grid, static_cast<int>(records.size()), "");
    for (size_t i = 0; i < rows.size(); ++i) {
        const BaseEquitAttirbuteData& rec = *records[i];
        auto filled = FillMaxRow(rows[i], rec, q, s, true);
        if (!filled) {
            return farsail::Error{filled.error()};
        }
        if (std::optional<int32_t> max = MaxRoll(rec, q, s)) {
            // Type 4 with name N and a maximum of 30 gives "4|N +30", followed by the record's
            // unit.
            maxima.push_back(Format(rec.addType) + "|" + rec.str + " +" + Format(*max) + rec.modify);
        }
        // The state is found by type and then by unit, so a flat and a percentage record of one
        // type can carry different markers. If either step finds nothing, it stays 0 and both
        // markers are off.
        int32_t state = 0;
        if (auto byType = states.find(rec.addType); byType != states.end()) {
            if (auto byModify = byType->second.find(rec.modify); byModify != byType->second.end()) {
                state = byModify->second;
            }
        }
        // Both markers are written every time, so one left on by an earlier call is cleared.
        TranTool::SetActive(rows[i], state == 1, "new");
        TranTool::SetActive(rows[i], state == 2, "attrup");
    }
    return maxima;
}

// ---------------------------------------------------------------------------
// [SECTION] Additions
// ---------------------------------------------------------------------------

Result<void> TableHelp::ShowOneAddition(const TreeData::Additionsone& one, Transform* row) {
    auto rec = AssiAttributeOne(one);
    if (!rec) {
        return farsail::Error{rec.error()};
    }
    auto text = GetAdditionText(**rec, true, "0");
    if (!text) {
        return farsail::Error{text.error()};
    }
    TranTool::SetText(row, *text, "text");
    return farsail::Ok();
}

Result<void> TableHelp::ShowOneAddition(const TreeData::StarAddition& one, Transform* row) {
    auto rec = AssiAttributeOne(one);
    if (!rec) {
        return farsail::Error{rec.error()};
    }
    // The icon is set before the text, so a type without an icon path leaves the old text in
    // place.
    auto icon = IconOn(row, one.AddType());
    if (!icon) {
        return icon;
    }
    auto text = GetAdditionText(**rec, true, "0");
    if (!text) {
        return farsail::Error{text.error()};
    }
    TranTool::SetText(row, *text, "text");
    return farsail::Ok();
}

// ---------------------------------------------------------------------------
// [SECTION] Hero inscriptions
// ---------------------------------------------------------------------------

Result<void> TableHelp::ShowHeroInsItems(Transform* grid, int32_t tabId) {
    using farsail::Error;
    // Shows one row per star of the hero that owns inscription tabId. Each row lists only what its
    // star adds over the star before, so the stars are walked in ascending order and the preceding
    // row is carried along.
    auto insTable = Cache().inscriptionsTable();
    auto tab = RowOf(insTable, tabId, "inscriptions");
    if (!tab) {
        return Error{tab.error()};
    }
    const auto& insSkill = TableMgr::Instance().InsSkill;
    // A hero without an index entry is no error; the grid keeps whatever it held.
    if (!insSkill || !insSkill->contains((*tab)->heroId)) {
        return farsail::Ok();
    }
    const auto& byStar = insSkill->at((*tab)->heroId);
    // Copied into a vector of star and inscription id pairs so that it can be sorted by star.
    std::vector<std::pair<int32_t, int32_t>> stars(byStar.begin(), byStar.end());
    std::sort(stars.begin(), stars.end());
    const int32_t current = (*tab)->star;
    auto effects = Cache().skill_effectTable();

    std::vector<Transform*> rows = TranTool::AddChilds(grid, static_cast<int>(stars.size()), "");
    std::shared_ptr<Table::inscriptions> prev;
    std::string prevDesc;
    for (size_t k = 0; k < rows.size(); ++k) {
        auto ins = RowOf(insTable, stars[k].second, "inscriptions");
        if (!ins) {
            return Error{ins.error()};
        }
        const Table::inscriptions& row = **ins;
        const int32_t star = stars[k].first;
        const bool first = k == 0;
        const std::string prevSenior = prev ? prev->SeniorAddition : std::string();

        std::string text;
        if (!row.SeniorAddition.empty()) {
            std::vector<std::string_view> items = Split(row.SeniorAddition, u'|');
            size_t from = 0;
            bool write = true;
            if (!first && !prevSenior.empty()) {
                size_t prevCount = Split(prevSenior, u'|').size();
                // Decides by length and item count, not by content. After "a|b", a list "a|b|c"
                // writes only c, while a list of equal length or with no more items writes
                // nothing. When the star before had no list, the whole list is written.
                if (farsail::utf16::Length(row.SeniorAddition) == farsail::utf16::Length(prevSenior) ||
                    items.size() <= prevCount) {
                    write = false;
                } else {
                    from = prevCount;
                }
            }
            if (write) {
                // The pieces are views into the row's own text, which stays alive because ins
                // holds the row for the whole pass.
                std::vector<std::string_view> tail(items.begin() + static_cast<std::ptrdiff_t>(from),
                                                   items.end());
                auto recs = GetBaseAttributes(tail, false);
                if (!recs) {
                    return Error{recs.error()};
                }
                for (const Record& r : *recs) {
                    if (!text.empty()) {
                        text += ',';
                    }
                    text += r->str + "+" + Format(r->num) + r->modify;
                }
            }
        }

        // Skill 12 leads to effect 12001. The wrapping helpers keep a large skill id from
        // overflowing a signed integer, which would be undefined in C++.
        int32_t effectId = Add32(Mul32(row.skillId, 1000), 1);
        std::shared_ptr<Table::skill_effect> effect = effects ? effects->Get(effectId) : nullptr;
        std::string desc = effect ? effect->desc() : std::string();
        // The description appears on the first star, after a star without one, or when the skill
        // changes. A skill that merely continues is not described again.
        if (effect && (first || prevDesc.empty() || (prev && prev->skillId != row.skillId))) {
            if (!text.empty()) {
                text += ',';
            }
            text += RegexTool::ChangeNumColor(StringTool::ChangeSpace(desc));
        }

        Transform* r = rows[k];
        // Exactly one of the two markers is on: a star up to the current one is unlocked, a higher
        // one locked.
        TranTool::SetActive(r, current >= star, "unlock");
        TranTool::SetActive(r, current < star, "lock");
        // A star that adds nothing is hidden, but it still becomes the row that the next star is
        // compared with.
        if (text.empty()) {
            TranTool::SetActive(r, false);
        } else {
            // The two bytes are a no-break space in UTF-8, which keeps the star label and the
            // start of the text on one line.
            std::string line = Format(star) + StringTool::ChangeTextStr("星:") + "\xC2\xA0" + text;
            // Stars above the current one are grey and the current one is green; lower stars keep
            // the text's own color.
            if (star > current) {
                line = StringTool::ChangeGreyColor(line);
            } else if (star == current) {
                line = StringTool::ChangeGreenColor1(line);
            }
            TranTool::SetText(r, line, "text");
        }
        prev = *ins;
        prevDesc = desc;
    }
    return farsail::Ok();
}
