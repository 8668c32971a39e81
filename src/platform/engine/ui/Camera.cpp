/*
 * Keeps the list of cameras, maps points between world, viewport and screen, and drives the
 * post-render callbacks. Cameras and post-render behaviours enter lists in the shared UI state
 * when created, and the list order decides which main camera wins and who is called first. The
 * screen mappings build on each other: viewport units, then pixels through PixelRect, then rays,
 * which rect_util intersects with a rectangle's plane. They use the transform and the projection
 * fields directly, so matrices set by hand affect only the matrix getters.
 */
#include "platform/engine/ui/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GL.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

namespace farsail::engine::ui {

namespace {
std::vector<Ref<Camera>>& Registry() {
    return Ui().cameras;
}
}  // namespace

void Camera::OnCreate() {
    Registry().emplace_back(this);
}

void Camera::OnDestroyed() {
    // Removes this camera and also entries whose object is already gone. The others keep their
    // order, which Main depends on.
    std::erase_if(Registry(), [this](const Ref<Camera>& r) { return r.Get() == nullptr || r.Get() == this; });
}

// Builds a fresh list on each call, so callers can loop over it while cameras are added or
// removed. Its raw pointers are not cleared when a camera is destroyed.
std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (const Ref<Camera>& ref : Registry()) {
        if (Camera* c = ref.Get(); c != nullptr && !c->Dying() && c->IsActiveAndEnabled()) {
            out.push_back(c);
        }
    }
    return out;
}

Camera* Camera::Main() {
    for (Camera* c : AllCameras()) {
        if (c->m_main) {
            return c;
        }
    }
    return nullptr;
}

// Only adds the entry; RunPostRender drops it once the reference no longer resolves.
void PostRenderBehaviour::OnCreate() {
    Ui().postRender.emplace_back(this);
}

void RunPostRender() {
    // Comes before the early return so that old lines are forgotten even when no behaviour is left
    // to draw new ones.
    GL::ClearFrame();
    UiState& ui = Ui();
    std::erase_if(ui.postRender, [](const Ref<PostRenderBehaviour>& r) { return r.Get() == nullptr; });
    if (ui.postRender.empty()) {
        return;
    }
    // Works on a copy because a callback may create another behaviour, which appends to
    // ui.postRender and could invalidate the iteration. The newcomer is first called on the next
    // run.
    const std::vector<Ref<PostRenderBehaviour>> listeners = ui.postRender;
    for (Camera* camera : Camera::AllCameras()) {
        Ref<Camera> cam(camera);
        for (const Ref<PostRenderBehaviour>& ref : listeners) {
            PostRenderBehaviour* b = ref.Get();
            // Checked before each call, since an earlier callback may have disabled or destroyed
            // this behaviour or destroyed the camera.
            if (b != nullptr && !b->Dying() && b->IsActiveAndEnabled() && cam.Get() != nullptr) {
                b->OnRenderObject(*camera);
            }
        }
    }
}

const std::string& Camera::Name() const {
    return Owner()->Name();
}

// Scales the normalised viewport by the screen: {0.5, 0, 0.5, 1} on 800x600 gives {400, 0, 400,
// 600}.
Rect Camera::PixelRect() const {
    const AppFacts& app = Engine::Get().App();
    float w = static_cast<float>(app.screenWidth), h = static_cast<float>(app.screenHeight);
    return {m_viewport.x * w, m_viewport.y * h, m_viewport.width * w, m_viewport.height * h};
}

float Camera::Aspect() const {
    if (m_aspect) {
        return *m_aspect;
    }
    Rect p = PixelRect();
    // A viewport without height counts as square, which avoids a division by zero.
    return p.height != 0 ? p.width / p.height : 1.0f;
}

void Camera::SetReplacementShader(Shader* shader, std::string tag) {
    m_replacementShader = shader;
    // A tag is stored only along with a shader, so passing null clears both.
    m_replacementTag = shader != nullptr ? std::move(tag) : std::string();
}

void Camera::ResetReplacementShader() {
    m_replacementShader = nullptr;
    m_replacementTag.clear();
}

Shader* Camera::ReplacementShader() const {
    return m_replacementShader.Get();
}

Mat4 Camera::WorldToCameraMatrix() const {
    if (m_customWorldToCamera) {
        return m_worldToCamera;
    }
    const Transform& t = GetTransform();
    // Built with unit scale, so scaling the camera's object does not distort the view.
    Mat4 view = Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
    for (int c = 0; c < 4; ++c) {
        // Indices are column, then row, so this negates the z row: a point 5 units in front of the
        // camera gets z = -5.
        view.m[c][2] = -view.m[c][2];
    }
    return view;
}

