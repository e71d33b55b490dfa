/*
 * Holds objects whose last handle is gone until an outermost Turn opens or closes, while their
 * dropped token already silences their callbacks.
 */
#include "Platform/Object.h"

#include "Platform/Runtime.h"

#include <vector>

namespace briscola {

namespace {

int openTurns = 0;
std::vector<std::unique_ptr<Object>> retired;

void freeRetired() {
    // Freeing an object retires whatever only it held.
    while (!retired.empty())
        std::exchange(retired, {}).clear();
}

} // namespace

void Object::endCallbacks() {
    // A retired object has no token and must not get a new one, or it would count as alive again.
    if (_token)
        _token = std::make_shared<char>();
}

void Object::after(Millis delay, Callback callback) const {
    runtime().clock().schedule(delay, lifetime(), std::move(callback));
}

void Object::retire(Object* object) {
    object->_token.reset();
    retired.emplace_back(object);
}

Turn::Turn() {
    if (openTurns++ == 0)
        freeRetired();
}

Turn::~Turn() {
    // The count stays at 1 while freeing, so a Turn opened by a destructor starts no nested sweep.
    if (openTurns == 1)
        freeRetired();
    --openTurns;
}

} // namespace briscola
