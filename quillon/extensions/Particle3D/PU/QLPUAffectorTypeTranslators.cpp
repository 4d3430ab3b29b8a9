/*
 * Turns the properties and child objects of affector blocks in a particle script into setter calls
 * on the affector being built. Each translateChildProperty() wraps the node in a
 * PUPropertyReading, matches the property's keyword, reads the value in the expected form and only
 * then calls the setter. A false result stands for an unknown keyword as well as for a value that
 * could not be read, so the caller cannot tell the two apart from it. Types that share settings
 * hand unmatched properties to a base translator, and types with dynamic attributes also accept
 * those as child objects.
 */
#include "quillon/extensions/Particle3D/PU/QLPUAffectorTypeTranslators.h"

#include "quillon/extensions/Particle3D/PU/QLPUAlignAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUBaseCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUBaseForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUBoxCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUCollisionAvoidanceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUColorAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUForceFieldAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUGeometryRotator.h"
#include "quillon/extensions/Particle3D/PU/QLPUGravityAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUJetAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUKeywordTable.h"
#include "quillon/extensions/Particle3D/PU/QLPULineAffector.h"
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
#include "quillon/extensions/Particle3D/PU/QLPUTypeTranslatorSupport.h"
#include "quillon/extensions/Particle3D/PU/QLPUVelocityMatchingAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUVortexAffector.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

namespace {
// Takes the same arguments as translateChildObject() but leaves them unnamed, as nothing about the
// node matters when no child object is accepted.
bool noAffectorChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }
}  // namespace

// Defines a translateChildObject() that refuses everything, for types whose settings are all plain
// properties. The geometry rotator, jet, scale, scale velocity, texture rotator and vortex
// translators write their own instead. The expansion is a complete function definition, so uses
// need no semicolon.
#define QL_PU_NO_CHILD_OBJECT(Name) \
    bool Name::translateChildObject(PUScriptCompiler* c, PUAbstractNode* n) { return noAffectorChildObject(c, n); }

// ---- shared by several types

bool PUBaseForceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    // The reading is tied to this translator, the compiler and the node, and serves both to match
    // the keyword and to fetch the value. Other translators here follow the same pattern.
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUBaseForceAffector>(node);
    // Two keywords are passed because a setting can be written in a general form or in one
    // specific to the affector; both lead to the same setter.
    if (r.is(KW_FORCE_VECTOR, KW_FORCE_AFF_VECTOR)) {
        Vec3 force;
        if (!r.vector3(&force)) return false;
        affector->setForceVector(force);
        return true;
    }
    if (r.is(KW_FORCE_APPLICATION, KW_FORCE_AFF_APPLICATION)) {
        std::string word;
        if (!r.word(&word)) return false;
        // Only these two words are accepted. Any other leaves the force application as it was and
        // returns false, so a misspelt word does not quietly select a default.
        if (puKeywordIs(word, KW_ADD)) affector->setForceApplication(PUBaseForceAffector::FA_ADD);
        else if (puKeywordIs(word, KW_AVERAGE)) affector->setForceApplication(PUBaseForceAffector::FA_AVERAGE);
        else return false;
        return true;
    }
    return false;
}
QL_PU_NO_CHILD_OBJECT(PUBaseForceAffectorTranslator)

