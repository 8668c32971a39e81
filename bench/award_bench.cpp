// Award strings and greying against plain hand-written code doing the same work (the
// peer), timed alternately in the same loop; "peer/ours" is the peer's time divided by
// ours (above 1: ours is faster).
//   ToAwardBonus    a 200-item award text with a 20-item bonus (peer: one pass of
//                   string_view cuts and std::from_chars, the same rand_prop look-ups
//                   and a hash map of summed percents)
//   ToRemovalAward  2 000 items merged by id (peer: the same reader and a hash index)
//   GetEquip        10 selectors over 5 000 equipment rows (peer: from_chars selectors
//                   and the same walk of the table)
//   SetAllGrey      greying and restoring a 500-node item (peer: one recursive walk
//                   that sets the same materials, colours and effect switches)
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AlternatingPair.h"
#include "common/LookupsScope.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/widgets/NewText.h"
#include "util/GameTools.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::bench::Pair;
using Awards = TranTool::Awards;
// The 128-bit product in PeerBonus cannot overflow before the division by 100, whatever 64-bit
// count goes in; __extension__ keeps pedantic builds from warning about the non-standard type.
__extension__ using Wide = __int128;

// ---- the peer reader: '|'-separated items, '_'-separated fields, no blanks or groups.

template <typename T>
bool Num(std::string_view s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops quietly at the first character it cannot use, so the end test is what
    // refuses text such as "12x". Empty text fails through ec, and a failed parse leaves out
    // unchanged.
    return ec == std::errc() && end == s.data() + s.size();
}

// Reads one item into a new record and appends it only after all its fields parsed, so a refused
// item leaves out as it was. At most nine fields are read; a tenth is ignored.
bool PeerOne(std::string_view item, Awards& out) {
    std::array<std::string_view, 9> f;
    size_t n = 0;
    for (size_t start = 0; n < f.size();) {
        size_t cut = item.find('_', start);
        // For the last field cut is npos, and cut - start is still far larger than the item, so
        // substr clamps it to the remaining text.
        f[n++] = item.substr(start, cut - start);
        if (cut == std::string_view::npos) {
            break;
        }
        start = cut + 1;
    }
    auto a = std::make_shared<AwardData>();
    int32_t flags[9] = {};
    // Id and count are required, while the odds are read only when a third field exists. The flags
    // after them are optional too, but one that is present and not an integer refuses the item.
    if (n < 2 || !Num(f[0], a->id) || !Num(f[1], a->num) || (n >= 3 && !Num(f[2], a->odds))) {
        return false;
    }
    // Flags are stored under their field position, so flags[0] to flags[2] stay 0 and the indexes
    // below match the text.
    for (size_t i = 3; i < n; ++i) {
        if (!Num(f[i], flags[i])) {
            return false;
        }
    }
    a->goAution = n >= 4 && flags[3] == 1;
    if (n >= 7 && flags[4] == 1) {
        a->showTime = true;
        a->realTime = flags[5];
        a->endTime = flags[6];
    }
    a->isDouble = n >= 8 && flags[7] == 1;
    a->isSpc = n >= 9 && flags[8] == 1;
    // Field 4 is both the time switch above and a rand_prop id. "1042_11_0_0_900_0_0_1_0" finds
    // row 900, whose Modify is not 0, so the award takes that row's id and a count of 1 in place
    // of 1042 and 11.
    if (n >= 5) {
        if (auto rank = TableCache::Instance().rand_propTable()->Get(flags[4]); rank && rank->Modify != 0) {
            a->id = rank->id;
            a->num = 1;
        }
    }
    out.push_back(std::move(a));
    return true;
}

bool PeerList(std::string_view text, Awards& out) {
    // The bound is <= so that a trailing '|' or an empty text gives one last empty item, which is
    // skipped rather than refused. On a bad item the function stops, and the awards read before it
    // stay in out.
    for (size_t start = 0; start <= text.size();) {
        size_t cut = text.find('|', start);
        std::string_view item = text.substr(start, cut - start);
        if (!item.empty() && !PeerOne(item, out)) {
            return false;
        }
        if (cut == std::string_view::npos) {
            break;
        }
        start = cut + 1;
    }
    return true;
}

