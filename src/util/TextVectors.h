#pragma once
// The 2D and 3D vectors the text parsers produce (32-bit float coordinates).
namespace farsail {

struct TextVector2 {
    float x = 0;
    float y = 0;
    bool operator==(const TextVector2&) const = default;
};

struct TextVector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const TextVector3&) const = default;
};

}  // namespace farsail
