/*
 * Registers, under each behaviour's type name, a factory that adds the component to a scene object
 * and applies the template's "enabled" field.
 */
#include "resources/ResourceComponentTypes.h"

#include <mutex>

#include "platform/engine/Template.h"
#include "resources/MusicMgr.h"
#include "resources/SkelTool.h"

namespace farsail::resources {
namespace {

using engine::ComponentTypes;
using engine::SceneObject;
using engine::TemplateFields;

template <class T>
void Add(const char* type) {
    ComponentTypes::Register(type, [](SceneObject& target, const TemplateFields& fields) {
        T* behaviour = target.AddComponent<T>();
        bool enabled = behaviour->Enabled();
        // Starts from the component's own state. A field that fails to read makes the factory
        // report failure, with the component already added to the target.
        if (!fields.Bool("enabled", enabled)) {
            return false;
        }
        behaviour->SetEnabled(enabled);
        return true;
    });
}

}  // namespace

void RegisterResourceComponentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        Add<FirstBgmPlay>("FirstBgmPlay");
        Add<SetStopBgm>("SetStopBgm");
        Add<SkelBoneAddMesh>("SkelBoneAddMesh");
    });
}

}  // namespace farsail::resources
