#pragma once
// CrossAreaAccessor: which systems join the players of several game servers. The
// server names, per cross-system kind (1 Rank, 2 CrossChat, 4 SceneSync), the
// servers of the area in All.Global.CrossArea. So far the cross test and the first
// server ids that the push channel's channel map names; the other id lists come with
// the features. A process-wide singleton dropped at re-login. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/Result.h"
#include "tables/rows/TableMenu.gen.h"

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

    // The first server id of kind `typ`'s area when it is cross-server, else (and for
    // an area text that names no id) the player's own server id.
    std::int32_t CrossFirstServerId(tableMenu::cross_system_type typ) const;
    // The same for a rank list: the Rank area when RankIsCross holds (a missing row
    // does not), else the own server id.
    std::int32_t RankCrossFirstServerId(tableMenu::rank_type rankId) const;
    // The server ids of an area text as written: '|' between groups, a group one id or
    // an inclusive range "first_last" (nothing when last < first). A group that is not
    // one or two integers is skipped.
    static std::vector<std::int32_t> GetServerIdsNoCut(std::string_view text);
    // The same ids, each reduced modulo 10000.
    static std::vector<std::int32_t> GetServerIds(std::string_view text);

private:
    std::int32_t OwnServerId() const;
};
