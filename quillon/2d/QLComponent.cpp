#include "quillon/2d/QLComponent.h"

#include <new>

NS_QL_BEGIN

Component* Component::create() {
    auto* component = new (std::nothrow) Component();
    if (component && component->init()) {
        component->autorelease();
        return component;
    }
    delete component;
    return nullptr;
}

NS_QL_END
