/*
 * Supplies the coroutine body, which finishes without using the id.
 */
#include "sdk/facade/PushServiceMono.h"

farsail::engine::Routine PushServiceMono::SetUserId(std::string userId) {
    co_return;
}
