#include "app/Category/ZRObserverGuard.h"

// The observations are grouped under the address of the guard's own life token: unlike the
// guard's (or its owner's) address, no other object shares it while the guard lives.
ZRObserverGuard::ZRObserverGuard() : life_(std::make_shared<const int>(0)) {}

ZRObserverGuard::~ZRObserverGuard() { end(); }

phone::ObserverToken ZRObserverGuard::observe(const std::string& name, phone::NotificationCenter::Block block,
                                              const void* object) {
    if (!life_ || !block) return {};
    return phone::NotificationCenter::defaultCenter().addObserver(name, std::move(block), object, life_.get());
}

void ZRObserverGuard::stopObserving(phone::ObserverToken& token) {
    if (token) phone::NotificationCenter::defaultCenter().removeObserver(token);
    token = {};
}

void ZRObserverGuard::stopObserving() {
    if (life_) phone::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(life_.get()));
}

void ZRObserverGuard::end() {
    stopObserving();
    life_.reset();
}