Mat4 Camera::ProjectionMatrix() const {
    if (m_customProjection) {
        return m_projection;
    }
    Mat4 p;
    const float n = nearClipPlane, f = farClipPlane, aspect = Aspect();
    // Equal clip planes would divide by zero; a depth of 1 keeps the entries finite.
    const float depth = f - n != 0 ? f - n : 1;
    if (orthographic) {
        const float h = orthographicSize != 0 ? orthographicSize : 1;
        p.m[0][0] = 1 / (h * aspect);
        p.m[1][1] = 1 / h;
        // With this row, near 0.3 and far 1000 map z = -0.3 to (0.6 - 1000.3) / 999.7 = -1.
        p.m[2][2] = -2 / depth;
        p.m[3][2] = -(f + n) / depth;
        return p;
    }
    const float cot = 1 / std::tan(fieldOfView * 0.5f * kDeg2Rad);
    p.m[0][0] = cot / aspect;
    p.m[1][1] = cot;
    p.m[2][2] = -(f + n) / depth;
    p.m[3][2] = -2 * f * n / depth;
    // Puts -z into clip w, so the later division by w shrinks things with distance.
    p.m[2][3] = -1;
    p.m[3][3] = 0;
    return p;
}

void Camera::Render() {
    detail::RenderCamera(*this);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    Vec3 p = Quat::Inverse(t.Rotation()) * (world - t.Position());
    // Half the visible height at the point's depth: constant for orthographic cameras, growing
    // with z for perspective ones. With size 5 and aspect 2 the half width is 10, so p.x = 5 gives
    // 0.5 + 5 / 20 = 0.75.
    float halfH = orthographic ? orthographicSize : p.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float halfW = halfH * Aspect();
    // A perspective point level with the camera has no extent to divide by; it is reported at the
    // viewport's centre.
    if (halfH == 0.0f || halfW == 0.0f) {
        return {0.5f, 0.5f, p.z};
    }
    return {0.5f + p.x / (2 * halfW), 0.5f + p.y / (2 * halfH), p.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    Rect p = PixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

// Reverses WorldToScreenPoint: pixels to viewport units, then to camera-local offsets at depth
// screen.z, then through the camera's pose. A viewport without width or height uses its centre.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Rect p = PixelRect();
    float vx = p.width != 0 ? (screen.x - p.x) / p.width : 0.5f;
    float vy = p.height != 0 ? (screen.y - p.y) / p.height : 0.5f;
    float halfH = orthographic ? orthographicSize : screen.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float halfW = halfH * Aspect();
    Vec3 local{(vx - 0.5f) * 2 * halfW, (vy - 0.5f) * 2 * halfH, screen.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Transform& t = GetTransform();
    if (orthographic) {
        // Orthographic rays are parallel: the origin moves with the screen point and the direction
        // stays the camera's forward.
        return {ScreenToWorldPoint({screen.x, screen.y, 0}), t.Forward()};
    }
    // Taken at depth 1 because at depth 0 each perspective screen point falls on the camera itself
    // and leaves no direction.
    Vec3 far = ScreenToWorldPoint({screen.x, screen.y, 1});
    return {t.Position(), (far - t.Position()).Normalized()};
}

// ---------------------------------------------------------------- rect_util

namespace rect_util {

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world) {
    if (camera == nullptr) {
        return {world.x, world.y};
    }
    Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

std::optional<Vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                       const Camera* camera) {
    // Without a camera the ray starts at z = -100 and runs along +z, so it reaches a plane facing
    // it at z = 0 after a distance of 100, with x and y still the screen pixels.
    Ray ray =
        camera != nullptr ? camera->ScreenPointToRay(screen) : Ray{{screen.x, screen.y, -100}, {0, 0, 1}};
    const Transform& t = rect.GetTransform();
    Vec3 normal = t.Rotation() * Vec3{0, 0, -1};
    float facing = Vec3::Dot(ray.direction, normal);
    // The ray runs almost parallel to the plane, so the division below would blow up; this counts
    // as no hit.
    if (std::fabs(facing) < 1e-6f) {
        return std::nullopt;
    }
    float distance = Vec3::Dot(t.Position() - ray.origin, normal) / facing;
    // With a camera, planes behind the ray's origin are rejected. In screen space a negative
    // distance is accepted, so rectangles at z below -100 can still be hit.
    if (camera != nullptr && distance < 0) {
        return std::nullopt;
    }
    return ray.origin + ray.direction * distance;
}

std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                       const Camera* camera) {
    std::optional<Vec3> world = ScreenPointToWorldPointInRectangle(rect, screen, camera);
    if (!world) {
        return std::nullopt;
    }
    // The inverse transform undoes the rectangle's position, rotation and scale, so the result can
    // be compared directly with GetRect.
    Vec3 local = rect.GetTransform().InverseTransformPoint(*world);
    return Vec2{local.x, local.y};
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera) {
    std::optional<Vec2> p = ScreenPointToLocalPointInRectangle(rect, screen, camera);
    if (!p) {
        return false;
    }
    Rect r = rect.GetRect();
    // Both ends are inclusive: for a rectangle {-50, -20, 100, 40} the corner (50, 20) is inside,
    // and neighbours that share an edge both contain a point on it.
    return p->x >= r.x && p->x <= r.x + r.width && p->y >= r.y && p->y <= r.y + r.height;
}

}  // namespace rect_util
}  // namespace farsail::engine::ui
