#pragma once
// A multicast callback list of the interface kit (value changed, end edit, ...).
// Invoking runs the listeners present when the call starts, in the order they were
// added; listeners may add or remove listeners and may re-raise the same event.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace farsail::engine::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = m_nextId++;
        m_listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = m_listeners;
        for (const Entry& entry : snapshot) {
            if (*entry.fn) {
                (*entry.fn)(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 1;
};

}  // namespace farsail::engine::ui
