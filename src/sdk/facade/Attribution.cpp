/*
 * Applies the configured frame rate to the engine on creation.
 */
#include "sdk/facade/Attribution.h"

#include "boot/Config.h"
#include "platform/engine/Engine.h"

void AttributionObjectMono::OnCreate() {
    farsail::engine::Engine::Get().SetTargetFrameRate(Config::Frame());
}
