/*
 * Maps the type name found in a particle script to two things: a new affector and the translator
 * that reads its properties. createAffector() scans a constant table of names and factory
 * functions, while getTranslator() walks a chain of comparisons over one static set of
 * translators. The two lists are separate, so a new affector type has to be entered in both under
 * the same spelling. An unknown name gives null from either method, and callers have to test for
 * it.
 */
#include "quillon/extensions/Particle3D/PU/QLPUAffectorManager.h"

#include "quillon/extensions/Particle3D/PU/QLPUAffectorTypeTranslators.h"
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

using namespace std::string_view_literals;

namespace {

// Pairs a script name with the function that builds that affector. A plain function pointer is
// enough because the lambdas in the table capture nothing.
struct AffectorKind {
    // A view does not own its characters; it stays valid here because the table fills it from
    // string literals, which live as long as the program. A name built at run time would need its
    // own storage.
    std::string_view type;
    PUAffector* (*create)();
};

// Each lambda spells out the return type PUAffector*, since the create() functions belong to
// different classes and a lambda returning the derived pointer would not convert to the common
// function pointer type. Names are unique, so the order of the rows has no effect on the result.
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

// The manager is a function-local static: it is constructed on the first call, that construction
// is thread-safe by the language, and later calls return the same address. Callers must not delete
// it.
PUAffectorManager* PUAffectorManager::getInstance() {
    static PUAffectorManager manager;
    return &manager;
}

// The comparison is exact and case-sensitive, so "Colour" finds a row while "colour" or "Color"
// runs through the whole table and ends in null. Each successful call runs the factory again.
PUAffector* PUAffectorManager::createAffector(const std::string& type) {
    for (const AffectorKind& kind : kAffectorKinds) {
        if (type == kind.type) return kind.create();
    }
    return nullptr;
}

// The returned pointer refers to an object inside a static, so it stays valid until program
// shutdown, is shared by everybody who asks for the same type and must not be deleted. Any state
// kept in a translator would therefore be shared between scripts.
PUScriptTranslator* PUAffectorManager::getTranslator(const std::string& type) {
    // One instance of each, made with the first lookup, in the order of comparison.
    struct Translators {
    // Each member must be paired with the right name in the chain below. The compiler cannot catch
    // a mix-up, because every member converts to the same base pointer.
    PUAlignAffectorTranslator t0;
    PUBaseColliderTranslator t1;
    PUBaseForceAffectorTranslator t2;
    PUBoxColliderTranslator t3;
    PUCollisionAvoidanceAffectorTranslator t4;
    PUColorAffectorTranslator t5;
    PUFlockCenteringAffectorTranslator t6;
    PUForceFieldAffectorTranslator t7;
    PUGeometryRotatorTranslator t8;
    PUGravityAffectorTranslator t9;
    PUInterParticleColliderTranslator t10;
    PUJetAffectorTranslator t11;
    PULineAffectorTranslator t12;
    PULinearForceAffectorTranslator t13;
    PUParticleFollowerTranslator t14;
    PUPathFollowerTranslator t15;
    PUPlaneColliderTranslator t16;
    PURandomiserTranslator t17;
    PUScaleAffectorTranslator t18;
    PUScaleVelocityAffectorTranslator t19;
    PUSineForceAffectorTranslator t20;
    PUSphereColliderTranslator t21;
    PUTextureAnimatorTranslator t22;
    PUTextureRotatorTranslator t23;
    PUVelocityMatchingAffectorTranslator t24;
    PUVortexAffectorTranslator t25;
    };
    // The whole set is constructed together, even if the first name asked for turns out to be
    // unknown.
    static Translators translators;
    if (type == "Align"sv) return &translators.t0;
    // This name and the next one select the translators for properties shared by colliders and by
    // force affectors. Neither has a row in kAffectorKinds, so createAffector() returns null for
    // both.
    if (type == "Dummy02"sv) return &translators.t1;
    if (type == "Dummy01"sv) return &translators.t2;
    if (type == "BoxCollider"sv) return &translators.t3;
    if (type == "CollisionAvoidance"sv) return &translators.t4;
    if (type == "Colour"sv) return &translators.t5;
    if (type == "FlockCentering"sv) return &translators.t6;
    if (type == "ForceField"sv) return &translators.t7;
    if (type == "GeometryRotator"sv) return &translators.t8;
    if (type == "Gravity"sv) return &translators.t9;
    if (type == "InterParticleCollider"sv) return &translators.t10;
    if (type == "Jet"sv) return &translators.t11;
    if (type == "Line"sv) return &translators.t12;
    if (type == "LinearForce"sv) return &translators.t13;
    if (type == "ParticleFollower"sv) return &translators.t14;
    if (type == "PathFollower"sv) return &translators.t15;
    if (type == "PlaneCollider"sv) return &translators.t16;
    if (type == "Randomiser"sv) return &translators.t17;
    if (type == "Scale"sv) return &translators.t18;
    if (type == "ScaleVelocity"sv) return &translators.t19;
    if (type == "SineForce"sv) return &translators.t20;
    if (type == "SphereCollider"sv) return &translators.t21;
    if (type == "TextureAnimator"sv) return &translators.t22;
    if (type == "TextureRotator"sv) return &translators.t23;
    if (type == "VelocityMatching"sv) return &translators.t24;
    if (type == "Vortex"sv) return &translators.t25;
    return nullptr;
}

NS_QL_END
