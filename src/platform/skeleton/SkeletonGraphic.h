#pragma once
// A skeleton drawn as an interface graphic (portraits, window characters): the same
// skeleton and animation state as a world skeleton component (Skeleton.h), on a
// rectangle element of a canvas. Headless, its mesh is one quad over the element's
// rectangle in the graphic's colour times the skeleton's, and none without a skeleton.
#include <string>

#include "platform/engine/ui/Graphic.h"
#include "platform/skeleton/Skeleton.h"

namespace farsail::skeleton {

class SkeletonGraphic : public engine::Copyable<SkeletonGraphic, engine::ui::Graphic> {
public:
    SkeletonGraphic() = default;
    // A copy takes the fields; it builds its own skeleton when it is created.
    SkeletonGraphic(const SkeletonGraphic& other);

    engine::Ref<SkeletonDataAsset> skeletonDataAsset;
    std::string initialSkinName = "default";
    // Played on track 0 at initialisation.
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;

    // Builds skeleton and state from the data; without overwrite a valid graphic is left
    // as it is.
    void Initialize(bool overwrite);
    // Drops skeleton and state.
    void Clear();
    bool Valid() const { return m_instance.State() != nullptr; }
    AnimationState* State() const { return m_instance.State(); }
    Skeleton* GetSkeleton() const { return m_instance.GetSkeleton(); }
    const SkeletonDataAsset* Data() const { return m_instance.Data(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

private:
    SkeletonInstance m_instance;
};

}  // namespace farsail::skeleton
