// Template factories of the engine's own component types. Each stored component names
// its type and the fields it sets; fields left out keep the component's defaults.
//   AudioSource      loop, volume, pitch, mute, playOnAwake
//   AudioListener    -
//   ParticleSystem   duration, loop, playOnAwake, startLifetime, startSpeed, startSize,
//                    startColor, maxParticles, simulationSpeed, rateOverTime, burstCount,
//                    stopAction ("None", "Disable", "Destroy", "Callback"),
//                    textureSheet {enabled, numTilesX, numTilesY, animation
//                    ("WholeSheet", "SingleRow"), rowIndex, cycleCount, startFrame, fps}
//   MeshRenderer, ParticleSystemRenderer, SpriteRenderer, LineRenderer
//                    sortingOrder, sortingLayerName, materials [in-place materials];
//                    SpriteRenderer also color, flipX, flipY; LineRenderer also
//                    positions, startWidth, endWidth, startColor, endColor, useWorldSpace, loop
//   TextMesh         text, fontSize, characterSize, lineSpacing, color, anchor, alignment
//   MeshFilter       vertices, uv (flat [u, v, ...]), triangles (flat indices)
//   BoxCollider      center, size, isTrigger, enabled
//   BoxCollider2D    offset, size, isTrigger, enabled
//   CircleCollider2D offset, radius, isTrigger, enabled
//   Animator         defaultState, speed, enabled
//   RectTransform    anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition (set last,
//                    against the parent's rectangle)
#include <cstring>
#include <type_traits>

#include "platform/engine/Audio.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/RectTransform.h"

