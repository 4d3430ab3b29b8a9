#include "quillon/extensions/Particle3D/PU/QLPUAffectorManager.h"

#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUAlignAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUBoxCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUCollisionAvoidanceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUColorAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUFlockCenteringAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUForceFieldAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUGeometryRotator.h"
#include "quillon/extensions/Particle3D/PU/QLPUGravityAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUJetAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPULineAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPULinearForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DInterParticleCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleFollower.h"
#include "quillon/extensions/Particle3D/PU/QLPUPathFollower.h"
#include "quillon/extensions/Particle3D/PU/QLPUPlaneCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPURandomiser.h"
#include "quillon/extensions/Particle3D/PU/QLPUScaleAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUScaleVelocityAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUSineForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUSphereCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUTextureAnimator.h"
#include "quillon/extensions/Particle3D/PU/QLPUTextureRotator.h"
#include "quillon/extensions/Particle3D/PU/QLPUVelocityMatchingAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUVortexAffector.h"

NS_QL_BEGIN

namespace {

struct AffectorKind {
    const char* type;
    PUAffector* (*create)();
};

const AffectorKind kAffectorKinds[] = {
    {"Align", []() -> PUAffector* { return PUAlignAffector::create(); }},
    {"BoxCollider", []() -> PUAffector* { return PUBoxCollider::create(); }},
    {"CollisionAvoidance", []() -> PUAffector* { return PUCollisionAvoidanceAffector::create(); }},
    {"Colour", []() -> PUAffector* { return PUColorAffector::create(); }},
    {"FlockCentering", []() -> PUAffector* { return PUFlockCenteringAffector::create(); }},
    {"ForceField", []() -> PUAffector* { return PUForceFieldAffector::create(); }},
    {"GeometryRotator", []() -> PUAffector* { return PUGeometryRotator::create(); }},
    {"Gravity", []() -> PUAffector* { return PUGravityAffector::create(); }},
    {"InterParticleCollider", []() -> PUAffector* { return PUParticle3DInterParticleCollider::create(); }},
    {"Jet", []() -> PUAffector* { return PUJetAffector::create(); }},
    {"Line", []() -> PUAffector* { return PULineAffector::create(); }},
    {"LinearForce", []() -> PUAffector* { return PULinearForceAffector::create(); }},
    {"ParticleFollower", []() -> PUAffector* { return PUParticleFollower::create(); }},
    {"PathFollower", []() -> PUAffector* { return PUPathFollower::create(); }},
    {"PlaneCollider", []() -> PUAffector* { return PUPlaneCollider::create(); }},
    {"Randomiser", []() -> PUAffector* { return PURandomiser::create(); }},
    {"Scale", []() -> PUAffector* { return PUScaleAffector::create(); }},
    {"ScaleVelocity", []() -> PUAffector* { return PUScaleVelocityAffector::create(); }},
    {"SineForce", []() -> PUAffector* { return PUSineForceAffector::create(); }},
    {"SphereCollider", []() -> PUAffector* { return PUSphereCollider::create(); }},
    {"TextureAnimator", []() -> PUAffector* { return PUTextureAnimator::create(); }},
    {"TextureRotator", []() -> PUAffector* { return PUTextureRotator::create(); }},
    {"VelocityMatching", []() -> PUAffector* { return PUVelocityMatchingAffector::create(); }},
    {"Vortex", []() -> PUAffector* { return PUVortexAffector::create(); }},
};

}  // namespace

PUAffectorManager* PUAffectorManager::getInstance() {
    static PUAffectorManager manager;
    return &manager;
}

PUAffector* PUAffectorManager::createAffector(const std::string& type) {
    for (const AffectorKind& kind : kAffectorKinds) {
        if (type == kind.type) return kind.create();
    }
    return nullptr;
}

NS_QL_END
