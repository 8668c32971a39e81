#pragma once
// HorseLampCity: the marquee of the announcement bar. Init puts the announcement into the
// bar's text and starts it scrolling at the end of the frame; `callback` runs once the
// text has scrolled through (the scroll itself is the marquee's own drawing). Until the
// scrolling is built, the marquee keeps the text and height it was started with and
// whether it is scrolling. Main thread only.
#include <functional>
#include <string>

#include "platform/engine/Object.h"

class HorseLampCity : public farsail::engine::Copyable<HorseLampCity, farsail::engine::Behaviour> {
public:
    // Runs when the text has scrolled through.
    std::function<void()> callback;

    // Shows `str` in the marquee's text (the first text component at or below the
    // marquee) and starts scrolling at the end of the frame.
    void Init(const std::string& str, float hight);

    const std::string& str() const { return m_str; }
    float hight() const { return m_hight; }
    bool isScrolling() const { return m_scrolling; }

private:
    std::string m_str;
    float m_hight = 0;
    bool m_scrolling = false;
};