bool PUBaseColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    // The box, plane and sphere translators call this method with their own node, so the element
    // is taken as the common PUBaseCollider and only settings of that base may be handled here.
    PUPropertyReading r(*this, compiler, node);
    auto* collider = puElementOf<PUBaseCollider>(node);
    // Shared scratch storage for the branches: at most one branch runs per call, and it uses the
    // value only after a successful read.
    float value = 0;
    std::string word;
    if (r.is(KW_FRICTION, KW_COLLISION_FRICTION)) {
        if (!r.real(&value)) return false;
        collider->setFriction(value);
    } else if (r.is(KW_BOUNCYNESS, KW_COLLISION_BOUNCYNESS)) {
        if (!r.real(&value)) return false;
        collider->setBouncyness(value);
    } else if (r.is(KW_INTERSECTION, KW_COLLISION_INTERSECTION)) {
        if (!r.word(&word)) return false;
        // The word selects whether the collider treats a particle as a point or as a box. An
        // unlisted word returns false before any setter has run.
        if (puKeywordIs(word, KW_INTERSECTION_POINT)) collider->setIntersectionType(PUBaseCollider::IT_POINT);
        else if (puKeywordIs(word, KW_BOX)) collider->setIntersectionType(PUBaseCollider::IT_BOX);
        else return false;
    } else if (r.is(KW_COLLISION_TYPE)) {
        if (!r.word(&word)) return false;
        if (puKeywordIs(word, KW_BOUNCE)) collider->setCollisionType(PUBaseCollider::CT_BOUNCE);
        else if (puKeywordIs(word, KW_FLOW)) collider->setCollisionType(PUBaseCollider::CT_FLOW);
        else return false;
    } else {
        // Reached when neither this method nor a derived collider's translator knew the keyword,
        // which makes it the final refusal for box, plane and sphere colliders.
        return false;
    }
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUBaseColliderTranslator)

// ---- one type each

bool PUAlignAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    bool flag = false;
    // The order of the two tests matters: the value is read as a flag only once the keyword has
    // matched, so a property meant for something else is never interpreted as one.
    if (!r.is(KW_RESIZE, KW_ALIGN_AFF_RESIZE) || !r.flag(&flag)) return false;
    puElementOf<PUAlignAffector>(node)->setResize(flag);
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUAlignAffectorTranslator)

bool PUBoxColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* collider = puElementOf<PUBoxCollider>(node);
    float value = 0;
    if (r.is(KW_BOX_WIDTH, KW_BOX_COLLIDER_WIDTH)) {
        if (!r.real(&value)) return false;
        collider->setWidth(value);
    } else if (r.is(KW_BOX_HEIGHT, KW_BOX_COLLIDER_HEIGHT)) {
        if (!r.real(&value)) return false;
        collider->setHeight(value);
    } else if (r.is(KW_BOX_DEPTH, KW_BOX_COLLIDER_DEPTH)) {
        if (!r.real(&value)) return false;
        collider->setDepth(value);
    } else if (r.is(KW_INNER_COLLISION)) {
        // Inner collision is handled here and in the sphere translator rather than in the shared
        // collider code, so a plane collider does not accept it.
        bool flag = false;
        if (!r.flag(&flag)) return false;
        collider->setInnerCollision(flag);
    } else {
        // Keywords not specific to the box go to the shared collider translator. It gets the
        // original node and makes its own reading, so nothing read above carries over, and its
        // answer is returned unchanged.
        PUBaseColliderTranslator base;
        return base.translateChildProperty(compiler, node);
    }
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUBoxColliderTranslator)

bool PUCollisionAvoidanceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    float radius = 0;
    // This is the type's only property. A keyword match with an unreadable number returns false
    // and leaves the radius untouched.
    if (!r.is(KW_AVOIDANCE_RADIUS) || !r.real(&radius)) return false;
    puElementOf<PUCollisionAvoidanceAffector>(node)->setRadius(radius);
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUCollisionAvoidanceAffectorTranslator)

bool PUColorAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUColorAffector>(node);
    if (r.is(KW_TIME_COLOUR, KW_COLOUR_AFF_TIME_COLOUR)) {
        // The limit of four to five values also protects the array below, which has exactly five
        // places and is filled without a further bounds check. Widening the range means enlarging
        // the array.
        if (!passValidatePropertyNumberOfValuesRange(compiler, r.prop, r.name(), 4, 5)) return false;
        // Time, red, green, blue and maybe alpha; a value that is no number keeps its place at 0.
        float parts[5] = {0, 0, 0, 0, 0};
        int n = 0;
        for (PUAbstractNode* value : r.prop->values) {
            float number = 0;
            if (getFloat(value, &number)) parts[n] = number;
            ++n;
        }
        // Adds one colour stop per property, so a gradient is written as several lines. The values
        // 0.5 1 0 0 give the time 0.5 and the colour (1, 0, 0, 0): with alpha left out, its place
        // keeps the initial 0.
        affector->addColor(parts[0], Vec4(parts[1], parts[2], parts[3], parts[4]));
        return true;
    }
    if (r.is(KW_COLOUR_OPERATION)) {
        std::string word;
        if (!r.word(&word)) return false;
        // Chooses between replacing the colour and multiplying it; other words are refused and
        // leave the operation unchanged.
        if (puKeywordIs(word, KW_SET)) affector->setColorOperation(PUColorAffector::CAO_SET);
        else if (puKeywordIs(word, KW_MULTIPLY)) affector->setColorOperation(PUColorAffector::CAO_MULTIPLY);
        else return false;
        return true;
    }
    return false;
}
QL_PU_NO_CHILD_OBJECT(PUColorAffectorTranslator)

bool PUFlockCenteringAffectorTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode*) { return false; }
// Flock centering has no settings of its own, so both of its methods refuse whatever they are
// given.
QL_PU_NO_CHILD_OBJECT(PUFlockCenteringAffectorTranslator)

bool PUForceFieldAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUForceFieldAffector>(node);
    // One variable per value form, shared by all branches below. The lambdas capture them by
    // reference, which is sound because deferred() calls each lambda at once and does not store
    // it.
    float real = 0;
    unsigned count = 0;
    bool flag = false;
    Vec3 vector;
    std::string word;
    // Each setter runs with generation suppressed: a script's values reach the affector's own
    // fields only, and the field is built from them once, at prepare.
    auto deferred = [affector](auto&& set) {
        // Suppression has to be on before the setter and off again after it. It ends switched off
        // whatever its state was before, so these calls must not be nested inside another
        // suppressed section. The constant true result lets a branch return the call directly.
        affector->suppressGeneration(true);
        set();
        affector->suppressGeneration(false);
        return true;
    };
    if (r.is(KW_FORCEFIELD_TYPE)) {
        if (!r.word(&word)) return false;
        // Written out instead of using deferred(), because an unknown word must give false while
        // deferred() always reports success. Suppression is lifted on both paths before the
        // return.
        affector->suppressGeneration(true);
        bool known = true;
        if (puKeywordIs(word, KW_REALTIME)) affector->setForceFieldType(PUForceField::FF_REALTIME_CALC);
        else if (puKeywordIs(word, KW_MATRIX)) affector->setForceFieldType(PUForceField::FF_MATRIX_CALC);
        else known = false;
        affector->suppressGeneration(false);
        return known;
    }
    if (r.is(KW_DELTA)) {
        // The value is read before deferred() is entered, so a failed read leaves without having
        // touched the suppression switch. The branches below keep this order.
        if (!r.real(&real)) return false;
        return deferred([&] { affector->setDelta(real); });
    }
    if (r.is(KW_FORCE)) {
        if (!r.real(&real)) return false;
        return deferred([&] { affector->setScaleForce(real); });
    }
    if (r.is(KW_OCTAVES)) {
        if (!r.uint(&count)) return false;
        // Only the low 16 bits are kept to fit the setter's type: 4 stays 4, but 65537 becomes 1.
        return deferred([&] { affector->setOctaves(static_cast<unsigned short>(count & 0xFFFF)); });
    }
    if (r.is(KW_FREQUENCY)) {
        if (!r.real(&real)) return false;
        return deferred([&] { affector->setFrequency(real); });
    }
    if (r.is(KW_AMPLITUDE)) {
        if (!r.real(&real)) return false;
        return deferred([&] { affector->setAmplitude(real); });
    }
    if (r.is(KW_PERSISTENCE)) {
        if (!r.real(&real)) return false;
        return deferred([&] { affector->setPersistence(real); });
    }
    if (r.is(KW_FORCEFIELD_SIZE)) {
        if (!r.uint(&count)) return false;
        // Unlike the octaves, the size is passed on as the full unsigned value, without masking.
        return deferred([&] { affector->setForceFieldSize(count); });
    }
    if (r.is(KW_WORLDSIZE)) {
        if (!r.vector3(&vector)) return false;
        return deferred([&] { affector->setWorldSize(vector); });
    }
    // The three axes have separate switches, so a script can ignore negative values on one axis
    // and leave the others alone.
    if (r.is(KW_IGNORE_NEGATIVE_X)) {
        if (!r.flag(&flag)) return false;
        return deferred([&] { affector->setIgnoreNegativeX(flag); });
    }
    if (r.is(KW_IGNORE_NEGATIVE_Y)) {
        if (!r.flag(&flag)) return false;
        return deferred([&] { affector->setIgnoreNegativeY(flag); });
    }
    if (r.is(KW_IGNORE_NEGATIVE_Z)) {
        if (!r.flag(&flag)) return false;
        return deferred([&] { affector->setIgnoreNegativeZ(flag); });
    }
    if (r.is(KW_MOVEMENT)) {
        if (!r.vector3(&vector)) return false;
        return deferred([&] { affector->setMovement(vector); });
    }
    if (r.is(KW_MOVEMENT_FREQUENCY)) {
        if (!r.real(&real)) return false;
        return deferred([&] { affector->setMovementFrequency(real); });
    }
    return false;
}
QL_PU_NO_CHILD_OBJECT(PUForceFieldAffectorTranslator)

