#pragma once
// AutoActiveShow: whether an activity is shown to the player now. Every kind is shown
// strictly inside its window (ShowActivityTime < now < HideActivityTime; type 27 also in
// the hide second itself); the free-buy, online-award, one-day-return, gift and back-gift
// kinds add conditions of their own. The rules read the activity's stored model; a key
// without a model, or whose type field is not a number, is not shown. Stateless; main
// thread only; every call reads the data tree and the server clock at that moment.
#include <cstdint>
#include <string>

#include "boot/Single2.h"

class AutoActiveShow : public Single2<AutoActiveShow> {
public:
    bool IsShow(const std::string& activityId);

    // The type number of a key (field 0); false when that field is not a number.
    static bool TypeOfKey(const std::string& key, int32_t& type);
};
