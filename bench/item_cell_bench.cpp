// Item cells on list screens: one page fills 200 award cells of mixed kinds (props,
// equipment, inscriptions, heroes) in one frame. Ours is UIToolMain::ShowItem; the peer is
// a hand-written fill doing the same visible work on the same cells (child look-ups by
// path, the same sprites through the asset loader, counts, greying, star rows, the kind
// marks) with the rows read from hash maps built once. Reported per batch of 200 cells.
#include <benchmark/benchmark.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "AlternatingPair.h"
#include "TableRow.h"
#include "common/MemoryBundles.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "resources/AssetLoadOld.h"
#include "tables/TableTextSource.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/UIToolMain.h"
#include "ui/widgets/NewImage.h"
#include "ui/widgets/NewText.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::bench::Pair;
using farsail::bench::Row;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
namespace kit = farsail::engine::ui;

// Has to stay a multiple of four: TheWorld adds four ids in each of its kCells / 4 rounds, and the
// page loops read ids[i] up to kCells. With 202 there would still be 50 rounds and 200 ids, so the
// last two reads would run past the end.
constexpr int kCells = 200;

struct Kind {
    int first;
    const char* table;
};

// Index i ties the lists together: ours[i] and peers[i] are two cells of the same build, and both
// are filled with ids[i] and counts[i]. The maps are keyed by item id and serve the peer alone.
struct World {
    farsail::engine::Engine engine;
    std::vector<int> ids;
    std::vector<long long> counts;
    std::vector<Transform*> ours;
    std::vector<Transform*> peers;
    std::unordered_map<int, int> stars;                      // equipment, inscription and hero rows: star
    std::unordered_map<int, std::pair<int, int>> heroMarks;  // race, profession
};

