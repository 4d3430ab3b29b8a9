/*
 * Declares an observer whose mask can be changed at run time and is carried over when its
 * attributes are copied.
 */
#pragma once
// quillon::PUOnEventFlagObserver: fires for particles that carry any bit of its event flag.
#include <cstdint>

#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"

NS_QL_BEGIN

class PUOnEventFlagObserver : public PUObserver {
public:
    static const uint32_t DEFAULT_EVENT_FLAG;

    static PUOnEventFlagObserver* create();

    bool observe(PUParticle3D* particle, float timeElapsed) override;
    // The target must be a PUOnEventFlagObserver, as it is downcast without a check.
    void copyAttributesTo(PUObserver* observer) override;

    uint32_t getEventFlag() const { return _eventFlag; }
    // Replaces the whole mask; to watch several events, pass their bits combined with OR.
    void setEventFlag(uint32_t eventFlag) { _eventFlag = eventFlag; }

    PUOnEventFlagObserver() = default;

protected:
    uint32_t _eventFlag = 0;
};

NS_QL_END
