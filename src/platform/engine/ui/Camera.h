#pragma once
#include <cstdint>
// Cameras of the headless engine and the screen <-> world mappings the interface
// kit needs. Screen points are pixels from the lower-left corner of the screen
// (AppFacts screenWidth x screenHeight); a camera draws into its viewport rectangle
// (normalised 0..1) of it. A camera looks along its transform's forward (+z);
// orthographic cameras show 2 * orthographicSize world units of height.
// A missing camera (null) means screen space: world x, y are screen pixels.
#include <optional>
#include <vector>

#include "platform/engine/Object.h"

namespace farsail::engine::ui {

class RectTransform;

// A half-line in world space.
struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// What a view looks through: its placement is its object's, its projection the fields below.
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

    // Viewport in normalised screen units; setting it is recorded for tests.
    Rect ViewportRect() const { return m_viewport; }
    void SetViewportRect(Rect r) { m_viewport = r; }
    // Viewport in pixels and its width / height.
    Rect PixelRect() const;
    float Aspect() const;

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