namespace farsail::engine {
namespace {

// Reads a field that names one of a fixed list of words and stores the word's position as the enum
// value, so the enum must count from 0 in the table's order. With {"WholeSheet", "SingleRow"},
// "SingleRow" matches at i = 1 and out gets the value 1. N comes from the array, so the loop bound
// follows the table.
template <class E, size_t N>
bool Choice(const TemplateFields& f, const char* name, const char* const (&names)[N], E& out) {
    std::string text;
    if (!f.Has(name)) {
        // A missing field is a success that leaves out as it was, which keeps the component's
        // default.
        return true;
    }
    if (!f.String(name, text)) {
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    }
    // A word outside the table fails the fill instead of falling back to a default. The match is
    // exact, so "none" does not match "None".
    return false;
}

// Starts from the current state, so a missing field writes the same state back. Callers chain it
// after their other reads, so a bad field before it returns with the enabled state untouched.
bool Enabled(const TemplateFields& f, Behaviour& b) {
    bool enabled = b.Enabled();
    if (!f.Bool("enabled", enabled)) {
        return false;
    }
    b.SetEnabled(enabled);
    return true;
}

bool RendererFields(const TemplateFields& f, Renderer& r) {
    std::vector<Material*> materials;
    // The first bad field stops the chain. Values go straight into r, so those read before the bad
    // one stay changed.
    if (!f.Int("sortingOrder", r.sortingOrder) || !f.String("sortingLayerName", r.sortingLayerName) ||
        !f.Materials("materials", materials) || !Enabled(f, r)) {
        return false;
    }
    // Without the field the local list is empty, and setting it would wipe the materials the
    // renderer already has.
    if (f.Has("materials")) {
        r.SetSharedMaterials(materials);
    }
    return true;
}

// One of a kind per object (rectangle transforms): the existing one is filled.
template <class T>
constexpr bool kSingle = std::is_same_v<T, ui::RectTransform>;

template <class T, class Fill>
void Add(const char* type, Fill fill) {
    // The component is on the object before fill runs, so fill can read its defaults and its
    // owner. A false from fill is passed on, and the component is not taken off again here. fill
    // is captured by value because the stored factory outlives this call.
    ComponentTypes::RegisterDefault(type, [fill](SceneObject& target, const TemplateFields& fields) {
        T* c = kSingle<T> ? target.GetOrAddComponent<T>() : target.AddComponent<T>();
        return fill(*c, fields);
    });
}

}  // namespace

// Creates no component itself: each Add stores a factory under a type name, and the lambda runs
// later, when the factory is called for a target object. A lambda returns false when a field
// cannot be read.
void RegisterEngineComponentTypes() {
    Add<AudioSource>("AudioSource", [](AudioSource& a, const TemplateFields& f) {
        // The locals start from the current values and the setters run after the last read, so a
        // bad field leaves the source untouched and a missing one writes back what was there.
        bool loop = a.Loop(), mute = a.Mute(), awake = a.PlayOnAwake();
        float volume = a.Volume(), pitch = a.Pitch();
        if (!f.Bool("loop", loop) || !f.Bool("mute", mute) || !f.Bool("playOnAwake", awake) ||
            !f.Float("volume", volume) || !f.Float("pitch", pitch)) {
            return false;
        }
        a.SetLoop(loop);
        a.SetMute(mute);
        a.SetPlayOnAwake(awake);
        a.SetVolume(volume);
        a.SetPitch(pitch);
        return true;
    });
    Add<AudioListener>("AudioListener", [](AudioListener&, const TemplateFields&) { return true; });
    Add<ParticleSystem>("ParticleSystem", [](ParticleSystem& p, const TemplateFields& f) {
        static const char* const kStop[] = {"None", "Disable", "Destroy", "Callback"};
        static const char* const kSheet[] = {"WholeSheet", "SingleRow"};
        // These reads write straight into p, unlike the audio source's, so a bad field in the
        // middle leaves the earlier ones changed.
        if (!f.Float("duration", p.duration) || !f.Bool("loop", p.loop) ||
            !f.Bool("playOnAwake", p.playOnAwake) || !f.Float("startLifetime", p.startLifetime) ||
            !f.Float("startSpeed", p.startSpeed) || !f.Float("startSize", p.startSize) ||
            !f.ColorOf("startColor", p.startColor) || !f.Int("maxParticles", p.maxParticles) ||
            !f.Float("simulationSpeed", p.simulationSpeed) || !f.Float("rateOverTime", p.rateOverTime) ||
            !f.Int("burstCount", p.burstCount) || !Choice(f, "stopAction", kStop, p.stopAction)) {
            return false;
        }
        // The sheet is optional: without it the module keeps its defaults, but a value that is not
        // an object, such as a number, fails the fill.
        if (const rapidjson::Value* sheet = f.Raw("textureSheet")) {
            if (!sheet->IsObject()) {
                return false;
            }
            // A second reader over the nested object gives it the same field checks. Owner() can
            // be dereferenced because Add has already put p on its object.
            TemplateFields s(*sheet, *p.Owner());
            TextureSheetModule& m = p.textureSheet;
            if (!s.Bool("enabled", m.enabled) || !s.Int("numTilesX", m.numTilesX) ||
                !s.Int("numTilesY", m.numTilesY) || !Choice(s, "animation", kSheet, m.animation) ||
                !s.Int("rowIndex", m.rowIndex) || !s.Int("cycleCount", m.cycleCount) ||
                !s.Float("startFrame", m.startFrame) || !s.Float("fps", m.fps)) {
                return false;
            }
        }
        return true;
    });
    Add<MeshRenderer>("MeshRenderer",
                      [](MeshRenderer& r, const TemplateFields& f) { return RendererFields(f, r); });
    Add<ParticleSystemRenderer>(
        "ParticleSystemRenderer",
        [](ParticleSystemRenderer& r, const TemplateFields& f) { return RendererFields(f, r); });
    Add<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& r, const TemplateFields& f) {
        return RendererFields(f, r) && f.ColorOf("color", r.color) && f.Bool("flipX", r.flipX) &&
               f.Bool("flipY", r.flipY);
    });
    Add<LineRenderer>("LineRenderer", [](LineRenderer& r, const TemplateFields& f) {
        std::vector<Vec3> points;
        if (!RendererFields(f, r) || !f.Vectors3("positions", points) ||
            !f.Float("startWidth", r.startWidth) || !f.Float("endWidth", r.endWidth) ||
            !f.ColorOf("startColor", r.startColor) || !f.ColorOf("endColor", r.endColor) ||
            !f.Bool("useWorldSpace", r.useWorldSpace) || !f.Bool("loop", r.loop)) {
            return false;
        }
        // points starts empty and is handed over on every successful fill, so a template without
        // "positions" gives a line with no points.
        r.SetPositions(std::move(points));
        return true;
    });
    Add<TextMesh>("TextMesh", [](TextMesh& t, const TemplateFields& f) {
        // Listed row by row, so the index is row * 3 + column: "MiddleRight" is 1 * 3 + 2 = 5.
        // Reordering the words changes which anchor a stored name gives.
        static const char* const kAnchor[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                              "MiddleLeft", "MiddleCenter", "MiddleRight",
                                              "LowerLeft",  "LowerCenter",  "LowerRight"};
        static const char* const kAlign[] = {"Left", "Center", "Right"};
        return f.String("text", t.text) && f.Int("fontSize", t.fontSize) &&
               f.Float("characterSize", t.characterSize) && f.Float("lineSpacing", t.lineSpacing) &&
               f.ColorOf("color", t.color) && Choice(f, "anchor", kAnchor, t.anchor) &&
               Choice(f, "alignment", kAlign, t.alignment);
    });
    Add<MeshFilter>("MeshFilter", [](MeshFilter& m, const TemplateFields& f) {
        std::vector<Vec3> vertices;
        std::vector<float> uv;
        std::vector<float> triangles;
        // uv is a flat list of pairs, so an odd count is refused before the mesh is touched.
        if (!f.Vectors3("vertices", vertices) || !f.Floats("uv", uv) || !f.Floats("triangles", triangles) ||
            uv.size() % 2 != 0) {
            return false;
        }
        Mesh* mesh = m.GetMesh();
        mesh->vertices = std::move(vertices);
        // Takes two numbers at a time: [0, 0, 1, 0] gives (0, 0) at i = 0 and (1, 0) at i = 2.
        for (size_t i = 0; i + 1 < uv.size(); i += 2) {
            mesh->uv.emplace_back(uv[i], uv[i + 1]);
        }
        for (float t : triangles) {
            mesh->triangles.push_back(static_cast<int>(t));
        }
        // The check comes after all three lists are in, because an earlier one would see a
        // half-filled mesh.
        return mesh->Valid();
    });
    Add<BoxCollider>("BoxCollider", [](BoxCollider& c, const TemplateFields& f) {
        return f.Vector3("center", c.center) && f.Vector3("size", c.size) &&
               f.Bool("isTrigger", c.isTrigger) && Enabled(f, c);
    });
    Add<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, const TemplateFields& f) {
        return f.Vector2("offset", c.offset) && f.Vector2("size", c.size) &&
               f.Bool("isTrigger", c.isTrigger) && Enabled(f, c);
    });
    Add<CircleCollider2D>("CircleCollider2D", [](CircleCollider2D& c, const TemplateFields& f) {
        return f.Vector2("offset", c.offset) && f.Float("radius", c.radius) &&
               f.Bool("isTrigger", c.isTrigger) && Enabled(f, c);
    });
    Add<ui::RectTransform>("RectTransform", [](ui::RectTransform& r, const TemplateFields& f) {
        // Read into copies first, so a bad field leaves the rectangle as it was.
        Vec2 anchorMin = r.AnchorMin(), anchorMax = r.AnchorMax(), pivot = r.Pivot(), size = r.SizeDelta();
        Vec2 at = r.AnchoredPosition();
        if (!f.Vector2("anchorMin", anchorMin) || !f.Vector2("anchorMax", anchorMax) ||
            !f.Vector2("pivot", pivot) || !f.Vector2("sizeDelta", size) ||
            !f.Vector2("anchoredPosition", at)) {
            return false;
        }
        r.SetAnchors(anchorMin, anchorMax);
        r.SetPivot(pivot);
        r.SetSizeDelta(size);
        // at was read before the anchors, pivot and size changed, so it is written only when the
        // template gives it. Otherwise this would put back a position that belongs to the old
        // rectangle.
        if (f.Has("anchoredPosition")) {
            r.SetAnchoredPosition(at);
        }
        return true;
    });
    Add<Animator>("Animator", [](Animator& a, const TemplateFields& f) {
        return f.String("defaultState", a.defaultState) && f.Float("speed", a.speed) && Enabled(f, a);
    });
}

}  // namespace farsail::engine
