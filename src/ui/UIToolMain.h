#pragma once
// UIToolMain: item presentation, the names and descriptions of item ids.
//
// So far only the last row of the category table is here: every id reads its
// name and description from the `prop` table (an id without a row reads as the
// empty text). The id ranges of heroes, equipment, skins and the other kinds, the
// timed-copy redirection and the category names come with the item presentation.
// Main thread only.
#include <cstdint>
#include <string>

#include "platform/base/Result.h"

class UIToolMain {
public:
    // The sprite path of an attribute type's icon (without mask): "heroAttributesNoMask/"
    // and the hero_value row's PicId; a type without a row fails.
    static farsail::Result<std::string> GetheroAttriNoMaskPath(int32_t addType);
    // Display name of item `iconId`: with time -3 the plain name; otherwise the plain
    // name followed by "(限时)" for -2, "(永久)" for -1, else the duration in days and
    // hours (TextTool::HourTurnToDays), each translated.
    static std::string GetIconName(int32_t iconId, int32_t time);
    // Display description of item `iconId`; with -3 and -3 the plain description.
    static std::string GetIconMsc(int32_t iconId, int32_t realTime, int32_t endTime);
};
