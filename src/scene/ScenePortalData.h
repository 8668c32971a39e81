#pragma once
// ScenePortalData: one door on a floor of the current scene: a door to another scene
// with a plate and an icon (kind "scene"), or an indoor entrance the player walks into
// (kind "Indoorscene", recorded in SceneMainData::NoClickPortalPos instead of being
// clicked). The layout holds one record per portal id; the scripts clone a portal view
// into `tran` and call Init with the use receiver and the kind. A click from the
// player's floor plays the use effect and hands the portal's function event to the
// receiver.
//
// The view's children, found by path: "scale", "scale/pic/" whose first child is the
// icon (its first child the use effect, its child "sceneicon" the picture),
// "scale/fontscale/namebg" with the 3D text "name", "scale/click" (click box).
// Records are held by shared pointer. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "scene/SceneLayout.gen.h"

class ScenePortalData : public ScenePortalDataFields, public std::enable_shared_from_this<ScenePortalData> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;

    // The player stands this close to an indoor entrance when the scene shows it: arriving
    // on it does not send the player straight back.
    static constexpr float kBeginInDistance = 6;
    // How long the use effect plays (input locked) before the receiver runs.
    static constexpr float kUseEffectTime = 1.5f;

    ScenePortalData() = default;
    virtual ~ScenePortalData() = default;

    // ---- fields beside the stored ones, in declaration order
    bool needArrow = false;
    Node tran;
    std::function<void(std::int32_t)> OutClick;
    Node scaleTran;
    bool isShowing = false;
    Node skelEffect;
    Node skelPic;
    std::string ProtalName;

    // The target from the tables; a portal without a row keeps the layout's values.
    void SetById(std::int32_t id);
    void Init(std::function<void(std::int32_t)> outClick, const std::string& protalName);
    // Whether the target scene is closed to the player.
    virtual bool GetIsLock() const;
    // Shows an open portal (false) or hides a closed one (true).
    bool SetIsLock();
    // Shows the portal and registers it (an indoor entrance once per id).
    void SetPortalTrue();
    // Uses the portal: the click box's listener, or route finding (btn null).
    void ClickItem(farsail::engine::SceneObject* btn);

private:
    void Show(bool show);
};
