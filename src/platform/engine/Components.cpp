// Template factories of the engine's own component types.
#include "platform/engine/Template.h"

namespace farsail::engine {

void RegisterEngineComponentTypes() {}

}  // namespace farsail::engine
