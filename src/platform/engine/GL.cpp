/*
 * Records line drawing into one state held per engine, so a new engine starts with no lines. Begin
 * selects the primitive, Vertex transforms and pairs points, and each finished pair is stored with
 * the shader and pass set last.
 */
#include "platform/engine/GL.h"

#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"

namespace farsail::engine {

namespace {
struct GLState {
    std::vector<Mat4> stack;
    Mat4 current;
    int mode = 0;
    // First end of an unfinished line, already in world space: a matrix change before the second
    // vertex moves only the second end.
    std::optional<Vec3> pending;
    std::string shader;
    int pass = -1;
    std::vector<GLLine> lines;
    bool invertCulling = false;
};

GLState& State() {
    return Engine::Get().Extension<GLState>();
}
}  // namespace

void GL::SetPass(const Material& material, int pass) {
    GLState& s = State();
    s.shader = material.Shader();
    s.pass = pass;
}

void GL::PushMatrix() {
    GLState& s = State();
    s.stack.push_back(s.current);
}

void GL::MultMatrix(const Mat4& m) {
    GLState& s = State();
    s.current = s.current * m;
}

void GL::PopMatrix() {
    GLState& s = State();
    if (s.stack.empty()) {
        s.current = Mat4::Identity();
        return;
    }
    s.current = s.stack.back();
    s.stack.pop_back();
}

void GL::Begin(int mode) {
    GLState& s = State();
    s.mode = mode;
    s.pending.reset();
}

void GL::Vertex(Vec3 v) {
    GLState& s = State();
    if (s.mode != LINES) {
        return;
    }
    const Vec3 world = s.current.MultiplyPoint(v);
    if (!s.pending) {
        s.pending = world;
        return;
    }
    s.lines.push_back({*s.pending, world, s.shader, s.pass});
    // Each pair stands alone rather than forming a strip: vertices a, b, c, d give a-b and c-d.
    s.pending.reset();
}

void GL::End() {
    GLState& s = State();
    s.mode = 0;
    s.pending.reset();
}

bool GL::InvertCulling() {
    return State().invertCulling;
}

void GL::SetInvertCulling(bool invert) {
    State().invertCulling = invert;
}

const std::vector<GLLine>& GL::FrameLines() {
    return State().lines;
}

void GL::ClearFrame() {
    // Only the lines go; matrix, stack, shader, pass and culling carry over to the next frame.
    State().lines.clear();
}

}  // namespace farsail::engine
