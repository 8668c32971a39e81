#pragma once
// TranTool: static helpers that show, fill and clone interface elements by path.
// Paths are '/'-separated child names below the element ("" is the element itself);
// a missing element or child is ignored.
#include <string_view>
#include <vector>

namespace farsail::engine {
class Transform;
}

class TranTool {
public:
    using Transform = farsail::engine::Transform;

    // Makes the grid hold num active children cloned from its first child (named "0",
    // "1", ...; extra children hidden) and returns them in order. An empty baseUIName
    // keeps the grid's own template.
    static std::vector<Transform*> AddChilds(Transform* grid, int num, std::string_view baseUIName);
    // Shows or hides item, or its child at path.
    static void SetActive(Transform* item, bool isActive, std::string_view path = {});
    // Sets the text of the text component on item or on its child at path.
    static void SetText(Transform* item, std::string_view str, std::string_view path = {});
    // Puts the sprite of imageName onto the image of item's child at path, with the
    // given opacity; isAutoSize gives the image the sprite's own size.
    static void SetImage(Transform* item, std::string_view imageName, std::string_view path, bool isAutoSize,
                         float transparency);
};