bool PUGeometryRotatorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* rotator = puElementOf<PUGeometryRotator>(node);
    if (r.is(KW_USE_OWN_ROTATION, KW_GEOM_ROT_USE_OWN_ROTATION)) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        rotator->setUseOwnRotationSpeed(flag);
    } else if (r.is(KW_ROTATION_SPEED, KW_GEOM_ROT_ROTATION_SPEED)) {
        float speed = 0;
        if (!r.real(&speed)) return false;
        // The setter takes a dynamic attribute, so a plain number from the script is first wrapped
        // as a fixed one. That way the rotator deals with a single kind of value, whether the
        // speed is constant or varies.
        rotator->setRotationSpeed(puFixedAttribute(speed));
    } else if (r.is(KW_ROTATION_AXIS, KW_GEOM_ROT_AXIS)) {
        Vec3 axis;
        if (!r.vector3(&axis)) return false;
        rotator->setRotationAxis(axis);
    } else {
        return false;
    }
    return true;
}
// Accepts the rotation speed in its block form, where the script describes a varying value instead
// of a single number. The keywords are the same two as in the property form, and both forms end in
// the same setter.
bool PUGeometryRotatorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    const std::string& cls = puObjectClassOf(node);
    // The class of the object node plays the part that the property name plays above. The element
    // is touched only after one of the two keywords has matched.
    if (!puKeywordIs(cls, KW_ROTATION_SPEED) && !puKeywordIs(cls, KW_GEOM_ROT_ROTATION_SPEED)) return false;
    puElementOf<PUGeometryRotator>(node)->setRotationSpeed(puTranslateDynamicAttribute(compiler, node));
    return true;
}

bool PUGravityAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    float gravity = 0;
    // The setter takes a plain float, so gravity is not wrapped as an attribute and has no block
    // form.
    if (!r.is(KW_GRAVITY) || !r.real(&gravity)) return false;
    puElementOf<PUGravityAffector>(node)->setGravity(gravity);
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUGravityAffectorTranslator)

bool PUInterParticleColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    // Derives nothing from the shared collider translator: friction, bouncyness and the other
    // common collider settings are refused for this type.
    auto* collider = puElementOf<PUParticle3DInterParticleCollider>(node);
    if (r.is(KW_ADJUSTMENT, KW_IP_ADJUSTMENT)) {
        float adjustment = 0;
        if (!r.real(&adjustment)) return false;
        collider->setAdjustment(adjustment);
        return true;
    }
    if (r.is(KW_COLLISION_RESPONSE, KW_IP_COLLISION_RESPONSE)) {
        std::string word;
        if (!r.word(&word)) return false;
        // Picks how the velocities of two colliding particles are combined. The two words listed
        // are the only ones accepted.
        if (puKeywordIs(word, KW_AVERAGE_VELOCITY))
            collider->setInteraction(PUParticle3DInterParticleCollider::AVERAGE_VELOCITY);
        else if (puKeywordIs(word, KW_ANGLE_BASED_VELOCITY))
            collider->setInteraction(PUParticle3DInterParticleCollider::ANGLE_BASED_VELOCITY);
        else return false;
        return true;
    }
    return false;
}
QL_PU_NO_CHILD_OBJECT(PUInterParticleColliderTranslator)