std::string Lower(std::string s) {
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A null parent is passed on as a null transform, which is how Cell makes its root. Every node
// gets its RectTransform here, before callers add an image, text or layout.
SceneObject* Node(World& w, const std::string& name, SceneObject* parent) {
    SceneObject* o = w.engine.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    o->AddComponent<kit::RectTransform>();
    return o;
}

// The child names are the paths the peer looks up. PeerFill uses "num" and "lv" without a null
// check, so renaming either here crashes it, while a renamed image node would just be skipped and
// make the peer's work smaller.
Transform* Cell(World& w) {
    SceneObject* cell = Node(w, "cell", nullptr);
    for (const char* name : {"icon", "bg"}) Node(w, name, cell)->AddComponent<NewImage>();
    for (const char* name : {"goaution", "suitmark", "rare", "herofashion", "race", "profession"}) {
        Node(w, name, cell)->AddComponent<kit::Image>();
    }
    for (const char* name : {"num", "lv"}) Node(w, name, cell)->AddComponent<NewText>();
    // Each star row has five children because PeerStars shows between one and five of them, and it
    // loops over the child count rather than a constant.
    for (const char* name : {"gridstar", "gridstarbg", "herostar"}) {
        SceneObject* grid = Node(w, name, cell);
        grid->AddComponent<kit::GridLayoutGroup>();
        for (int i = 0; i < 5; ++i) Node(w, std::to_string(i), grid)->AddComponent<kit::Image>();
    }
    SceneObject* odds = Node(w, "odds", cell);
    for (const char* name : {"halfodds", "quartersodds", "oneodds", "muchodds"}) {
        Node(w, name, odds)->AddComponent<kit::Text>();
    }
    return &cell->GetTransform();
}

// Opens one bundle per distinct sprite name. Many ids share a quality background, so the set drops
// the repeats, and an empty name is ignored.
void ServeSprite(std::set<std::string>& served, const std::string& name) {
    if (name.empty() || !served.insert(name).second)
        return;
    // For "SuitMark/2" the leaf is "2" and the bundle path ends in "suitmark/2": only the path is
    // lowered. A name without a slash gives npos + 1, which is 0, so the whole name is the leaf.
    const std::string leaf = name.substr(name.rfind('/') + 1);
    farsail::testing::OpenBundle(
        "res/image/changeimage/" + Lower(name),
        {farsail::testing::PngTexture(leaf, 2, 2), farsail::testing::SpriteAsset(leaf, leaf, 2, 2)});
}

// Built on the first call and shared by every later one, so repeated runs of the benchmark reuse
// the same cells. The world is never deleted, which also keeps the image pointers held by sprite
// callbacks valid.
World& TheWorld() {
    static World* w = [] {
        auto* world = new World;
        auto texts = std::make_shared<farsail::tables::MemoryTableTextSource>();
        auto add = [&](const std::string& table, const std::string& row) {
            texts->Append(table, row + "\xE2\x8B\x9A");
        };
        // The three ranges meet at 330000 and 340000, and no generated id sits on a border: props
        // start at 300001 and heroes at 100001 (both in this first range), equipment at 330001 and
        // inscriptions at 340001.
        add("all_type", Row<Table::all_type>(
                            {{"id", "1"}, {"name", "道具"}, {"minId", "10000"}, {"maxIdId", "330000"}}, "0"));
        add("all_type",
            Row<Table::all_type>({{"id", "2"}, {"name", "装备"}, {"minId", "330000"}, {"maxIdId", "340000"}},
                                 "0"));
        add("all_type",
            Row<Table::all_type>({{"id", "3"}, {"name", "铭文"}, {"minId", "340000"}, {"maxIdId", "350000"}},
                                 "0"));
        add("rand_prop", Row<Table::rand_prop>({{"id", "1"}}, "0"));
        // Each of the 50 rounds adds one item of each kind, so the kinds alternate cell by cell on
        // the page. Quality cycles through 1 to 5 and star through 1 to 12, which reaches all
        // three star sprites of PeerStars.
        for (int i = 0; i < kCells / 4; ++i) {
            const std::string q = std::to_string(1 + i % 5);
            const std::string star = std::to_string(1 + i % 12);
            const int prop = 300001 + i, equip = 330001 + i, ins = 340001 + i, hero = 100001 + i;
            add("prop", Row<Table::prop>({{"id", std::to_string(prop)}, {"Quality", q}}, "0"));
            add("equip", Row<Table::equip>({{"id", std::to_string(equip)},
                                            {"quality", q},
                                            {"star", star},
                                            {"equip_suit_type", std::to_string(1 + i % 3)}},
                                           "0"));
            add("inscriptions", Row<Table::inscriptions>(
                                    {{"id", std::to_string(ins)}, {"prop_quality", q}, {"star", star}}, "0"));
            add("hero", Row<Table::hero>({{"id", std::to_string(hero)},
                                          {"hero_quality", q},
                                          {"star", star},
                                          {"race", "2"},
                                          {"profession", "3"}},
                                         "0"));
            // Must match the star text written into the rows above, or the peer would draw other
            // stars than the tables describe. Props have no entry, as PeerFill never asks for
            // their star.
            world->stars[equip] = world->stars[ins] = world->stars[hero] = 1 + i % 12;
            world->heroMarks[hero] = {2, 3};
            for (int id : {prop, equip, ins, hero}) {
                world->ids.push_back(id);
                // Counts run from 0 to 240000 in steps of 40000. Id 300001 leaves 2 after division
                // by 7 and gets 80000; id 300006 divides evenly and gets 0, which takes the greyed
                // path with an empty count text.
                world->counts.push_back((id % 7) * 40000LL);
            }
        }
        // The source goes in and the row cache is emptied before the icon look-ups below, so that
        // rows cached earlier from another source can't answer for these ids.
        farsail::PlatformService<farsail::tables::TableTextSource>::Install(texts);
        TableCache::Instance().clear();
        std::set<std::string> served;
        // The names come from the same UIToolMain calls that PeerFill makes later, so the peer
        // finds a bundle for each sprite it asks for.
        for (int id : world->ids) {
            ServeSprite(served, UIToolMain::GetIconPath(id));
            ServeSprite(served, UIToolMain::GetIconQuaBg(id));
            ServeSprite(served, UIToolMain::GetIconStarQuaBg(id));
        }
        // Fixed names that no id look-up above supplies: the three star sprites PeerStars can
        // choose, and the race and profession that heroMarks gives every hero.
        for (const char* s : {"herostarpoint/1", "herostarpoint/6", "herostarpoint/11", "race/2",
                              "profession/3", "SuitMark/2", "SuitMark/3"}) {
            ServeSprite(served, s);
        }
        for (int i = 0; i < kCells; ++i) {
            world->ours.push_back(Cell(*world));
            world->peers.push_back(Cell(*world));
        }
        return world;
    }();
    return *w;
}

// ---- the peer

void PeerSprite(Transform* cell, const char* path, const std::string& sprite) {
    Transform* t = cell->Find(path);
    auto* image = t != nullptr ? t->Owner().GetComponent<kit::Image>() : nullptr;
    if (image == nullptr)
        return;
    // The callback keeps a raw image pointer, so the cell must outlive the load. A null sprite
    // leaves the image as it was.
    AssetLoadOld::Instance().LoadImage(sprite, [image](farsail::engine::Sprite* s) {
        if (s != nullptr)
            image->SetSprite(s);
    });
}

void PeerActive(Transform* cell, const char* path, bool on) {
    if (Transform* t = cell->Find(path))
        t->Owner().SetActive(on);
}

void PeerStars(Transform* cell, const char* path, int star) {
    Transform* grid = cell->Find(path);
    if (grid == nullptr)
        return;
    // Stars 1 to 5 use sprite 1, 6 to 10 use sprite 6 and higher ones sprite 11. All five children
    // get it, even those switched off below, so the load count doesn't depend on the star.
    const std::string sprite = "herostarpoint/" + std::to_string(star <= 5 ? 1 : star <= 10 ? 6 : 11);
    for (int i = 0; i < grid->ChildCount(); ++i) {
        auto* image = grid->Child(i)->Owner().GetComponent<kit::Image>();
        AssetLoadOld::Instance().LoadImage(sprite, [image](farsail::engine::Sprite* s) {
            if (s != nullptr)
                image->SetSprite(s);
        });
    }
    // Full rows need their own case, since 5 and 10 leave no remainder and would show nothing.
    // Star 7 shows two, star 10 shows five and star 12 shows two.
    const int shown = star % 5 == 0 ? 5 : star % 5;
    for (int i = 0; i < grid->ChildCount(); ++i) grid->Child(i)->Owner().SetActive(i < shown);
}

void PeerFill(World& w, Transform* cell, int id, long long num) {
    PeerSprite(cell, "icon", UIToolMain::GetIconPath(id));
    PeerSprite(cell, "bg", UIToolMain::GetIconQuaBg(id));
    // Looked up and loaded for props and heroes too, though their "gridstarbg" row is hidden
    // further down.
    const std::string starBg = UIToolMain::GetIconStarQuaBg(id);
    if (Transform* grid = cell->Find("gridstarbg")) {
        for (int i = 0; i < grid->ChildCount(); ++i) {
            auto* image = grid->Child(i)->Owner().GetComponent<kit::Image>();
            AssetLoadOld::Instance().LoadImage(starBg, [image](farsail::engine::Sprite* s) {
                if (s != nullptr)
                    image->SetSprite(s);
            });
        }
    }
    TranTool::SetAllGrey(cell, num <= 0, "", true);
    cell->Find("num")->Owner().GetComponent<kit::Text>()->SetText(
        num >= 2 ? StringTool::ChangeNum(static_cast<int64_t>(num)) : "");
    // The kind is read from the id alone, so these bounds have to cover the ids TheWorld hands
    // out. A prop matches none of them and ends with an empty level text and no star row.
    const bool equip = id >= 330001 && id <= 339999, ins = id >= 340001 && id <= 349999,
               hero = id >= 100001 && id <= 109999;
    cell->Find("lv")->Owner().GetComponent<kit::Text>()->SetText(equip ? "Lv.0" : ins ? "Lv.1" : "");
    PeerActive(cell, "gridstar", equip || ins);
    PeerActive(cell, "gridstarbg", equip || ins);
    PeerActive(cell, "herostar", hero);
    PeerActive(cell, "race", hero);
    PeerActive(cell, "profession", hero);
    PeerActive(cell, "odds", false);
    PeerActive(cell, "rare", false);
    PeerActive(cell, "herofashion", false);
    if (equip || ins) {
        // operator[] would add a zero entry for an unknown id, and star 0 would show as a full
        // row; TheWorld has stored every equipment, inscription and hero id, so nothing is
        // inserted here.
        PeerStars(cell, "gridstar", w.stars[id]);
    } else if (hero) {
        const auto [race, profession] = w.heroMarks[id];
        PeerSprite(cell, "race", "race/" + std::to_string(race));
        PeerSprite(cell, "profession", "profession/" + std::to_string(profession));
        PeerStars(cell, "herostar", w.stars[id]);
    }
    PeerActive(cell, "suitmark", false);
}

void BM_FillAwardCellPage(benchmark::State& state) {
    World& w = TheWorld();
    // Logging stays off for the whole loop, so neither side's time includes it, and is switched on
    // again once the loop ends.
    farsail::engine::Log::SetEnabled(false);
    Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (int i = 0; i < kCells; ++i) UIToolMain::ShowItem(w.ours[i], w.ids[i], w.counts[i]);
            },
            [&] {
                for (int i = 0; i < kCells; ++i) PeerFill(w, w.peers[i], w.ids[i], w.counts[i]);
            });
    }
    farsail::engine::Log::SetEnabled(true);
    pair.Report(state, 1);
    const double batches = static_cast<double>(state.iterations());
    // The pair's totals are in seconds: 0.5 s over 100 batches is reported as 5 ms. The check
    // avoids a division by zero when no iteration ran.
    state.counters["ours ms/batch"] = batches > 0 ? pair.ours * 1e3 / batches : 0;
    state.counters["peer ms/batch"] = batches > 0 ? pair.peer * 1e3 / batches : 0;
}
BENCHMARK(BM_FillAwardCellPage)->Unit(benchmark::kMillisecond);

}  // namespace
