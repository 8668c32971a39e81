#pragma once
// Optional parts of the stored trigger records: a record written by its own packer,
// or nil when absent (a null pointer or an empty optional).
#include <memory>
#include <optional>

#include "platform/base/AssetCodec.h"

namespace farsail::asset {

template <class Holder>
void PackOrNil(Writer& w, const Holder& part) {
    if (part) {
        part->PackAsset(w);
    } else {
        w.Nil();
    }
}

template <class T>
std::shared_ptr<T> UnpackShared(const Node& n) {
    if (n.IsNil()) {
        return nullptr;
    }
    auto part = std::make_shared<T>();
    part->UnpackAsset(n);
    return part;
}

template <class T>
std::optional<T> UnpackOptional(const Node& n) {
    if (n.IsNil()) {
        return std::nullopt;
    }
    std::optional<T> part(std::in_place);
    part->UnpackAsset(n);
    return part;
}

}  // namespace farsail::asset
