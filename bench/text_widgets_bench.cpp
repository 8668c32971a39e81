// Mesh rebuilds of the text widgets against a plain peer doing the same work in the same
// process, alternating:
//   - an EmojiText chat line of 500 characters holding 20 emojis, against a text graphic
//     that makes the same layout text with std::regex, places the pictures by counting
//     characters and builds the same quads;
//   - TextSpacing1 over a text of 300 characters in three lines, against an effect that
//     shifts every vertex of the triangle stream by its index and writes the stream back.
// "ours us" is microseconds per rebuild of ours; "peer/ours" the time ratio.
#include <benchmark/benchmark.h>

#include <memory>
#include <regex>
#include <string>
#include <unordered_map>
#include <vector>

#include "GraphicRebuild.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/widgets/EmojiText.h"
#include "ui/widgets/TextLayout.h"

namespace {

using farsail::bench::Element;
using farsail::bench::RebuildBoth;
using namespace farsail::engine;
using namespace farsail::engine::ui;

// The peer emoji text: std::regex for the layout text, picture quads by character count.
class RegexEmojiText : public Copyable<RegexEmojiText, Text> {
protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        vh.Clear();
        static const std::regex pattern("【[a-z0-9A-Z]+】");
        const std::string& source = GetText();
        std::string layout;
        std::unordered_map<int, const EmojiText::EmojiInfo*> pictures;
        int chars = 0, emojis = 0, spaces = 0;
        auto last = source.cbegin();
        auto countUnits = [&](std::string::const_iterator a, std::string::const_iterator b) {
            for (auto it = a; it != b; ++it) {
                const auto c = static_cast<unsigned char>(*it);
                if ((c & 0xC0) != 0x80) {
                    ++chars;
                    spaces += c == ' ' || c == '\n';
                }
            }
        };
        for (std::sregex_iterator it(source.begin(), source.end(), pattern), end; it != end; ++it) {
            auto found = EmojiText::m_EmojiIndexDict.find(EmojiText::LookupName(it->str()));
            if (found == EmojiText::m_EmojiIndexDict.end()) {
                continue;
            }
            countUnits(last, (*it)[0].first);
            layout.append(last, (*it)[0].first);
            pictures.emplace(chars - spaces - emojis, &found->second);
            layout.append(EmojiText::kPlaceholder);
            chars += 3;
            spaces += 1;
            ++emojis;
            last = (*it)[0].second;
        }
        layout.append(last, source.cend());
        Rect r = GetPixelAdjustedRect();
        TextGenerator& gen = CachedTextGenerator();
        gen.Populate(layout, GetGenerationSettings({r.width, r.height}));
        const std::vector<UIVertex>& verts = gen.Verts();
        UIVertex quad[4];
        for (size_t q = 0; q * 4 + 3 < verts.size(); ++q) {
            for (size_t k = 0; k < 4; ++k) {
                quad[k] = verts[q * 4 + k];
            }
            auto it = pictures.find(static_cast<int>(q));
            if (it != pictures.end() && q * 4 + 7 < verts.size()) {
                const EmojiText::EmojiInfo& e = *it->second;
                const float s = 0.95f * ((quad[1].position.x - quad[0].position.x) * 2 + 7);
                quad[0].position.x += s;
                quad[1].position.x += s;
                quad[0].uv1 = {e.x, e.y};
                quad[1].uv1 = {e.x + e.size_w, e.y};
                quad[2].uv1 = {e.x + e.size_w, e.y + e.size_h};
                quad[3].uv1 = {e.x, e.y + e.size_h};
                ++q;
            }
            vh.AddUIVertexQuad(quad);
        }
    }
};

// The peer letter spacing: every stream vertex shifted by its index, the stream written back.
class StreamSpacing : public Copyable<StreamSpacing, BaseMeshEffect> {
public:
    void ModifyMesh(VertexHelper& vh) override {
        std::vector<UIVertex> stream;
        vh.GetUIVertexStream(stream);
        for (size_t j = 0; j < stream.size(); ++j) {
            stream[j].position.x += static_cast<float>(j / 6);
        }
        vh.Clear();
        vh.AddUIVertexTriangleStream(stream);
    }
};

std::string ChatLine() {
    std::string line;
    const char* names[] = {"【a】", "【b】", "【12】", "【c】"};
    for (int i = 0; i < 20; ++i) {
        line += "sail to the isle now ";
        line += names[i % 4];
        line += " ";
    }
    return line;  // 20 x (21 + 3 or 4 + 1) characters
}

void BM_EmojiTextChatLine(benchmark::State& state) {
    Log::SetEcho(false);
    auto assets = std::make_shared<farsail::MemoryAssetSource>();
    assets->builtins["other/emoji"] =
        "idx\tname\tid\tx\ty\tw\th\n0\t[a]\t1\t0\t0\t0.25\t0.25\n1\t[b]\t2\t0.25\t0\t0.25\t0.25\n"
        "2\t[c]\t3\t0.5\t0\t0.25\t0.25\n";
    farsail::PlatformService<farsail::AssetSource>::Install(assets);
    {
        Engine engine;
        SceneObject* canvas = farsail::bench::Canvas(engine);
        auto* ours = Element(engine, canvas, {2000, 400})->AddComponent<EmojiText>();
        auto* peer = Element(engine, canvas, {2000, 400})->AddComponent<RegexEmojiText>();
        const std::string line = ChatLine();
        ours->SetText(line);
        peer->SetText(line);
        RebuildBoth(state, *ours, *peer);
    }
    farsail::PlatformService<farsail::AssetSource>::Reset();
}
BENCHMARK(BM_EmojiTextChatLine);

void BM_TextSpacingThreeLines(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    SceneObject* canvas = farsail::bench::Canvas(engine);
    std::string text;
    for (int line = 0; line < 3; ++line) {
        for (int i = 0; i < 99; ++i) {
            text.push_back(static_cast<char>('a' + (i * 7 + line) % 26));
        }
        if (line < 2) {
            text.push_back('\n');
        }
    }
    SceneObject* a = Element(engine, canvas, {2000, 400});
    auto* ours = a->AddComponent<Text>();
    ours->SetAlignment(TextAnchor::MiddleCenter);
    ours->SetText(text);
    a->AddComponent<TextSpacing1>()->Spacing = 2;
    SceneObject* b = Element(engine, canvas, {2000, 400});
    auto* peer = b->AddComponent<Text>();
    peer->SetAlignment(TextAnchor::MiddleCenter);
    peer->SetText(text);
    b->AddComponent<StreamSpacing>();
    RebuildBoth(state, *ours, *peer);
}
BENCHMARK(BM_TextSpacingThreeLines);

}  // namespace