bool PUJetAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    float acceleration = 0;
    if (!r.is(KW_ACCELERATION, KW_JET_AFF_ACCEL) || !r.real(&acceleration)) return false;
    // A single number becomes a fixed attribute here, while the block form below supplies a
    // varying one to the same setter.
    puElementOf<PUJetAffector>(node)->setDynAcceleration(puFixedAttribute(acceleration));
    return true;
}
bool PUJetAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    const std::string& cls = puObjectClassOf(node);
    // Both spellings have to fail before the object is refused, hence the two negations joined by
    // "and".
    if (!puKeywordIs(cls, KW_ACCELERATION) && !puKeywordIs(cls, KW_JET_AFF_ACCEL)) return false;
    puElementOf<PUJetAffector>(node)->setDynAcceleration(puTranslateDynamicAttribute(compiler, node));
    return true;
}

bool PULineAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PULineAffector>(node);
    float value = 0;
    // The four settings are independent and may come in any order; properties the script leaves
    // out keep whatever the affector was created with.
    if (r.is(KW_MAX_DEVIATION, KW_LINE_AFF_MAX_DEVIATION)) {
        if (!r.real(&value)) return false;
        affector->setMaxDeviation(value);
    } else if (r.is(KW_TIME_STEP, KW_LINE_AFF_TIME_STEP)) {
        if (!r.real(&value)) return false;
        affector->setTimeStep(value);
    } else if (r.is(KW_END, KW_LINE_AFF_END)) {
        // The end is the one setting of this type that needs three numbers, so it has its own
        // local instead of the shared float.
        Vec3 end;
        if (!r.vector3(&end)) return false;
        affector->setEnd(end);
    } else if (r.is(KW_DRIFT, KW_LINE_AFF_DRIFT)) {
        if (!r.real(&value)) return false;
        affector->setDrift(value);
    } else {
        return false;
    }
    return true;
}
QL_PU_NO_CHILD_OBJECT(PULineAffectorTranslator)

bool PULinearForceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    // The linear force has no keywords beyond those of the shared force translator, so the node
    // goes straight there. A setting added to that translator becomes available to this type and
    // to the sine force at once.
    PUBaseForceAffectorTranslator base;
    return base.translateChildProperty(compiler, node);
}
QL_PU_NO_CHILD_OBJECT(PULinearForceAffectorTranslator)

bool PUParticleFollowerTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* follower = puElementOf<PUParticleFollower>(node);
    float distance = 0;
    // The minimum and maximum are set independently and are not compared here, so a script may
    // give them in either order.
    if (r.is(KW_MIN_DISTANCE, KW_FOLLOWER_MIN_DISTANCE)) {
        if (!r.real(&distance)) return false;
        follower->setMinDistance(distance);
    } else if (r.is(KW_MAX_DISTANCE, KW_FOLLOWER_MAX_DISTANCE)) {
        if (!r.real(&distance)) return false;
        follower->setMaxDistance(distance);
    } else {
        return false;
    }
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUParticleFollowerTranslator)

bool PUPathFollowerTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    Vec3 point;
    if (!r.is(KW_PATH_FOLLOWER_POINT) || !r.vector3(&point)) return false;
    // Adds a point rather than replacing one, so a path is written as one property per point and
    // the points arrive in the order in which the properties are translated.
    puElementOf<PUPathFollower>(node)->addPoint(point);
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUPathFollowerTranslator)

