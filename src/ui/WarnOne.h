#pragma once
// WarnOne: one queued toast. A text toast carries its text; an item toast the short
// count of the award, the item's icon name and the award itself. Two toasts are equal
// when their kind and texts match and they carry the same award object (not an equal
// one), so two toasts of the same item and count are both queued.
#include <memory>
#include <string>

#include "tables/rows/AwardData.h"

class WarnOne {
public:
    bool isText = true;
    std::string msc;
    std::string iconPath;
    std::shared_ptr<AwardData> award;

    // A text toast.
    explicit WarnOne(std::string text) : isText(true), msc(std::move(text)) {}
    // An item toast: the count in its short form (StringTool::ChangeNum), the icon name.
    WarnOne(std::shared_ptr<AwardData> data, std::string icon);

    bool operator==(const WarnOne& other) const {
        return isText == other.isText && msc == other.msc && iconPath == other.iconPath &&
               award == other.award;
    }
};
