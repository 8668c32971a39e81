/*
 * Registers factories that build interface components from the fields of a template. Add ties a
 * type name to a factory that attaches the component and passes it to a reader; related types
 * share the small field functions. A reader starts from the component's own values and stops at
 * the first read that fails, and its false becomes the factory's result. Values with setters are
 * read into locals and applied once that function's reads pass, while plain fields are written as
 * they are read.
 */
#include "ui/UIComponentTypes.h"

#include <mutex>

#include "platform/engine/Template.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/Text.h"
#include "ui/Msg.h"
#include "ui/UIClickEffect.h"
#include "ui/UIClickSound.h"
#include "ui/UIDepth.h"
#include "ui/UIScale.h"
#include "ui/widgets/DragSkel.h"
#include "ui/widgets/HorseLampCity.h"
#include "ui/widgets/LoopScroll.h"
#include "ui/widgets/MenuGrid.h"
#include "ui/widgets/NewImage.h"
#include "ui/widgets/NewText.h"

namespace farsail::ui {
namespace {

using engine::Behaviour;
using engine::ComponentTypes;
using engine::SceneObject;
using engine::TemplateFields;
namespace kit = engine::ui;

// Stands last in each chain that uses it, so a failure earlier in that chain leaves the enabled
// state alone.
bool Enabled(const TemplateFields& f, Behaviour& b) {
    bool enabled = b.Enabled();
    if (!f.Bool("enabled", enabled)) {
        return false;
    }
    b.SetEnabled(enabled);
    return true;
}

bool GraphicFields(const TemplateFields& f, kit::Graphic& g) {
    engine::Color color = g.GetColor();
    // `raycastTarget` is written during the read and may stay changed if a later read fails; the
    // colour is set only when all three pass.
    if (!f.ColorOf("color", color) || !f.Bool("raycastTarget", g.raycastTarget) || !Enabled(f, g)) {
        return false;
    }
    g.SetColor(color);
    return true;
}

bool ImageFields(const TemplateFields& f, kit::Image& image) {
    bool preserve = image.PreserveAspect();
    float fill = image.FillAmount();
    // GraphicFields applies its values at once, so a bad `fillAmount` returns false with the
    // colour and enabled state already set, but with aspect and fill untouched.
    if (!GraphicFields(f, image) || !f.Bool("preserveAspect", preserve) || !f.Float("fillAmount", fill)) {
        return false;
    }
    image.SetPreserveAspect(preserve);
    image.SetFillAmount(fill);
    return true;
}

bool TextFields(const TemplateFields& f, kit::Text& text) {
    std::string content = text.GetText();
    int size = text.FontSize();
    bool rich = text.SupportRichText();
    if (!GraphicFields(f, text) || !f.String("text", content) || !f.Int("fontSize", size) ||
        !f.Bool("richText", rich)) {
        return false;
    }
    text.SetText(content);
    text.SetFontSize(size);
    text.SetSupportRichText(rich);
    return true;
}

// Serves the horizontal and the vertical group through their common base. The fields are written
// directly, so after a failure those read before it keep their new values.
bool LineLayoutFields(const TemplateFields& f, kit::HorizontalOrVerticalLayoutGroup& g) {
    return f.Float("spacing", g.spacing) && f.Bool("childForceExpandWidth", g.childForceExpandWidth) &&
           f.Bool("childForceExpandHeight", g.childForceExpandHeight) &&
           f.Bool("childControlWidth", g.childControlWidth) &&
           f.Bool("childControlHeight", g.childControlHeight) && Enabled(f, g);
}

bool FitMode(const TemplateFields& f, const char* name, kit::ContentSizeFitter::FitMode& out) {
    // The position of a name is cast to the enum, so this list must keep the enum's order:
    // "MinSize" is found at 1 and becomes the mode with value 1. Names must match exactly.
    static const char* const kModes[] = {"Unconstrained", "MinSize", "PreferredSize"};
    // A missing field passes and leaves `out` as the caller set it, while an unknown name fails.
    if (!f.Has(name)) {
        return true;
    }
    std::string text;
    if (!f.String(name, text)) {
        return false;
    }
    for (size_t i = 0; i < std::size(kModes); ++i) {
        if (text == kModes[i]) {
            out = static_cast<kit::ContentSizeFitter::FitMode>(i);
            return true;
        }
    }
    return false;
}

bool ShadowFields(const TemplateFields& f, kit::Shadow& s) {
    return f.ColorOf("effectColor", s.effectColor) && f.Vector2("effectDistance", s.effectDistance) &&
           f.Bool("useGraphicAlpha", s.useGraphicAlpha) && Enabled(f, s);
}

template <class T, class Fill>
void Add(const char* type, Fill fill) {
    // `fill` is copied into the factory, which is used after Add has returned. The component is
    // attached before the reading, so fields left out keep its defaults.
    ComponentTypes::Register(type, [fill](SceneObject& target, const TemplateFields& fields) {
        return fill(*target.AddComponent<T>(), fields);
    });
}

void RegisterAll() {
    Add<kit::Canvas>("Canvas", [](kit::Canvas& c, const TemplateFields& f) {
        bool overrideSorting = c.OverrideSorting();
        int order = c.SortingOrder();
        std::string layer = c.SortingLayerName();
        // The sorting values are set only after the whole chain has passed, but `planeDistance`
        // may already be changed when Enabled fails.
        if (!f.Bool("overrideSorting", overrideSorting) || !f.Int("sortingOrder", order) ||
            !f.String("sortingLayerName", layer) || !f.Float("planeDistance", c.planeDistance) ||
            !Enabled(f, c)) {
            return false;
        }
        c.SetOverrideSorting(overrideSorting);
        c.SetSortingOrder(order);
        c.SetSortingLayerName(layer);
        return true;
    });
    Add<kit::CanvasGroup>("CanvasGroup", [](kit::CanvasGroup& g, const TemplateFields& f) {
        return f.Float("alpha", g.alpha) && f.Bool("interactable", g.interactable) &&
               f.Bool("blocksRaycasts", g.blocksRaycasts) &&
               f.Bool("ignoreParentGroups", g.ignoreParentGroups) && Enabled(f, g);
    });
    Add<kit::GraphicRaycaster>("GraphicRaycaster", [](kit::GraphicRaycaster& r, const TemplateFields& f) {
        return f.Bool("ignoreReversedGraphics", r.ignoreReversedGraphics) && Enabled(f, r);
    });
    Add<kit::Image>("Image", [](kit::Image& i, const TemplateFields& f) { return ImageFields(f, i); });
    // The separate name matters: UIClickEffect looks for a NewImage and does not find a plain
    // Image.
    Add<NewImage>("NewImage", [](NewImage& i, const TemplateFields& f) { return ImageFields(f, i); });
    Add<kit::RawImage>("RawImage",
                       [](kit::RawImage& i, const TemplateFields& f) { return GraphicFields(f, i); });
    Add<kit::Text>("Text", [](kit::Text& t, const TemplateFields& f) { return TextFields(f, t); });
    Add<NewText>("NewText", [](NewText& t, const TemplateFields& f) {
        if (!TextFields(f, t) || !f.Bool("isGrey", t.isGrey)) {
            return false;
        }
        // Must follow TextFields, which applies the stored colour. UIClickEffect puts `oldColor`
        // back on release.
        t.oldColor = t.GetColor();
        return true;
    });
    Add<kit::HorizontalLayoutGroup>(
        "HorizontalLayoutGroup",
        [](kit::HorizontalLayoutGroup& g, const TemplateFields& f) { return LineLayoutFields(f, g); });
    Add<kit::VerticalLayoutGroup>(
        "VerticalLayoutGroup",
        [](kit::VerticalLayoutGroup& g, const TemplateFields& f) { return LineLayoutFields(f, g); });
    // Spacing is a pair here and a single number in LineLayoutFields, so the grid reads its own
    // fields.
    Add<kit::GridLayoutGroup>("GridLayoutGroup", [](kit::GridLayoutGroup& g, const TemplateFields& f) {
        return f.Vector2("cellSize", g.cellSize) && f.Vector2("spacing", g.spacing) &&
               f.Int("constraintCount", g.constraintCount) && Enabled(f, g);
    });
    Add<kit::ContentSizeFitter>("ContentSizeFitter", [](kit::ContentSizeFitter& c, const TemplateFields& f) {
        // Both start from the current modes, so a template may give one axis and leave out the
        // other. A wrong name on either changes neither.
        kit::ContentSizeFitter::FitMode h = c.HorizontalFit(), v = c.VerticalFit();
        if (!FitMode(f, "horizontalFit", h) || !FitMode(f, "verticalFit", v) || !Enabled(f, c)) {
            return false;
        }
        c.SetHorizontalFit(h);
        c.SetVerticalFit(v);
        return true;
    });
    Add<kit::Shadow>("Shadow", [](kit::Shadow& s, const TemplateFields& f) { return ShadowFields(f, s); });
    Add<kit::Outline>("Outline", [](kit::Outline& s, const TemplateFields& f) { return ShadowFields(f, s); });
    Add<Msg>("Msg", [](Msg& m, const TemplateFields& f) { return Enabled(f, m); });
    Add<UIDepth>("UIDepth", [](UIDepth& d, const TemplateFields& f) {
        return f.Int("order", d.order) && f.Bool("isUI", d.isUI) && f.Bool("isUpData", d.isUpData) &&
               f.Bool("isEnableSet", d.isEnableSet) && Enabled(f, d);
    });
    // The image and text lists are not among the stored fields; with `isChangeByColor` set,
    // UIClickEffect::OnCreate finds a target through `needChangeChildPath` while both are empty.
    Add<UIClickEffect>("UIClickEffect", [](UIClickEffect& c, const TemplateFields& f) {
        return f.Int("musicIndex", c.musicIndex) && f.Bool("isLockByEventListen", c.isLockByEventListen) &&
               f.Bool("isChangeByColor", c.isChangeByColor) &&
               f.String("needChangeChildPath", c.needChangeChildPath) && f.Bool("ClickZoom", c.ClickZoom) &&
               Enabled(f, c);
    });
    Add<UIClickSound>("UIClickSound", [](UIClickSound& s, const TemplateFields& f) { return Enabled(f, s); });
    Add<UIScale>("UIScale", [](UIScale& s, const TemplateFields& f) {
        return f.Float("timer", s.timer) && f.Bool("isstart", s.isstart) && Enabled(f, s);
    });
    Add<HorseLampCity>("HorseLampCity",
                       [](HorseLampCity& h, const TemplateFields& f) { return Enabled(f, h); });
    Add<LoopScroll>("LoopScroll", [](LoopScroll& l, const TemplateFields& f) {
        int dir = static_cast<int>(l.beginDir);
        // The range is checked before the cast, so -1 or 8 never becomes a BeginDir, and before
        // Enabled, so a rejected value leaves the enabled state alone.
        if (!f.Int("beginDir", dir) || dir < 0 || dir > 7 || !Enabled(f, l)) {
            return false;
        }
        l.beginDir = static_cast<BeginDir>(dir);
        return true;
    });
    Add<MenuGrid>("MenuGrid", [](MenuGrid& m, const TemplateFields& f) { return Enabled(f, m); });
    Add<DragSkel>("DragSkel", [](DragSkel& d, const TemplateFields& f) {
        return f.Bool("isUseUI", d.isUseUI) && Enabled(f, d);
    });
    Add<Gradient>("Gradient", [](Gradient& g, const TemplateFields& f) {
        engine::Color one = g.OneColor.ToColor(), two = g.TwoColor.ToColor();
        int whole = static_cast<int>(g.m_Whole), type = static_cast<int>(g.m_GradientType);
        // Both numbers count from 1: an `m_GradientType` of 6 passes, 0 or 7 fails. A failure
        // leaves colours and enums untouched, but `m_Everyword` may already be new.
        if (!f.ColorOf("OneColor", one) || !f.ColorOf("TwoColor", two) || !f.Int("m_Whole", whole) ||
            !f.Int("m_GradientType", type) || !f.Bool("m_Everyword", g.m_Everyword) || whole < 1 ||
            whole > 2 || type < 1 || type > 6 || !Enabled(f, g)) {
            return false;
        }
        g.OneColor = engine::Color32::From(one);
        g.TwoColor = engine::Color32::From(two);
        g.m_Whole = static_cast<Gradient::Whole>(whole);
        g.m_GradientType = static_cast<Gradient::GradientType>(type);
        return true;
    });
}

}  // namespace

void RegisterUIComponentTypes() {
    // Callers on other threads wait until the first registration is finished. If RegisterAll
    // threw, the flag would stay unset and the next call would try again.
    static std::once_flag once;
    std::call_once(once, RegisterAll);
}

}  // namespace farsail::ui
