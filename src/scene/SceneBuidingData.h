#pragma once
// SceneBuidingData: one building of the current scene, the run-time form of a stored
// building of the layout. The scripts make its view (children "scale", "scale/pic",
// "scale/click", "scale/fontscale", "scale/fontscale/namebg", "scale/fontscale/namebg/name"),
// store it in `tran`, copy the stored fields and call Init with the click receiver. Init
// names and places the view, fills the name plate and picture from the `building` table
// and wires the click; route finding and the main story manager use ClickItem and
// SetFindPosTrue. A building without a table row gets funEvent -1 and stays clickable
// (only funEvent 0 disables the click). Main thread only.
#include <cstdint>
#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "scene/SceneLayout.gen.h"

class SceneBuidingData : public SceneBuidingDataFields {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;

    SceneBuidingData() = default;

    // Held for the scripts.
    Node sliderOne;
    farsail::engine::RoutineHandle cutTimeCo;
    Node tran;
    // (building id, function event).
    std::function<void(std::int32_t, std::int32_t)> OutClick;
    Node scaleTran;

    void Init(std::function<void(std::int32_t, std::int32_t)> outClick);
    void SetById(std::int32_t id);
    void SetName(const std::string& strName);
    // Turns the building into the marker of a searched spot; posId is not used. With both
    // outpos.x and outrota.x 0 the spot is drawn from the engine's random source.
    void SetFindPosTrue(std::int32_t posId, farsail::engine::Vec3 outpos, farsail::engine::Vec3 outrota);
    void ClickItem(farsail::engine::SceneObject* btn);
    void SetClick() {}
    // (x of pos, x of rota).
    farsail::engine::Vec2 currentPos() const { return {pos->x, rota->x}; }

private:
    void Place();
};
