#pragma once
// EmojiText: a text graphic that draws small pictures inline with its text.
//
// Texts write an emoji as its name between "【" and "】" ("【a】", "【12】"). The layout
// text replaces every known emoji by the placeholder "௷൶ " (two glyphs and a space);
// preferred sizes and the mesh are made from that layout text. The mesh build then
// draws, over each placeholder's two glyph quads, one square picture whose second
// texture coordinates name the emoji's rectangle in the atlas the material samples.
//
// The emoji table is shared by every emoji text and rebuilt from the built-in text
// resource "other/emoji" whenever an emoji text is created: a header line, then one
// tab-separated line per emoji with the name "[name]" in field 1 and the atlas
// rectangle x, y, width, height in fields 3 to 6. A bad line is skipped and a name
// listed twice keeps its first entry; both are logged.
//
// Look-up names: a name of two or more digits is a number n that stands for one
// letter (10..35 a..z, 36..61 A..Z); other numbers keep their digits, and a number
// beyond 32 bits stands for "V". Unknown names stay plain text.
//
// Each placeholder's glyph quads are found through the generator's character table,
// so names of any length and rich-text tags before an emoji place its picture on its
// own placeholder. Pictures are drawn only with rich text on and when the first vertex
// needs no pixel snapping; when a placeholder's glyphs are missing (the text is cut
// off by its rectangle) the build logs "出现异常表情" and keeps the quads made so far.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"

class EmojiText : public farsail::engine::Copyable<EmojiText, farsail::engine::ui::Text> {
public:
    struct EmojiInfo {
        float x = 0;
        float y = 0;
        float size_w = 0;
        float size_h = 0;
    };

    static constexpr float ICON_SCALE_OF_DOUBLE_SYMBOLE = 0.95f;
    // The placeholder drawn in an emoji's place: U+0BF7, U+0D76 and a space.
    static constexpr std::string_view kPlaceholder = "\u0BF7\u0D76 ";

    // Emoji name between "【" and "】" -> its atlas rectangle; shared by every emoji text.
    static inline std::unordered_map<std::string, EmojiInfo> m_EmojiIndexDict;

    // Replaces the shared table with the one read from "other/emoji".
    static void BuildEmojiIndexDict();
    // The name a match "【...】" is looked up by.
    static std::string LookupName(std::string_view match);

    // The text laid out: every known emoji replaced by the placeholder.
    const std::string& emojiText() const;

    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void OnCreate() override;
    void OnPopulateMesh(farsail::engine::ui::VertexHelper& vh) override;

private:
    struct Placed {
        EmojiInfo info;
        int index;  // UTF-16 index of the placeholder in the layout text
    };
    void Refresh() const;

    farsail::engine::ui::UIVertex m_TempVerts[4];
    mutable std::string m_source;  // the text the layout text was made from
    mutable std::string m_layout;
    mutable std::vector<Placed> m_placed;
    mutable uint64_t m_generation = 0;  // the table the layout text was made with
    mutable bool m_fresh = false;
};
