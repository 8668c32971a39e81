/*
 * Builds the action that starts a chain; it keeps the source alive and looks up the awaiter when
 * run, so Await must come first.
 */
#include "sdk/adapter/Promise.h"

namespace Tempra::Base::Api {

std::function<void()> Source::DispatchAction() {
    auto self = std::dynamic_pointer_cast<Source>(shared_from_this());
    return [self] {
        if (!self->_base) {
            throw Kestrin::Cross::NullReferenceException(
                "Object reference not set to an instance of an object.");
        }
        self->_base->OnSuccess(-1);
    };
}

}  // namespace Tempra::Base::Api
