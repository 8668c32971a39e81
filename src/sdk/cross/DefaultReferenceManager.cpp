#include "sdk/cross/DefaultReferenceManager.h"

namespace Kestrin::Cross::Impl {

int64_t DefaultReferenceManager::Ref(const TypeDesc& type, Box object) {
    std::lock_guard lock(m_lock);
    int64_t id = _currentRef++;
    _reg[id] = Api::TypedObject{&type, std::move(object)};
    return id;
}

void DefaultReferenceManager::UnRef(int64_t id) {
    Api::TypedObject dropped;  // released outside the lock
    std::lock_guard lock(m_lock);
    auto it = _reg.find(id);
    if (it != _reg.end()) {
        dropped = std::move(it->second);
        _reg.erase(it);
    }
}

Api::TypedObject DefaultReferenceManager::Get(int64_t id) const {
    std::lock_guard lock(m_lock);
    auto it = _reg.find(id);
    if (it == _reg.end()) {
        throw CrossException("objRef: " + std::to_string(id) + " not found!");
    }
    return it->second;
}

void DefaultReferenceManager::PutPresetObject(Api::TypedObject object) {
    std::lock_guard lock(m_lock);
    _reg[Api::GlobalDefine::REF_PRESET] = std::move(object);
}

size_t DefaultReferenceManager::LiveCount() const {
    std::lock_guard lock(m_lock);
    return _reg.size();
}

std::function<void()> DefaultReferenceManager::OnProvide(Api::ICrossContext& context) {
    context.SetReferenceManager(shared_from_this());
    return [] {};
}

}  // namespace Kestrin::Cross::Impl
