#pragma once
// Render features of the headless engine as records: nothing is drawn and no pixel is
// produced. What the scene effects ask of the renderer is kept where tests read it.
//
//   shaders          a registry by name; each shader has a "supported" flag (tests clear it
//                    to play a device without support)
//   render textures  a size, a name and a created flag; placeholders of the image pass
//   projectors       the projector component (its fields only)
//   sky boxes        the sky box component of a camera
//   copies           every copy of one texture into another (Graphics::Blit), plain or
//                    through a material, with the material's properties at that moment
//   camera renders   every explicit Camera::Render: pose, culling mask, target texture,
//                    matrices, inverted culling and the per-pixel light count at that moment
//
// The render phase (hooked on first use of a hook below), once per frame:
//   1. the copies, camera renders and texture draws of the last frame are forgotten;
//   2. for each enabled camera on an active object, in camera order: the will-render
//      hook of every visible renderer's object whose layer the camera draws, then the
//      image-pass hook of the effects on the camera's object (component order), with
//      the placeholder source and destination textures of the camera's pixel size;
//   3. the immediate-mode interface pass: OnGUI of every active, enabled hook.
// An explicit Camera::Render records itself and runs the will-render hooks the same way.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Material.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

namespace farsail::engine {

namespace ui {
class Camera;
}

// A shader known by name (see the top of this file).
class Shader : public EngineObject {
public:
    explicit Shader(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }
    // False plays a device that cannot run the shader.
    bool isSupported = true;

    // The registered shader of that name, or null.
    static Shader* Find(std::string_view name);
    // Registers a shader under the name; an already registered one is returned as it is.
    static Shader* Register(std::string name);

private:
    std::string m_name;
};

// A texture a camera draws into. Created on Create() (or the first render into it) and
// released on Release(); destroying it takes it out like any engine object.
class RenderTexture : public Texture2D {
public:
    RenderTexture(int width, int height, int depthBits = 0)
        : Texture2D(width, height, TextureFormat::RGBA32), m_depthBits(depthBits) {}
    int DepthBits() const { return m_depthBits; }
    bool IsCreated() const { return m_created; }
    void Create() { m_created = true; }
    void Release() { m_created = false; }

private:
    int m_depthBits;
    bool m_created = false;
};

// Casts its material onto what lies in its frustum; headless it only keeps its fields.
class Projector : public Copyable<Projector> {
public:
    float nearClipPlane = 0.1f;
    float farClipPlane = 100;
    float fieldOfView = 60;
    float aspectRatio = 1;
    bool orthographic = false;
    float orthographicSize = 10;
    Ref<Material> material;
    // Bit n: layer n is not projected onto.
    uint32_t ignoreLayers = 0;
};

// The sky a camera clears to when its clear flags ask for the sky box.
class Skybox : public Copyable<Skybox> {
public:
    Ref<Material> material;
};

// One copy of a texture into another; properties is null for a plain copy.
struct BlitRecord {
    Ref<Texture2D> source;
    Ref<Texture2D> destination;
    std::string materialName;
    std::string shader;
    std::shared_ptr<const Material> properties;
};

// One explicit camera render, as the camera stood when it was asked.
struct CameraRenderRecord {
    Ref<ui::Camera> camera;
    Vec3 position;
    Quat rotation;
    uint32_t cullingMask = 0;
    Ref<RenderTexture> targetTexture;
    Mat4 worldToCamera;
    Mat4 projection;
    bool invertCulling = false;
    int pixelLightCount = 0;
};

class Graphics {
public:
    // Copies source into destination unchanged.
    static void Blit(Texture2D* source, Texture2D* destination);
    // Draws source into destination through the material.
    static void Blit(Texture2D* source, Texture2D* destination, const Material& material);
};

// Settings of the renderer's quality level.
class QualitySettings {
public:
    // Lights drawn per pixel; 4 unless set.
    static int PixelLightCount();
    static void SetPixelLightCount(int count);
};

// What the renderer was asked since the current (or last) render phase started.
class RenderRecords {
public:
    static const std::vector<BlitRecord>& Blits();
    static const std::vector<CameraRenderRecord>& CameraRenders();
    // Forgets them all (the render phase does it at its start).
    static void Clear();
};

// Told after its object's camera has rendered, with the picture and where it goes.
class ImageEffectBehaviour : public Behaviour {
public:
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;

protected:
    // Derived classes that override it call this first.
    void OnCreate() override;
};

// Told before its object's renderer is drawn by a camera.
class WillRenderBehaviour : public Behaviour {
public:
    virtual void OnWillRenderObject(ui::Camera& camera) = 0;

protected:
    // Derived classes that override it call this first.
    void OnCreate() override;
};

// Declares immediate-mode interface drawing each frame.
class GuiBehaviour : public Behaviour {
public:
    virtual void OnGUI() = 0;

protected:
    // Derived classes that override it call this first.
    void OnCreate() override;
};

namespace detail {
// Camera::Render: records the render, then runs the will-render hooks it reaches.
void RenderCamera(ui::Camera& camera);
}  // namespace detail

}  // namespace farsail::engine
