/*
 * Restyles one element from a table row in a fixed order: find the row, set the text colour, strip
 * the old effects, add the new ones. The lookup comes before any change, so a failed one leaves
 * the element as it was. The old effects go first because the new ones are components of the same
 * types on the same object. An outline or shadow value that cannot be parsed leaves that one
 * setting at its default, and the rest of the style still applies.
 */
#include "ui/ComponentMgr.h"

#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/ColorUtil.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "tables/manager/TableMgr.h"
#include "tables/manager/TableMgr_readers.h"
#include "tables/rows/Rows.gen.h"
#include "ui/widgets/NewText.h"

using farsail::engine::Color;
using farsail::engine::Color32;
using farsail::engine::Log;
using farsail::engine::Vec2;
namespace kit = farsail::engine::ui;

namespace {

constexpr Vec2 kOutlineOffset{0.5f, -0.5f};
constexpr float kShadowAlpha = 0.4f;

// The offset "x_y" of a style row; nullopt (with one error line) when it is not two decimals.
std::optional<Vec2> Offset(const std::string& text, const Table::color_style& row, const char* column) {
    // "1_-2" gives (1, -2); "1", "1_2_3" and "1_x" end in the error line and nullopt, and the
    // caller then keeps the offset it had.
    std::vector<std::string_view> parts = farsail::text::Split(text, u'_');
    if (parts.size() == 2) {
        auto x = farsail::ParseFloat(parts[0]);
        auto y = farsail::ParseFloat(parts[1]);
        if (x && y) {
            return Vec2{*x, *y};
        }
    }
    Log::Error("color_style " + row.name + ": " + column + " is no offset: " + text);
    return std::nullopt;
}

// The first drop shadow that is not an outline.
kit::Shadow* PlainShadow(farsail::engine::SceneObject& owner) {
    // An outline is itself a kind of shadow, so the search by type can return it too; the cast
    // filters it out.
    for (kit::Shadow* shadow : owner.GetComponents<kit::Shadow>()) {
        if (dynamic_cast<kit::Outline*>(shadow) == nullptr) {
            return shadow;
        }
    }
    return nullptr;
}

}  // namespace

void ComponentMgr::SetStyle(farsail::engine::Transform* tran, const std::string& str) {
    if (tran == nullptr) {
        return;
    }
    farsail::engine::SceneObject& owner = tran->Owner();
    auto rows = TableMgr::Instance().ReadTable<Table::color_style>(TableName::color_style);
    std::shared_ptr<Table::color_style> row;
    if (rows) {
        // The search goes by the name column, not by the key, and the first match in the table's
        // order wins. A table that could not be read ends like an unknown name.
        for (const auto& [key, candidate] : *rows) {
            if (candidate && candidate->name == str) {
                row = candidate;
                break;
            }
        }
    }
    if (!row) {
        Log::Error(str + ":" + owner.Name());
        return;
    }

    auto* text = owner.GetComponent<kit::Text>();
    std::vector<std::string_view> codes = farsail::text::Split(row->Code, u'_');
    Color one{};
    kit::TryParseHtmlString(codes.empty() ? std::string_view() : codes[0], one);
    if (text != nullptr) {
        // White stays unless the code is a single colour: "A_B" splits into two parts, so the text
        // remains white under the gradient added below.
        text->SetColor(Color{1, 1, 1, 1});
        if (codes.size() == 1) {
            text->SetColor(one);
        }
    }

    farsail::engine::Engine& engine = farsail::engine::Engine::Get();
    // Removal is immediate, not at the end of the frame, so the old effects do not sit beside the
    // ones added next.
    if (auto* gradient = owner.GetComponent<Gradient>()) {
        engine.DestroyImmediate(gradient);
    }
    if (auto* outline = owner.GetComponent<kit::Outline>()) {
        engine.DestroyImmediate(outline);
    }
    if (kit::Shadow* shadow = PlainShadow(owner)) {
        engine.DestroyImmediate(shadow);
    }

    if (codes.size() == 2) {
        Color two{};
        kit::TryParseHtmlString(codes[1], two);
        auto* gradient = owner.AddComponent<Gradient>();
        gradient->OneColor = Color32::From(one);
        gradient->TwoColor = Color32::From(two);
        gradient->m_Whole = static_cast<Gradient::Whole>(row->GradientWhole);
        gradient->m_GradientType = static_cast<Gradient::GradientType>(row->GradientType);
    }
    if (!row->outline.empty()) {
        auto* outline = owner.AddComponent<kit::Outline>();
        // Starts from the component's own colour, which stays in place when the row's colour does
        // not parse.
        Color colour = outline->effectColor;
        if (kit::TryParseHtmlString(row->outline, colour)) {
            outline->effectColor = colour;
        }
        outline->effectDistance = kOutlineOffset;
        if (!row->outlineRang.empty()) {
            if (std::optional<Vec2> at = Offset(row->outlineRang, *row, "outlineRang")) {
                outline->effectDistance = *at;
            }
        }
    }
    if (!row->shadow.empty()) {
        auto* shadow = owner.AddComponent<kit::Shadow>();
        Color colour = shadow->effectColor;
        if (kit::TryParseHtmlString(row->shadow, colour)) {
            // The alpha is overwritten after parsing, so an alpha written in the row has no
            // effect.
            colour.a = kShadowAlpha;
            shadow->effectColor = colour;
        }
        if (!row->shadowRang.empty()) {
            if (std::optional<Vec2> at = Offset(row->shadowRang, *row, "shadowRang")) {
                shadow->effectDistance = *at;
            }
        }
    }
}
