/*
 * Fills an item toast; msc reads data before award takes it, and null data gives an empty text.
 */
#include "ui/WarnOne.h"

#include <utility>

#include "util/StringTool.h"

WarnOne::WarnOne(std::shared_ptr<AwardData> data, std::string icon)
    : isText(false),
      msc(data != nullptr ? StringTool::ChangeNum(data->num) : std::string()),
      iconPath(std::move(icon)),
      award(std::move(data)) {}
