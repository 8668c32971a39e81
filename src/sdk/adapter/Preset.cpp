#include "sdk/adapter/Preset.h"

namespace Tempra::Adapter::Preset {

namespace detail {

void ThrowNullProxy() {
    throw Kestrin::Cross::NullReferenceException("Object reference not set to an instance of an object.");
}

}  // namespace detail

// The engine actions the bridge hands over besides those over reference types.
template class EngineAction<int32_t>;
template class EngineAction<int64_t, int64_t>;
template class EngineAction<std::string, std::string, Kestrin::Cross::JsonObject>;

}  // namespace Tempra::Adapter::Preset
