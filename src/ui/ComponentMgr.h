#pragma once
// ComponentMgr: gives a text element one of the named text styles of the `color_style`
// table. A style is the set of effects it leaves on the element: a plain colour, or white
// text under a two-colour Gradient; an optional outline (offset (0.5, -0.5) unless the row
// gives one); an optional drop shadow drawn at alpha 0.4. Applying a style first removes
// the gradient, the outline and the first plain drop shadow of an earlier one. The table is
// read afresh on every call; nothing is kept. Main thread only.
//
// FilterData: one group of a filter or sort panel of the bag and equipment windows.
#include <string>
#include <vector>

#include "boot/Single2.h"

namespace farsail::engine {
class Transform;
}

class ComponentMgr : public Single2<ComponentMgr> {
public:
    // Gives `tran` the style named `str`; an unknown name logs str + ":" + the object's name
    // and changes nothing.
    void SetStyle(farsail::engine::Transform* tran, const std::string& str);
};

class FilterData {
public:
    std::string title;                // the group's caption, translated
    std::vector<std::string> filter;  // the option names in display order, translated
};