bool PUPlaneColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    // The normal is the only setting special to the plane. It is passed on as written, without
    // being normalised here.
    if (r.is(KW_NORMAL, KW_PLANE_COLLIDER_NORMAL)) {
        Vec3 normal;
        if (!r.vector3(&normal)) return false;
        puElementOf<PUPlaneCollider>(node)->setNormal(normal);
        return true;
    }
    // Everything else, including a keyword nobody knows, is decided by the shared collider
    // translator.
    PUBaseColliderTranslator base;
    return base.translateChildProperty(compiler, node);
}
QL_PU_NO_CHILD_OBJECT(PUPlaneColliderTranslator)

bool PURandomiserTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* randomiser = puElementOf<PURandomiser>(node);
    float value = 0;
    // Each axis has its own limit and its own pair of keywords, so the deviation can differ per
    // axis. Setting one axis does not change the others.
    if (r.is(KW_MAX_DEVIATION_X, KW_RAND_AFF_MAX_DEVIATION_X)) {
        if (!r.real(&value)) return false;
        randomiser->setMaxDeviationX(value);
    } else if (r.is(KW_MAX_DEVIATION_Y, KW_RAND_AFF_MAX_DEVIATION_Y)) {
        if (!r.real(&value)) return false;
        randomiser->setMaxDeviationY(value);
    } else if (r.is(KW_MAX_DEVIATION_Z, KW_RAND_AFF_MAX_DEVIATION_Z)) {
        if (!r.real(&value)) return false;
        randomiser->setMaxDeviationZ(value);
    } else if (r.is(KW_TIME_STEP, KW_RAND_AFF_TIME_STEP)) {
        // The general time step keyword is also used by the line affector and the texture
        // animator. There is no conflict, because a node reaches only the translator of its own
        // type.
        if (!r.real(&value)) return false;
        randomiser->setTimeStep(value);
    } else if (r.is(KW_USE_DIRECTION, KW_RAND_AFF_DIRECTION)) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        randomiser->setRandomDirection(flag);
    } else {
        return false;
    }
    return true;
}
QL_PU_NO_CHILD_OBJECT(PURandomiserTranslator)

namespace {
using ScaleSetter = void (PUScaleAffector::*)(PUDynamicAttribute*);
// Maps a scale keyword to the member function that stores it, or to null if it is none of the
// four. The property form and the block form both use it, so adding a keyword here enables it in
// both.
ScaleSetter scaleSetterFor(const std::string& keyword) {
    if (puKeywordIs(keyword, KW_XYZ_SCALE)) return &PUScaleAffector::setDynScaleXYZ;
    if (puKeywordIs(keyword, KW_X_SCALE)) return &PUScaleAffector::setDynScaleX;
    if (puKeywordIs(keyword, KW_Y_SCALE)) return &PUScaleAffector::setDynScaleY;
    if (puKeywordIs(keyword, KW_Z_SCALE)) return &PUScaleAffector::setDynScaleZ;
    return nullptr;
}
}  // namespace

bool PUScaleAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUScaleAffector>(node);
    // A null setter counts as false, so an unmatched name falls through to the remaining keyword.
    // For X scale with the value 2, the chosen member is setDynScaleX and it receives a fixed
    // attribute of 2.
    if (ScaleSetter setter = scaleSetterFor(r.name())) {
        float scale = 0;
        if (!r.real(&scale)) return false;
        (affector->*setter)(puFixedAttribute(scale));
        return true;
    }
    if (r.is(KW_SINCE_START_SYSTEM)) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        affector->setSinceStartSystem(flag);
        return true;
    }
    return false;
}
bool PUScaleAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    // The lookup comes before any translation, so an object of an unknown class is refused without
    // building an attribute for it.
    ScaleSetter setter = scaleSetterFor(puObjectClassOf(node));
    if (!setter) return false;
    (puElementOf<PUScaleAffector>(node)->*setter)(puTranslateDynamicAttribute(compiler, node));
    return true;
}

