/*
 * Scales one field of the given particle on each call, by the elapsed time times the fraction, so
 * the change compounds from call to call.
 */
#include "quillon/extensions/Particle3D/PU/QLPUDoScaleEventHandler.h"

#include "quillon/base/QLCreate.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

const PUDoScaleEventHandler::ScaleType PUDoScaleEventHandler::DEFAULT_SCALE_TYPE = PUDoScaleEventHandler::ST_TIME_TO_LIVE;
const float PUDoScaleEventHandler::DEFAULT_SCALE_FRACTION = 0.2f;

PUDoScaleEventHandler* PUDoScaleEventHandler::create() {
    auto* handler = createAutoreleased<PUDoScaleEventHandler>([](PUDoScaleEventHandler*) { return true; });
    if (handler) handler->setEventHandlerType("DoScale");
    return handler;
}

void PUDoScaleEventHandler::handle(PUParticleSystem3D* /*particleSystem*/, PUParticle3D* particle, float timeElapsed) {
    if (!particle) return;
    switch (_scaleType) {
    case ST_TIME_TO_LIVE:
        // With fraction 0.2, a step of 0.5 and 10 left, this takes off 1 and leaves 9. A negative
        // fraction lengthens the life instead.
        particle->timeToLive -= timeElapsed * _scaleFraction * particle->timeToLive;
        break;
    case ST_VELOCITY:
        // The sign works the other way round here: a positive fraction adds speed, so the same
        // step turns a length of 10 into 11.
        particle->direction += particle->direction * (timeElapsed * _scaleFraction);
        break;
    }
}

void PUDoScaleEventHandler::copyAttributesTo(PUEventHandler* eventHandler) {
    PUEventHandler::copyAttributesTo(eventHandler);
    auto* scale = static_cast<PUDoScaleEventHandler*>(eventHandler);
    scale->_scaleFraction = _scaleFraction;
    scale->_scaleType = _scaleType;
}

NS_QL_END
