#include "sdk/facade/Attribution.h"

#include "boot/Config.h"

void AttributionObjectMono::OnCreate() {
    farsail::engine::Engine::Get().SetTargetFrameRate(Config::Frame());
}
