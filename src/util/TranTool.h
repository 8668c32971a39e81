#pragma once
// TranTool: the transform and tween toolbox. So far only the reader of award
// strings is here (items of '_'-separated decimal fields, joined by '|' or another
// separator) and the display text of award records; the show, fill, grey, clone and
// animation helpers come with the toolbox. All static; main thread only.
//
// Award item fields: 0 id, 1 count (negative: a row of effective_time_type, see
// ToOneAward), 2 odds, 3 auction flag, 4 time flag and random-property id, 5 real
// time, 6 end time, 7 double flag, 8 special flag; later fields are ignored.
// Malformed data (a field that is not a number, fewer than two fields, a time kind
// without its row) is an error naming the text.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/rows/AwardData.h"
#include "util/Result.h"

class TranTool {
public:
    using Awards = std::vector<std::shared_ptr<AwardData>>;

    // The record of the first item of `str` (the text before its first '|'); null for an
    // empty text. With CheckRank, a field 4 naming a rand_prop row whose Modify is not 0
    // turns the award into that row's item with count 1.
    [[nodiscard]] static farsail::Result<std::shared_ptr<AwardData>> ToOneAward(std::string_view str,
                                                                                bool CheckRank = true);
    // The records of every non-empty item of `str` separated by `split`, in text order,
    // with the bonus `perStr` ("id_percent" items joined by '|') applied.
    [[nodiscard]] static farsail::Result<Awards> ToAward(std::string_view str, std::string_view perStr = {},
                                                         char split = '|', bool CheckRank = true);
    // Raises the count of each record whose id has a bonus by its percent (summed per id),
    // truncated toward zero; returns the same records.
    [[nodiscard]] static farsail::Result<Awards> ToAward(Awards awards, std::string_view perStr = {});
    // Per record the plain item name, "*" and the count, joined by ",".
    static std::string ToAwardStrs(const Awards& awards);
};
