/*
 * Checks how JSON templates are read, turned into live hierarchies and refused when malformed.
 * Text goes through Template::FromJson, or through a packed bundle, and Instantiate then builds
 * the objects and their components. A fault in the template's structure fails the whole read,
 * while a component that cannot be built is left out with a warning. The last test calls the field
 * readers directly on a parsed document.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/TempDir.h"
#include "platform/base/Json.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/BundlePacker.h"
#include "platform/engine/Material.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"

namespace farsail::engine {
namespace {

using testing::EngineFixture;

// Counts its creation and reads a sibling path set in the template.
class Probe : public Copyable<Probe> {
public:
    // Filled from the template by the registered reader, before the creation hook runs.
    SceneObject* target = nullptr;
    int created = 0;
    size_t componentsSeenAtCreate = 0;

protected:
    void OnCreate() override {
        ++created;
        // Counts the components on the root at creation time, which shows whether the later ones
        // in the list were already attached.
        componentsSeenAtCreate = Owner()->GetTransform().Root()->Owner().Components().size();
    }
};

class TemplateTest : public EngineFixture {
protected:
    // Runs once for the suite, as the component types are registered through a static call and not
    // per engine.
    static void SetUpTestSuite() {
        ComponentTypes::Register("Probe", [](SceneObject& o, const TemplateFields& f) {
            auto* p = o.AddComponent<Probe>();
            // The result says whether the field could be read. When it is false, as for a path
            // that matches no object, the component is left out.
            return f.Object("target", p->target);
        });
    }
    // Reports a parse failure as a test failure and returns null. The template name "T" shows up
    // again in the warnings checked below.
    Template* Parse(const std::string& json) {
        Result<Template*> t = Template::FromJson("T", json);
        EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error());
        return t.ok() ? *t : nullptr;
    }
};

TEST_F(TemplateTest, FixtureTemplateFromItsBundleKeepsNamesHierarchyAndFields) {
    testing::TempDir out;
    // The bundle is packed from the source folder during the test, so packing and loading are
    // checked together.
    auto packed = PackFolder({std::string(FARSAIL_TEST_DATA_DIR) + "/bundles/source", out.path().string()});
    ASSERT_TRUE(packed.ok()) << packed.error();
    AssetBundle* bundle = AssetBundle::LoadFromFile((out / "res/prefab/uiprefab/uilogin").string());
    ASSERT_NE(bundle, nullptr);
    auto templates = bundle->LoadAllAssets<Template>();
    ASSERT_EQ(templates.size(), 1u);
    SceneObject* parent = Make("P");
    SceneObject* ui = templates[0]->Instantiate(&parent->GetTransform());

    EXPECT_EQ(ui->Name(), "UILogin(Clone)");
    EXPECT_EQ(ui->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(ui->Layer(), 5);
    EXPECT_EQ(ui->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(ui->GetTransform().LocalScale(), Vec3(2, 2, 2));
    ASSERT_EQ(ui->GetTransform().ChildCount(), 2);
    EXPECT_EQ(ui->GetTransform().Child(0)->Owner().Name(), "bg");
    EXPECT_NEAR(ui->GetTransform().Child(0)->LocalEulerAngles().y, 90, 1e-3);
    // Goes through "middle", which is inactive: path lookup does not skip inactive objects.
    Transform* msc = ui->GetTransform().Find("middle/msc");
    ASSERT_NE(msc, nullptr);
    EXPECT_EQ(msc->LocalPosition(), Vec3(0, -5, 0));
    EXPECT_FALSE(ui->GetTransform().Find("middle")->Owner().ActiveSelf());

    auto* audio = ui->GetComponent<AudioSource>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->Loop());
    EXPECT_FLOAT_EQ(audio->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->Pitch(), 1.5f);
    EXPECT_FALSE(audio->PlayOnAwake());

    // Unloading the bundle with its assets leaves the instance alone.
    bundle->Unload(true);
    EXPECT_TRUE(ui->Alive());
}

TEST_F(TemplateTest, ComponentsAreCreatedOnceTheWholeHierarchyExists) {
    // The target "a/b" lies in children that come after the component in the text, so it resolves
    // only if all objects are made before the fields are read.
    Template* t =
        Parse(R"({"name": "Hero", "components": [{"type": "Probe", "target": "a/b"}, {"type": "BoxCollider"}],
                           "children": [{"name": "a", "children": [{"name": "b"}]}]})");
    SceneObject* hero = t->Instantiate();
    auto* probe = hero->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->created, 1);
    // The probe is listed first and yet sees 2 components, itself and the collider, because
    // creation hooks wait until everything is attached.
    EXPECT_EQ(probe->componentsSeenAtCreate, 2u);
    EXPECT_EQ(probe->target, &hero->GetTransform().Find("a/b")->Owner());
    EXPECT_TRUE(hero->ActiveInHierarchy());
    // An instance made without a parent is added at the end of the roots.
    EXPECT_EQ(engine.Roots().back(), hero);

    // A clone of the instance carries the copyable components.
    SceneObject* copy = engine.Clone(*hero);
    EXPECT_EQ(copy->Name(), "Hero(Clone)(Clone)");
    EXPECT_NE(copy->GetComponent<BoxCollider>(), nullptr);
}

TEST_F(TemplateTest, StoredEngineComponentsKeepTheirFields) {
    Template* t = Parse(R"({"name": "Fx", "components": [
        {"type": "ParticleSystem", "duration": 2, "loop": false, "maxParticles": 7, "stopAction": "Destroy",
         "textureSheet": {"enabled": true, "numTilesX": 4, "numTilesY": 2, "animation": "SingleRow", "rowIndex": 1}},
        {"type": "ParticleSystemRenderer", "sortingOrder": 101, "sortingLayerName": "Tip1",
         "materials": [{"name": "glow", "shader": "Particles/Additive", "renderQueue": 3100, "colors": {"_TintColor": [1, 0, 0, 1]}}]},
        {"type": "LineRenderer", "positions": [[0, 0, 0], [1, 2, 3]], "startWidth": 0.5},
        {"type": "MeshFilter", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "uv": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2]},
        {"type": "BoxCollider2D", "size": [2, 3], "isTrigger": true},
        {"type": "Animator", "enabled": false, "defaultState": "open"}]})");
    // Two instances are made so that the sharing of materials between them can be compared below.
    SceneObject* a = t->Instantiate();
    SceneObject* b = t->Instantiate();
    auto* ps = a->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->maxParticles, 7);
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Destroy);
    EXPECT_TRUE(ps->textureSheet.enabled);
    EXPECT_EQ(ps->textureSheet.numTilesX, 4);
    EXPECT_EQ(ps->textureSheet.animation, TextureSheetAnimation::SingleRow);
    auto* r = a->GetComponent<ParticleSystemRenderer>();
    EXPECT_EQ(r->sortingOrder, 101);
    EXPECT_EQ(r->sortingLayerName, "Tip1");
    ASSERT_NE(r->SharedMaterial(), nullptr);
    EXPECT_EQ(r->SharedMaterial()->Name(), "glow");
    EXPECT_EQ(r->SharedMaterial()->RenderQueue(), 3100);
    // Instances of one template share its materials.
    EXPECT_EQ(r->SharedMaterial(), b->GetComponent<ParticleSystemRenderer>()->SharedMaterial());
    // Index 1 is the second point of the list.
    EXPECT_EQ(a->GetComponent<LineRenderer>()->GetPosition(1), Vec3(1, 2, 3));
    // Three indices, which make a single triangle.
    EXPECT_EQ(a->GetComponent<MeshFilter>()->SharedMesh()->triangles.size(), 3u);
    EXPECT_EQ(a->GetComponent<BoxCollider2D>()->size, Vec2(2, 3));
    EXPECT_FALSE(a->GetComponent<Animator>()->Enabled());
}

TEST_F(TemplateTest, BadComponentsAreLeftOutWithAWarning) {
    // Each of the first three components fails differently: an unknown type, a field of the wrong
    // kind and a path with no object behind it. The collider comes last to show that a failure
    // does not stop the ones after it.
    Template* t = Parse(R"({"name": "W", "children": [{"name": "c", "components": [
        {"type": "NoSuchThing"}, {"type": "AudioSource", "volume": "loud"}, {"type": "Probe", "target": "nowhere"},
        {"type": "BoxCollider"}]}]})");
    SceneObject* w = t->Instantiate();
    SceneObject& c = w->GetTransform().Find("c")->Owner();
    // A component whose fields fail must not stay behind half filled, so only the collider is
    // counted.
    EXPECT_EQ(c.Components().size(), 1u);
    EXPECT_NE(c.GetComponent<BoxCollider>(), nullptr);
    // The warning names the template, the object and the type, which is enough to find the faulty
    // entry.
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "template T: object \"c\": unknown component type \"NoSuchThing\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"volume\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"nowhere\""));
}

TEST_F(TemplateTest, MalformedTemplatesAreRejected) {
    // Each text breaks one rule: the root is not an object, the name is not a string, children is
    // not a list, a component has no type, a position has two numbers, and active is not a
    // boolean. The last one sits in a child, so nested objects are checked too.
    const char* cases[] = {
        "[]",
        R"({"name": 3})",
        R"({"name": "x", "children": {}})",
        R"({"name": "x", "components": [{"volume": 1}]})",
        R"({"name": "x", "position": [1, 2]})",
        R"({"name": "x", "children": [{"name": "y", "active": "no"}]})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        Result<Template*> t = Template::FromJson("bad", json);
        ASSERT_FALSE(t.ok());
        EXPECT_FALSE(t.error().empty());
    }
    std::string deep = R"({"name": "x")";
    // Nests one level more than allowed below the root. The text is otherwise well formed, so the
    // depth is the only reason to refuse it.
    for (int i = 0; i < limits::kMaxTemplateDepth + 1; ++i) {
        deep += R"(, "children": [{"name": "x")";
    }
    for (int i = 0; i < limits::kMaxTemplateDepth + 1; ++i) {
        deep += "}]";
    }
    deep += "}";
    Result<Template*> tooDeep = Template::FromJson("deep", deep);
    ASSERT_FALSE(tooDeep.ok());
    EXPECT_NE(tooDeep.error().find("deeper"), std::string::npos);
}

// A million nested lists (2 MB, well inside the bundle caps) is refused with an error
// naming the nesting, not read until the stack runs out; the deepest template the
// caps allow still reads.
TEST_F(TemplateTest, HostileNestingIsRefusedAndTheDeepestAllowedTemplateReads) {
    const std::string million(1'000'000, '[');
    const std::string closing(1'000'000, ']');
    // The nesting is tried as the whole document, inside a component field, and as a children list
    // that is never closed. The last must fail on its depth before the missing brackets are
    // noticed.
    const std::vector<std::string> hostile = {
        million + closing,
        R"({"name": "x", "components": [{"type": "AudioSource", "volume": )" + million + closing + "}]}",
        R"({"name": "x", "children": )" + million,
    };
    for (const std::string& text : hostile) {
        // The texts run to about two million characters, so only the start goes into failure
        // messages.
        SCOPED_TRACE(text.substr(0, 40));
        Result<Template*> t = Template::FromJson("hostile", text);
        ASSERT_FALSE(t.ok());
        EXPECT_NE(t.error().find("nesting deeper than"), std::string::npos) << t.error();
    }
    std::string deepest = R"({"name": "x")";
    // Exactly the allowed number of levels below the root, one fewer than the text refused for
    // depth in the test above.
    for (int i = 0; i < limits::kMaxTemplateDepth; ++i) {
        deepest += R"(, "children": [{"name": "x")";
    }
    for (int i = 0; i < limits::kMaxTemplateDepth; ++i) {
        deepest += "}]";
    }
    deepest += "}";
    Result<Template*> read = Template::FromJson("deepest", deepest);
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error());
}

TEST_F(TemplateTest, StoredFormOfALiveHierarchyInstantiatesTheSame) {
    SceneObject* root = Make("Ship");
    SceneObject* mast = Make("mast", root);
    mast->GetTransform().SetLocalPosition({0, 4, 0});
    mast->GetTransform().SetLocalEulerAngles({0, 0, 30});
    mast->SetActive(false);
    // Sits under an inactive parent, so the stored form has to include inactive branches for this
    // layer to come back.
    Make("flag", mast)->SetLayer(3);
    // Goes from live objects to JSON text, through the normal reader and back to live objects, so
    // the writer and the reader have to agree.
    Template* t = Parse(TemplateJsonOf(*root));
    SceneObject* copy = t->Instantiate();
    Transform* m = copy->GetTransform().Find("mast");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->LocalPosition(), Vec3(0, 4, 0));
    EXPECT_NEAR(m->LocalEulerAngles().z, 30, 1e-3);
    EXPECT_FALSE(m->Owner().ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Find("mast/flag")->Owner().Layer(), 3);
}

// The stored-form float readers (a field, a list of floats, a vector, a material's floats)
// narrow as every float reader does: a number rounding to the largest float is that float,
// one rounding past it is refused, never cast to an infinity.
TEST_F(TemplateTest, FloatFieldsNarrowAsEveryFloatReaderAndRefuseNumbersPastTheRange) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // Marks the refused cases in the table. None of the accepted numbers equals it, and -1.25 is
    // exact as a float, so comparing with == is reliable.
    constexpr float kRefused = -1.25f;
    // The limit is halfway between the largest float, about 3.40282347e38, and 2 to the power 128,
    // about 3.40282367e38. So 3.4028235e38 rounds down and is accepted, while 3.4028236e38 lies
    // past the halfway point of about 3.40282357e38 and is refused. A number too small for a
    // float, such as 1e-50, is accepted as zero.
    const struct {
        const char* number;
        float value;  // kRefused: every reader refuses it
    } cases[] = {
        {"1.5", 1.5f},       {"3.40282347E+38", kMax},   {"-3.4028235e38", -kMax},
        {"1e-50", 0.0f},     {"3.4028236e38", kRefused}, {"-1e39", kRefused},
        {"1e300", kRefused},
    };
    SceneObject* root = Make("root");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::string n = c.number;
        rapidjson::Document doc;
        // The same digits are put in four places, one per reader. Parsing has to succeed even for
        // the refused numbers, as they fit a double, so the refusal comes from the readers and not
        // from the parser.
        ASSERT_TRUE(ParseJsonBounded("{\"f\":" + n + ",\"l\":[0," + n + "],\"v\":[" + n +
                                         ",0,0],\"m\":[{\"floats\":{\"k\":" + n + "}}]}",
                                     doc)
                        .ok());
        TemplateFields fields(doc, *root);
        float f = 0;
        std::vector<float> list;
        Vec3 v;
        std::vector<Material*> materials;
        // All four readers are called before anything is checked, so one refusing does not keep
        // the others from being tried.
        const bool readF = fields.Float("f", f);
        const bool readL = fields.Floats("l", list);
        const bool readV = fields.Vector3("v", v);
        const bool readM = fields.Materials("m", materials);
        if (c.value == kRefused) {
            EXPECT_FALSE(readF);
            EXPECT_FALSE(readL);
            EXPECT_FALSE(readV);
            EXPECT_FALSE(readM);
            continue;
        }
        ASSERT_TRUE(readF && readL && readV && readM) << fields.Error();
        EXPECT_EQ(f, c.value);
        ASSERT_EQ(list.size(), 2u);
        // The first entry is a plain 0, so this shows that later entries of a list are narrowed
        // too.
        EXPECT_EQ(list[1], c.value);
        EXPECT_EQ(v.x, c.value);
        ASSERT_EQ(materials.size(), 1u);
        EXPECT_EQ(materials[0]->GetFloat("k"), c.value);
    }
}

}  // namespace
}  // namespace farsail::engine
