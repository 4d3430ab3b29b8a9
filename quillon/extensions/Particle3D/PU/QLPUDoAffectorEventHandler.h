#pragma once
// quillon::PUDoAffectorEventHandler: runs a named affector (of this technique or a sibling) on
// the observed particle, optionally with its per-frame steps around it.
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"

NS_QL_BEGIN

class PUDoAffectorEventHandler : public PUEventHandler {
public:
    static const bool DEFAULT_PRE_POST;

    static PUDoAffectorEventHandler* create();

    void handle(PUParticleSystem3D* particleSystem, PUParticle3D* particle, float timeElapsed) override;
    void copyAttributesTo(PUEventHandler* eventHandler) override;

    const std::string& getAffectorName() const { return _affectorName; }
    void setAffectorName(const std::string& affectorName) { _affectorName = affectorName; }
    bool getPrePost() const { return _prePost; }
    void setPrePost(bool prePost) { _prePost = prePost; }

    PUDoAffectorEventHandler() = default;

protected:
    std::string _affectorName;
    bool _prePost = false;
};

NS_QL_END
