#pragma once
// The engine's built-in primitives. Only the cube so far: an object "Cube" with a mesh
// filter showing the built-in cube mesh, 24 vertices (four per face) with texture
// coordinates (0,0), (1,0), (0,1), (1,1) per face on these vertex indices:
//   front 0 1 2 3, top 8 9 4 5, back 10 11 6 7, bottom 15 14 12 13, left 19 18 16 17,
//   right 23 22 20 21.
// The mesh is one shared asset per engine; the cube object owns none of it.
#include "platform/engine/Object.h"

namespace farsail::engine {

class Engine;
class Mesh;

enum class PrimitiveType { Cube };

// A new root object of that primitive.
SceneObject* CreatePrimitive(Engine& engine, PrimitiveType type);
// The shared built-in cube mesh (made on first use).
Mesh* BuiltinCubeMesh(Engine& engine);

}  // namespace farsail::engine
