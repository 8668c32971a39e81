/*
 * Loads the skeleton anchor table from a text asset on first request and leaves parsing and
 * placing to GameTools.
 */
#include "boot/GameRuningData.h"

#include <string>

#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "util/GameTools.h"

void GameRuningData::AddSkelPos() {
    if (skelPos) {
        return;
    }
    // Created before the text is read, so a missing or bad text still counts as loaded and is not
    // read again.
    skelPos = std::make_shared<farsail::OrderedMap<int32_t, SkelHeights>>();
    std::string text = farsail::PlatformService<farsail::AssetSource>::Get()
                           .LoadText("spineposcache")
                           .value_or(std::string());
    farsail::Result<void> read = GameTools::ParseSkelPos(text, *skelPos);
    if (!read) {
        farsail::engine::Log::Error("spineposcache: " + read.error());
    }
}

void GameRuningData::SetSkelPos(int32_t id, farsail::engine::Transform* item) {
    GameTools::PlaceSkelAnchors(skelPos.get(), id, item);
}
