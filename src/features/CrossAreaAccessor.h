#pragma once
// CrossAreaAccessor: which systems join the players of several game servers. The
// server names, per cross-system kind (1 Rank, 2 CrossChat, 4 SceneSync), the
// servers of the area in All.Global.CrossArea. So far only the cross test is here;
// the server id lists come with the features. A process-wide singleton dropped at
// re-login. Main thread only.
#include <cstdint>

#include "boot/Single2.h"
#include "platform/base/Result.h"

class CrossAreaAccessor : public Single2<CrossAreaAccessor> {
public:
    // Kind `typ` is cross-server: its entry exists and its area text is at least as
    // long as the decimal text of the player's own server id (a length test, as the
    // server means it). False without a data tree.
    bool IsCross(std::int32_t typ) const;
    // IsCross(4): the scene synchronisation runs across servers.
    bool SceneSyncIsCross() const { return IsCross(4); }
    // Rankings of `rankId` are cross-server: its rank_type row has IsCross set and
    // cross-server areas are active for rankings. A missing row is an error naming it.
    farsail::Result<bool> RankIsCross(std::int32_t rankId) const;

    // Whether cross-server areas are active for rankings; off until the ranking
    // features turn it on.
    bool rankCrossActive = false;
};
