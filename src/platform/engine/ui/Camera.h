#pragma once
// Cameras of the headless engine and the screen <-> world mappings the interface
// kit needs. Screen points are pixels from the lower-left corner of the screen
// (AppFacts screenWidth x screenHeight); a camera draws into its viewport rectangle
// (normalised 0..1) of it. A camera looks along its transform's forward (+z);
// orthographic cameras show 2 * orthographicSize world units of height.
// A missing camera (null) means screen space: world x, y are screen pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace farsail::engine {
class RenderTexture;
class Shader;
}  // namespace farsail::engine

namespace farsail::engine::ui {

class RectTransform;

// A half-line in world space.
struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// Extra textures a camera renders for its effects; flags that combine.
enum class DepthTextureMode : uint32_t { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr DepthTextureMode operator&(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr DepthTextureMode operator~(DepthTextureMode a) {
    return static_cast<DepthTextureMode>(~static_cast<uint32_t>(a) & 7u);
}

// What a view looks through: its placement is its object's, its projection the fields below.
// Nothing renders headless: the render settings below are kept, and Render() is recorded
// (Rendering.h).
class Camera : public Copyable<Camera> {
public:
    // The enabled, active camera marked main (first added wins), or null.
    static Camera* Main();
    // Every enabled camera on an active object, in the order they were added.
    static std::vector<Camera*> AllCameras();

    // Its object's name.
    const std::string& Name() const;
    // Marked as a main camera (see Main).
    bool IsMain() const { return m_main; }
    void SetMain(bool main) { m_main = main; }

    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    // What the camera clears before drawing, and the layers it draws (bit n: layer n).
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
    ClearFlags clearFlags = ClearFlags::Skybox;
    std::uint32_t cullingMask = 0xffffffffu;
    // Colour the camera clears to before drawing.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

    // Extra textures rendered for effects (the depth texture among them).
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    // Where it renders; none is the screen.
    Ref<RenderTexture> targetTexture;

    // Renders every object with `shader` in place of its own; `tag` picks the objects
    // (empty: all). Null resets.
    void SetReplacementShader(Shader* shader, std::string tag);
    void ResetReplacementShader();
    Shader* ReplacementShader() const;
    const std::string& ReplacementTag() const { return m_replacementTag; }

    // World space to camera space: its pose inverted, z flipped (camera space looks
    // along -z), unless a matrix was set.
    Mat4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Mat4& m) {
        m_worldToCamera = m;
        m_customWorldToCamera = true;
    }
    void ResetWorldToCameraMatrix() { m_customWorldToCamera = false; }
    // Camera space to clip space (clip z from -1 at the near plane to 1 at the far one)
    // from the projection fields and the aspect, unless a matrix was set.
    Mat4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Mat4& m) {
        m_projection = m;
        m_customProjection = true;
    }
    void ResetProjectionMatrix() { m_customProjection = false; }
    // Renders once now, into targetTexture (recorded, Rendering.h); a disabled camera
    // renders too.
    void Render();

    // Viewport in normalised screen units; setting it is recorded for tests.
    Rect ViewportRect() const { return m_viewport; }
    void SetViewportRect(Rect r) { m_viewport = r; }
    // Viewport in pixels and its width / height.
    Rect PixelRect() const;
    // Width / height: the one set, else the viewport's.
    float Aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect.reset(); }

    // Pixels of the screen (bottom-left origin); z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The same in viewport units (0..1 across the viewport).
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // z of the screen point is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The ray from the camera through the screen point.
    Ray ScreenPointToRay(Vec2 screen) const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    bool m_main = false;
    Rect m_viewport{0, 0, 1, 1};
    std::optional<float> m_aspect;
    Ref<Shader> m_replacementShader;
    std::string m_replacementTag;
    Mat4 m_worldToCamera;
    Mat4 m_projection;
    bool m_customWorldToCamera = false;
    bool m_customProjection = false;
};

// A behaviour told after each camera has rendered: in the render phase, after the
// graphic rebuilds, once per enabled camera on an active object (in camera order),
// while the behaviour is active and enabled. Immediate-mode drawing (GL.h) goes here.
class PostRenderBehaviour : public Copyable<PostRenderBehaviour> {
public:
    PostRenderBehaviour() = default;
    PostRenderBehaviour(const PostRenderBehaviour& other) : Copyable<PostRenderBehaviour>(other) {}
    virtual void OnRenderObject(const Camera& camera) {}

protected:
    // Derived classes that override it call this first.
    void OnCreate() override;
};

// The render phase's post-render step: forgets last frame's recorded lines, then tells
// every post-render behaviour once per camera.
void RunPostRender();

// Screen and rectangle mappings; `camera` null means screen space.
namespace rect_util {

// The world point on the screen; with no camera, its x and y.
Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);
// Where the ray through the screen point meets the rectangle's plane, in world space.
std::optional<Vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                       const Camera* camera);
// The same point in the rectangle's own space (x, y).
std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                       const Camera* camera);
// Whether the screen point falls inside the rectangle, edges included.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera);

}  // namespace rect_util
}  // namespace farsail::engine::ui
