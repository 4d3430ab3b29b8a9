/*
 * Makes a base component, enabled, unnamed and without an owner.
 */
#include "quillon/2d/QLComponent.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

Component* Component::create() {
    return createAutoreleased<Component>();
}

NS_QL_END
