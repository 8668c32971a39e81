#pragma once
// UIToolMain: static item-presentation helpers of the windows.
#include <cstdint>
#include <string>

#include "platform/base/Result.h"

class UIToolMain {
public:
    // The sprite path of an attribute type's icon (without mask): "heroAttributesNoMask/"
    // and the hero_value row's PicId; a type without a row fails.
    static farsail::Result<std::string> GetheroAttriNoMaskPath(int32_t addType);
};