// Reads the whole bonus before touching an award, so malformed text changes no count. Unlike
// PeerList, it refuses an empty item, and so an empty bonus as well.
bool PeerBonus(Awards& awards, std::string_view bonus) {
    std::unordered_map<int32_t, int64_t> percents;
    for (size_t start = 0; start <= bonus.size();) {
        size_t cut = bonus.find('|', start);
        std::string_view item = bonus.substr(start, cut - start);
        size_t us = item.find('_');
        int32_t id = 0;
        int32_t p = 0;
        if (us == std::string_view::npos || !Num(item.substr(0, us), id) || !Num(item.substr(us + 1), p)) {
            return false;
        }
        // Percents for a repeated id add up, so "1000_5|1000_10" raises that id by 15 percent
        // once, not by 5 and then by 10.
        percents[id] += p;
        if (cut == std::string_view::npos) {
            break;
        }
        start = cut + 1;
    }
    for (auto& a : awards) {
        if (auto it = percents.find(a->id); it != percents.end()) {
            // Integer division drops the fraction: item 51 of the 200-item text is id 1057 with
            // count 12, its bonus is 24 percent, and 12 * 124 / 100 gives 14.
            a->num = static_cast<int64_t>(static_cast<Wide>(a->num) * (100 + it->second) / 100);
        }
    }
    return true;
}

// Cycles through four item shapes: plain, with odds, with nine fields and with four. Neither 150
// nor 400 shares a factor with 7, so the ids run through all distinctIds values before one
// repeats.
std::string AwardText(int items, int distinctIds) {
    std::string text;
    for (int i = 0; i < items; ++i) {
        const int id = 1000 + (i * 7) % distinctIds;
        text += (i ? "|" : "") + std::to_string(id) + "_" + std::to_string(5 + i % 11);
        if (i % 4 == 1) {
            text += "_0.25";
        } else if (i % 4 == 2) {
            // Item 6 becomes "1042_11_0_0_900_0_0_1_0". Only one item in twelve carries 900 here;
            // the other nine-field items carry 0. Field 7 is 1, which sets isDouble.
            text += "_0_0_" + std::to_string(i % 3 == 0 ? 900 : 0) + "_0_0_1_0";
        } else if (i % 4 == 3) {
            text += "_0_1";
        }
    }
    return text;
}

// With 20 items the ids go from 1000 to 1057 in steps of 3 and the percents from 5 to 24, inside
// the id range of the award text.
std::string BonusText(int items) {
    std::string bonus;
    for (int i = 0; i < items; ++i) {
        bonus += (i ? "|" : "") + std::to_string(1000 + i * 3) + "_" + std::to_string(5 + i);
    }
    return bonus;
}

class AwardTables {
public:
    AwardTables() {
        farsail::engine::Log::SetEcho(false);
        // AwardText writes 900 into field 4, and Modify must not be 0 or PeerOne would leave those
        // awards unchanged.
        scope.AddRowOf<Table::rand_prop>(900, {{"Modify", "1"}});
    }
    farsail::testing::LookupsScope scope;
};

void BM_ToAwardBonus(benchmark::State& state) {
    AwardTables tables;
    // Both texts are built before the loop, so neither side's time includes making them.
    const std::string text = AwardText(200, 150);
    const std::string bonus = BonusText(20);
    Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                auto awards = TranTool::ToAward(text, bonus);
                benchmark::DoNotOptimize(awards->size());
            },
            [&] {
                Awards awards;
                bool ok = PeerList(text, awards) && PeerBonus(awards, bonus);
                benchmark::DoNotOptimize(ok);
                benchmark::DoNotOptimize(awards.size());
            });
    }
    pair.ReportBoth(state, 1);
}
BENCHMARK(BM_ToAwardBonus)->Unit(benchmark::kMicrosecond);