bool PUScaleVelocityAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUScaleVelocityAffector>(node);
    // Shared by the two switches below; the scale is a number and has its own local.
    bool flag = false;
    if (r.is(KW_VELOCITY_SCALE)) {
        float scale = 0;
        if (!r.real(&scale)) return false;
        // Stored as a fixed attribute for the same setter that the block form uses.
        affector->setDynScaleVelocity(puFixedAttribute(scale));
    } else if (r.is(KW_SINCE_START_SYSTEM)) {
        if (!r.flag(&flag)) return false;
        affector->setSinceStartSystem(flag);
    } else if (r.is(KW_STOP_AT_FLIP)) {
        if (!r.flag(&flag)) return false;
        affector->setStopAtFlip(flag);
    } else {
        return false;
    }
    return true;
}
bool PUScaleVelocityAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    // Only the velocity scale may be given as a block. The two switches are plain flags and exist
    // solely as properties.
    if (!puKeywordIs(puObjectClassOf(node), KW_VELOCITY_SCALE)) return false;
    puElementOf<PUScaleVelocityAffector>(node)->setDynScaleVelocity(puTranslateDynamicAttribute(compiler, node));
    return true;
}

bool PUSineForceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUSineForceAffector>(node);
    float frequency = 0;
    // The type's own frequency limits are tried first. As with the follower's distances, the pair
    // is not checked for order.
    if (r.is(KW_MIN_FREQUENCY, KW_SINEF_AFF_FREQUENCY_MIN)) {
        if (!r.real(&frequency)) return false;
        affector->setFrequencyMin(frequency);
        return true;
    }
    if (r.is(KW_MAX_FREQUENCY, KW_SINEF_AFF_FREQUENCY_MAX)) {
        if (!r.real(&frequency)) return false;
        affector->setFrequencyMax(frequency);
        return true;
    }
    // The force vector and the way it is applied are common to force affectors, so they are read
    // by the shared translator from the same node.
    PUBaseForceAffectorTranslator base;
    return base.translateChildProperty(compiler, node);
}
QL_PU_NO_CHILD_OBJECT(PUSineForceAffectorTranslator)

bool PUSphereColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* collider = puElementOf<PUSphereCollider>(node);
    // The general radius keyword is shared with the velocity matching affector, and each
    // translator applies it to its own element type.
    if (r.is(KW_RADIUS, KW_SPHERE_COLLIDER_RADIUS)) {
        float radius = 0;
        if (!r.real(&radius)) return false;
        collider->setRadius(radius);
        return true;
    }
    if (r.is(KW_INNER_COLLISION)) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        collider->setInnerCollision(flag);
        return true;
    }
    // Friction, bouncyness, intersection and collision type are left to the shared translator,
    // whose result is also the result for unknown keywords.
    PUBaseColliderTranslator base;
    return base.translateChildProperty(compiler, node);
}
QL_PU_NO_CHILD_OBJECT(PUSphereColliderTranslator)

bool PUTextureAnimatorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* animator = puElementOf<PUTextureAnimator>(node);
    float step = 0;
    unsigned index = 0;
    // Seconds keyword is the form specific to the animator; either one sets the same step.
    if (r.is(KW_TIME_STEP, KW_TIME_STEP_ANIMATION)) {
        if (!r.real(&step)) return false;
        animator->setAnimationTimeStep(step);
    } else if (r.is(KW_ANIMATION_START_TEXTURE_COORDS_RANGE, KW_TEXTURE_COORDS_START)) {
        if (!r.uint(&index)) return false;
        // Texture coordinate indices are cut to 16 bits like the force field's octaves, so 65536
        // wraps to 0. The end index below is treated the same way.
        animator->setTextureCoordsStart(static_cast<unsigned short>(index & 0xFFFF));
    } else if (r.is(KW_ANIMATION_END_TEXTURE_COORDS_RANGE, KW_TEXTURE_COORDS_END)) {
        if (!r.uint(&index)) return false;
        animator->setTextureCoordsEnd(static_cast<unsigned short>(index & 0xFFFF));
    } else if (r.is(KW_TEXTURE_ANIMATION_TYPE)) {
        std::string word;
        if (!r.word(&word)) return false;
        // Three words are known: looping, running up and down, and random. For any other the
        // method returns false from inside the branch, and the animation type stays as it was.
        if (puKeywordIs(word, KW_LOOP)) animator->setTextureAnimationType(PUTextureAnimator::TAT_LOOP);
        else if (puKeywordIs(word, KW_UP_DOWN)) animator->setTextureAnimationType(PUTextureAnimator::TAT_UP_DOWN);
        else if (puKeywordIs(word, KW_RANDOM)) animator->setTextureAnimationType(PUTextureAnimator::TAT_RANDOM);
        else return false;
    } else if (r.is(KW_TEXTURE_START_RANDOM)) {
        // Separate from the random animation type above: this flag is passed to setStartRandom and
        // does not alter how the animation proceeds.
        bool flag = false;
        if (!r.flag(&flag)) return false;
        animator->setStartRandom(flag);
    } else {
        return false;
    }
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUTextureAnimatorTranslator)

