#pragma once
// Immediate-mode drawing as a recorder. The headless engine draws nothing; lines
// drawn between Begin(GL::LINES) and End() (two vertices each, through the current
// matrix) are kept, with the material and pass active at the time, until the next
// frame's render phase starts, so tests can read what a frame drew. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace farsail::engine {

class Material;

// One recorded line, its ends in world space (the matrix at the time applied).
struct GLLine {
    Vec3 from;
    Vec3 to;
    std::string shader;  // of the active material; empty when none was set
    int pass = -1;
};

class GL {
public:
    static constexpr int LINES = 1;

    // Makes the material's pass active for what follows.
    static void SetPass(const Material& material, int pass);
    // The matrix stack: push a copy of the current matrix, multiply the current one by m, pop.
    static void PushMatrix();
    static void MultMatrix(const Mat4& m);
    // An unbalanced pop leaves the identity.
    static void PopMatrix();
    // Starts a primitive; only LINES records anything.
    static void Begin(int mode);
    // The next vertex of the primitive; every second one closes a line.
    static void Vertex(Vec3 v);
    // Ends the primitive; an unpaired last vertex is dropped.
    static void End();

    // Front and back faces swapped for what renders next (mirrored views); off unless set.
    static bool InvertCulling();
    static void SetInvertCulling(bool invert);

    // Lines recorded since the render phase of this frame started.
    static const std::vector<GLLine>& FrameLines();
    // Forgets the recorded lines (the render phase does it at its start).
    static void ClearFrame();
};

}  // namespace farsail::engine