void BM_ToRemovalAward(benchmark::State& state) {
    AwardTables tables;
    std::string text = AwardText(2000, 400);
    for (int i = 0; i < 100; ++i) {
        // These 100 entries cover 20 ids, five times each. The ids fall in the first range that
        // the peer tests for pieces, so all 100 stay separate records.
        text += "|" + std::to_string(330000 + i % 20) + "_1";  // equipment stays one record per piece
    }
    Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                auto awards = TranTool::ToRemovalAward(text);
                benchmark::DoNotOptimize(awards->size());
            },
            [&] {
                Awards read;
                bool ok = PeerList(text, read);
                Awards out;
                out.reserve(read.size());
                std::unordered_map<int32_t, size_t> first;
                // Untimed awards outside the piece ranges are added to the first record of their
                // id. Id 1000 occurs at items 0, 400, 800, 1200 and 1600 with counts 5, 9, 13, 6
                // and 10, which leaves one record of 43.
                for (auto& a : read) {
                    const bool piece =
                        (a->id >= 330000 && a->id <= 349999) || (a->id >= 470000 && a->id <= 479999);
                    auto it = first.find(a->id);
                    if (!a->showTime && !piece && it != first.end()) {
                        // The first record of an id may be a timed one; an untimed count must not
                        // be added to it, so the award gets its own entry.
                        if (out[it->second]->showTime) {
                            out.push_back(a);
                        } else {
                            out[it->second]->num += a->num;
                        }
                        continue;
                    }
                    // The index is taken before the push, so it points at the record about to be
                    // added. try_emplace keeps the earlier index when a piece or a timed award
                    // repeats an id.
                    first.try_emplace(a->id, out.size());
                    // A copy is stored because later counts are added to it, which would otherwise
                    // alter the record in read.
                    out.push_back(std::make_shared<AwardData>(*a));
                }
                benchmark::DoNotOptimize(ok);
                benchmark::DoNotOptimize(out.size());
            });
    }
    pair.ReportBoth(state, 1);
}
BENCHMARK(BM_ToRemovalAward)->Unit(benchmark::kMicrosecond);

void BM_GetEquip(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    farsail::testing::LookupsScope scope;
    // The columns cycle with periods 6, 5, 4 and 7, which meet again after 420 rows. The selector
    // "1_1_1_1" thus matches 12 of the 5 000 rows, while "0_0_0_0" matches them all.
    for (int i = 0; i < 5000; ++i) {
        scope.AddRowOf<Table::equip>(330000 + i, {{"quality", std::to_string(1 + i % 6)},
                                                  {"star", std::to_string(1 + i % 5)},
                                                  {"equip_type", std::to_string(1 + i % 4)},
                                                  {"equip_suit_type", std::to_string(1 + i % 7)}});
    }
    const std::string selectors =
        "3_0_0_0&0_2_0_0&0_0_3_0&0_0_0_4&1_1_1_1&6_5_0_0&0_0_0_0&2_0_2_0&0_3_0_5&4_4_4_4";
    (void)TableCache::Instance().equipTable();  // read once, outside the timing
    Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                auto awards = TranTool::GetEquip(selectors);
                benchmark::DoNotOptimize(awards->size());
            },
            [&] {
                Awards out;
                auto table = TableCache::Instance().equipTable();
                std::string_view rest = selectors;
                while (true) {
                    size_t cut = rest.find('&');
                    std::string_view s = rest.substr(0, cut);
                    std::array<int32_t, 4> f{};
                    // Relies on four fields in each selector. After the fourth, us is npos and
                    // start wraps to 0, which does no harm because the loop ends there.
                    for (size_t k = 0, start = 0; k < 4; ++k) {
                        size_t us = s.find('_', start);
                        (void)Num(s.substr(start, us - start), f[k]);
                        start = us + 1;
                    }
                    for (const auto& [key, row] : *table) {
                        if ((f[0] == 0 || f[0] == row->quality) && (f[1] == 0 || f[1] == row->star) &&
                            (f[2] == 0 || f[2] == row->equip_type) &&
                            (f[3] == 0 || f[3] == row->equip_suit_type)) {
                            // A row is added once for each selector it meets, without merging:
                            // 330000 matches both "1_1_1_1" and "0_0_0_0" and appears twice.
                            out.push_back(std::make_shared<AwardData>(key, 1, 0.0f, false));
                        }
                    }
                    if (cut == std::string_view::npos) {
                        break;
                    }
                    rest = rest.substr(cut + 1);
                }
                benchmark::DoNotOptimize(out.size());
            });
    }
    pair.ReportBoth(state, 1);
}
BENCHMARK(BM_GetEquip)->Unit(benchmark::kMicrosecond);