bool PUTextureRotatorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* rotator = puElementOf<PUTextureRotator>(node);
    float value = 0;
    if (r.is(KW_USE_OWN_ROTATION, KW_TEX_ROT_USE_OWN_ROTATION)) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        rotator->setUseOwnRotationSpeed(flag);
    } else if (r.is(KW_ROTATION_SPEED, KW_TEX_ROT_SPEED)) {
        if (!r.real(&value)) return false;
        // Rotation and rotation speed are both stored as dynamic attributes, so each plain number
        // is wrapped before it is handed over.
        rotator->setRotationSpeed(puFixedAttribute(value));
    } else if (r.is(KW_ROTATION, KW_TEX_ROT_ROTATION)) {
        if (!r.real(&value)) return false;
        rotator->setRotation(puFixedAttribute(value));
    } else {
        return false;
    }
    return true;
}
// Block counterpart of the two attribute settings above. The own-rotation switch is not accepted
// here, because it is a flag and not a dynamic attribute.
bool PUTextureRotatorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    const std::string& cls = puObjectClassOf(node);
    auto* rotator = puElementOf<PUTextureRotator>(node);
    // The speed and the rotation have distinct keywords and setters; swapping the setters would
    // still compile, since both take the same attribute type.
    if (puKeywordIs(cls, KW_ROTATION_SPEED) || puKeywordIs(cls, KW_TEX_ROT_SPEED)) {
        rotator->setRotationSpeed(puTranslateDynamicAttribute(compiler, node));
    } else if (puKeywordIs(cls, KW_ROTATION) || puKeywordIs(cls, KW_TEX_ROT_ROTATION)) {
        rotator->setRotation(puTranslateDynamicAttribute(compiler, node));
    } else {
        return false;
    }
    return true;
}

bool PUVelocityMatchingAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    float radius = 0;
    // Keyword first, value second, so the setter runs only with a number that was actually read.
    if (!r.is(KW_RADIUS, KW_VELOCITY_MATCHING_RADIUS) || !r.real(&radius)) return false;
    puElementOf<PUVelocityMatchingAffector>(node)->setRadius(radius);
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUVelocityMatchingAffectorTranslator)

bool PUVortexAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* vortex = puElementOf<PUVortexAffector>(node);
    // The axis is always a fixed vector and has no block form, unlike the speed below. It is
    // handed over as read, without normalisation here.
    if (r.is(KW_ROTATION_AXIS, KW_VORTEX_AFF_VECTOR)) {
        Vec3 axis;
        if (!r.vector3(&axis)) return false;
        vortex->setRotationVector(axis);
        return true;
    }
    if (r.is(KW_ROTATION_SPEED, KW_VORTEX_AFF_SPEED)) {
        float speed = 0;
        if (!r.real(&speed)) return false;
        // Wrapped as a fixed attribute so that a constant speed and a varying one reach the vortex
        // through one setter.
        vortex->setRotationSpeed(puFixedAttribute(speed));
        return true;
    }
    return false;
}
// Only the rotation speed may be written as a block; any other object class is refused before the
// vortex is touched.
bool PUVortexAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    const std::string& cls = puObjectClassOf(node);
    if (!puKeywordIs(cls, KW_ROTATION_SPEED) && !puKeywordIs(cls, KW_VORTEX_AFF_SPEED)) return false;
    puElementOf<PUVortexAffector>(node)->setRotationSpeed(puTranslateDynamicAttribute(compiler, node));
    return true;
}

NS_QL_END
