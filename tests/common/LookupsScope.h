#pragma once
// For the life of the object: empty game look-up tables (util/GameLookups.h) that a
// test fills with the rows and values it needs; emptied again afterwards.
#include <map>
#include <string>

#include "util/GameLookups.h"

namespace farsail::testing {

class LookupsScope {
public:
    LookupsScope() { lookups::ResetAll(); }
    ~LookupsScope() { lookups::ResetAll(); }
    LookupsScope(const LookupsScope&) = delete;
    LookupsScope& operator=(const LookupsScope&) = delete;

    lookups::Tables& tables = lookups::TablesOf();
    lookups::Tree& tree = lookups::TreeOf();
    lookups::Presentation& presentation = lookups::PresentationOf();
    lookups::Tasks& tasks = lookups::TasksOf();
    lookups::World& world = lookups::WorldOf();

    // basecolor rows 1..10 with the codes "c1".."c10".
    void FillBaseColors() {
        tables.BaseColorName = [](int32_t id) -> std::optional<std::string> {
            if (id < 1 || id > 10) {
                return std::nullopt;
            }
            return "c" + std::to_string(id);
        };
    }

    // Toasts shown, in order.
    std::vector<std::string>& CaptureToasts() {
        presentation.ShowToast = [this](const std::string& text) { toasts.push_back(text); };
        return toasts;
    }
    std::vector<std::string> toasts;
};

// A row function over a fixed map.
template <typename Value>
auto RowsOf(std::map<int32_t, Value> rows) {
    return [rows = std::move(rows)](int32_t id) -> std::optional<Value> {
        auto it = rows.find(id);
        if (it == rows.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

}  // namespace farsail::testing