// ---- greying

namespace eng = farsail::engine;

// PeerGrey leaves the components of objects with these names alone but still walks their children.
bool Guide(const eng::SceneObject& o) {
    return o.Name() == "guidehand" || o.Name() == "guidedesc" || o.Name() == "guidearrow";
}

// The whole greying in one walk: images (inactive ones too), then on active objects the
// texts and their gradients and outlines.
void PeerGrey(eng::SceneObject& o, bool state, bool active, eng::Material* grey) {
    active = active && o.ActiveInHierarchy();
    const bool guide = Guide(o);
    for (eng::Component* c : o.Components()) {
        if (guide) {
            break;
        }
        // Images are tested before the active check, which is how the hidden badges get their
        // material changed too.
        if (auto* image = dynamic_cast<eng::ui::Image*>(c)) {
            eng::Sprite* sprite = image->GetSprite();
            // An image showing this sprite gets no grey material even while greying. An image
            // without a sprite is treated like any other.
            const bool locked = sprite != nullptr && sprite->Name() == "Icon_JiNengWeiJieSuo";
            image->SetMaterial(state && !locked ? grey : nullptr);
        } else if (!active) {
            continue;
        } else if (auto* text = dynamic_cast<NewText*>(c)) {
            if (state) {
                text->isGrey = true;
                text->Color(eng::Color{60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1});
            } else {
                // Only a text that was greyed has a colour to put back; without this test a
                // restore would overwrite the colour of an untouched text with oldColor.
                if (text->isGrey) {
                    text->Color(text->oldColor);
                }
                text->isGrey = false;
            }
        } else if (auto* g = dynamic_cast<Gradient*>(c)) {
            g->SetEnabled(!state);
        } else if (auto* outline = dynamic_cast<eng::ui::Outline*>(c)) {
            outline->SetEnabled(!state);
        }
    }
    for (int i = 0; i < o.GetTransform().ChildCount(); ++i) {
        PeerGrey(o.GetTransform().Child(i)->Owner(), state, active, grey);
    }
}

void BM_SetAllGrey(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Engine engine;
    auto* grey = engine.Adopt(std::make_unique<eng::Material>());
    // The engine owns the material, and both sides use this same pointer. It is set back to null
    // at the end because the engine, and the material with it, is destroyed when the function
    // returns.
    GameTools::grey = grey;
    // Two copies of one 500-node item: 100 rows of an icon, a label with a gradient and
    // an outline, a frame and a hidden badge.
    auto build = [&engine] {
        // The root and 100 rows of five objects make 501 objects, 301 of them with an image.
        eng::SceneObject* item = engine.CreateObject("item");
        eng::ui::AddRect(*item);
        item->AddComponent<eng::ui::Image>();
        for (int r = 0; r < 100; ++r) {
            eng::SceneObject* row = engine.CreateObject("row", &item->GetTransform());
            eng::ui::AddRect(*row);
            eng::SceneObject* icon = engine.CreateObject("icon", &row->GetTransform());
            icon->AddComponent<eng::ui::Image>();
            eng::SceneObject* label = engine.CreateObject("label", &row->GetTransform());
            label->AddComponent<NewText>();
            label->AddComponent<Gradient>();
            label->AddComponent<eng::ui::Outline>();
            engine.CreateObject("frame", &row->GetTransform())->AddComponent<eng::ui::Image>();
            eng::SceneObject* badge = engine.CreateObject("badge", &row->GetTransform());
            badge->AddComponent<eng::ui::Image>();
            badge->SetActive(false);
        }
        return item;
    };
    eng::SceneObject* ours = build();
    eng::SceneObject* peer = build();
    Pair pair;
    bool on = false;
    for (auto _ : state) {
        // Flipping the state makes each iteration change the whole item, greying first and
        // restoring next. Each side has its own copy, so neither finds the work already done by
        // the other.
        on = !on;
        pair.Run([&] { TranTool::SetAllGrey(&ours->GetTransform(), on, "", true); },
                 [&] { PeerGrey(*peer, on, true, grey); });
    }
    GameTools::grey = nullptr;
    pair.ReportBoth(state, 1);
}
BENCHMARK(BM_SetAllGrey)->Unit(benchmark::kMicrosecond);

}  // namespace
