#pragma once
// BaseEquitAttirbuteData: the display record of one attribute line of an equipment,
// inscription, pet or star bonus, as the attribute rules of features/heroes fill it.
#include <cstdint>
#include <string>

class BaseEquitAttirbuteData {
public:
    BaseEquitAttirbuteData() = default;

    std::string str;      // display name
    float num = 0;        // value
    std::string modify;   // unit after the number: "%" or empty
    int32_t addType = 0;  // hero_value id
};
