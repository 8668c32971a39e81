#pragma once
// One text made of several, sized once: Concat(a, ": ", b) for any mix of std::string,
// std::string_view and literals. It replaces chains of `+` on a temporary string, which
// copy as they grow (and which g++ 12 at -O2 misreads as out-of-bounds copies).
#include <cstddef>
#include <string>
#include <string_view>

namespace farsail {

template <typename... Parts>
std::string Concat(const Parts&... parts) {
    const std::string_view views[] = {std::string_view(parts)...};
    std::size_t size = 0;
    for (std::string_view view : views) {
        size += view.size();
    }
    std::string out;
    out.reserve(size);
    for (std::string_view view : views) {
        out.append(view);
    }
    return out;
}

}  // namespace farsail
