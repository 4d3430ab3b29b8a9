/*
 * Copies the base settings to another handler; the parent pointer is shared, without taking a
 * reference.
 */
#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"

NS_QL_BEGIN

void PUEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    eventHandler->setName(_name);
    eventHandler->setEventHandlerType(_eventHandlerType);
    eventHandler->setParentObserver(_parentObserver);
    eventHandler->_eventHandlerScale = _eventHandlerScale;
}

NS_QL_END
