// Post-render notices of the cameras and the immediate-mode line recorder.
#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "platform/engine/GL.h"
#include "platform/engine/Material.h"
#include "platform/engine/ui/Camera.h"

namespace farsail::engine::ui {
namespace {

using testing::EngineFixture;

// Records which cameras it was told about and draws one line each time.
class Drawer : public Copyable<Drawer, PostRenderBehaviour> {
public:
    // Grows over the frames until a test clears it, unlike the recorded lines, which last one
    // frame.
    std::vector<std::string> told;
    void OnRenderObject(const Camera& camera) override {
        told.push_back(camera.Name());
        GL::Begin(GL::LINES);
        GL::Vertex({0, 0, 0});
        GL::Vertex({1, 0, 0});
        // The two vertices above form one line, so the number of lines in a frame equals the
        // number of notices delivered.
        GL::End();
    }
};

class PostRenderTest : public EngineFixture {};

// The notices arrive camera by camera, in the order the cameras were made here.
TEST_F(PostRenderTest, EveryEnabledCameraTellsActiveBehavioursOncePerFrame) {
    Make("first")->AddComponent<Camera>();
    SceneObject* second = Make("second");
    second->AddComponent<Camera>();
    Drawer* drawer = Make("drawer")->AddComponent<Drawer>();
    Drawer* off = Make("off")->AddComponent<Drawer>();
    off->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(drawer->told, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(off->told.empty());
    EXPECT_EQ(GL::FrameLines().size(), 2u) << "the lines of this frame";

    // Deactivating the object silences its camera just as disabling a behaviour does, so one
    // notice and one line remain.
    second->SetActive(false);
    drawer->told.clear();
    RunFrames(1);
    EXPECT_EQ(drawer->told, (std::vector<std::string>{"first"}));
    EXPECT_EQ(GL::FrameLines().size(), 1u) << "last frame's lines are forgotten";
}

// No frame is run here, so the lines of the separate Begin and End blocks collect in the same
// list.
TEST_F(PostRenderTest, LinesGoThroughTheMatrixStackAndKeepTheirPass) {
    Material line("Lines/Colored");
    GL::SetPass(line, 0);
    GL::PushMatrix();
    // Scale applies before translation: (1, 1, 0) becomes (2, 2, 0) and then (12, 2, 0).
    GL::MultMatrix(Mat4::TRS({10, 0, 0}, Quat::Identity(), {2, 2, 2}));
    GL::Begin(GL::LINES);
    GL::Vertex({1, 1, 0});
    GL::Vertex({2, 1, 0});
    // Vertices are taken in pairs, so this third one has no partner and the block yields a single
    // line.
    GL::Vertex({5, 5, 5});  // unpaired: dropped at End
    GL::End();
    GL::PopMatrix();
    GL::Begin(GL::LINES);
    GL::Vertex({1, 1, 0});
    GL::Vertex({2, 1, 0});
    GL::End();
    const auto& lines = GL::FrameLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, (Vec3{12, 2, 0}));
    EXPECT_EQ(lines[0].to, (Vec3{14, 2, 0}));
    EXPECT_EQ(lines[0].shader, "Lines/Colored");
    EXPECT_EQ(lines[0].pass, 0);
    EXPECT_EQ(lines[1].from, (Vec3{1, 1, 0})) << "popped back to the identity";
    // A pop without a matching push must leave the matrix usable, so the next vertices come
    // through unchanged.
    GL::PopMatrix();  // unbalanced: stays the identity
    GL::Begin(GL::LINES);
    GL::Vertex({3, 0, 0});
    GL::Vertex({4, 0, 0});
    GL::End();
    EXPECT_EQ(GL::FrameLines().back().from, (Vec3{3, 0, 0}));
}

}  // namespace
}  // namespace farsail::engine::ui
