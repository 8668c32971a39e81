#pragma once
// CrossAreaAccessor: which systems join the players of several game servers. The
// server names, per cross-system kind (1 Rank, 2 CrossChat, 4 SceneSync), the
// servers of the area in All.Global.CrossArea; the answers feed the push channel's
// channel map, name plates, chat and the other players' markers in the world scene.
// A process-wide singleton dropped at re-login. Main thread only.
//
// Area texts are read every frame by name plates and chat, so each distinct text is
// parsed once and its ids kept until the text changes (a handful of texts at most;
// the store is emptied when it grows past that).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // Rankings of `rankId` are cross-server: its rank_type row has IsCross set and the
    // Rank kind is cross-server (IsCross(1)). A missing row is an error naming it.
    farsail::Result<bool> RankIsCross(std::int32_t rankId) const;

    // The server ids of kind `typ`'s area when it is cross-server, else only the
    // player's own server id.
    std::vector<std::int32_t> CrossIds(tableMenu::cross_system_type typ);
    // CrossIds(Rank) for a cross-server rank list, else only the own server id (also
    // when the rank's row is missing, logged).
    std::vector<std::int32_t> RankCrossIds(tableMenu::rank_type rankId);
    // The first id of CrossIds(typ); the own server id when the area names none.
    std::int32_t CrossFirstServerId(tableMenu::cross_system_type typ);
    // The first id of RankCrossIds(rankId), with the same fallback.
    std::int32_t RankCrossFirstServerId(tableMenu::rank_type rankId);
    // The kind's area text, or the empty text without an entry.
    std::string CrossIdStr(tableMenu::cross_system_type typ) const;

    // The server ids of an area text as written: '|' between groups, a group one id or
    // an inclusive range "first_last" (nothing when last < first). A group that is
    // empty, not numeric or of three fields is left out, and so is a range that would
    // take the text past limits::kMaxAreaServerIds ids; each logs one error line.
    std::vector<std::int32_t> GetServerIdsNoCut(std::string_view text);
    // The same ids, each reduced modulo 10000 (the number players see).
    std::vector<std::int32_t> GetServerIds(std::string_view text);

    // Parses an area text without the store (the ids as written).
    static std::vector<std::int32_t> ParseAreaIds(std::string_view text);

private:
    struct Parsed {
        std::vector<std::int32_t> noCut;
        std::vector<std::int32_t> cut;
    };
    const Parsed& Area(std::string_view text);
    std::int32_t OwnServerId() const;
    // The area text of kind `typ` when it passes the cross test.
    const std::string* CrossText(std::int32_t typ) const;

    std::unordered_map<std::string, Parsed> m_parsed;
};
