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
bool noAffectorChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }
}  // namespace

#define QL_PU_NO_CHILD_OBJECT(Name) \
    bool Name::translateChildObject(PUScriptCompiler* c, PUAbstractNode* n) { return noAffectorChildObject(c, n); }

// ---- shared by several types

bool PUBaseForceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUBaseForceAffector>(node);
    if (r.is("force_vector", "force_aff_vector")) {
        Vec3 force;
        if (!r.vector3(&force)) return false;
        affector->setForceVector(force);
        return true;
    }
    if (r.is("force_application", "force_aff_application")) {
        std::string word;
        if (!r.word(&word)) return false;
        if (word == "add"sv) affector->setForceApplication(PUBaseForceAffector::FA_ADD);
        else if (word == "average"sv) affector->setForceApplication(PUBaseForceAffector::FA_AVERAGE);
        else return false;
        return true;
    }
    return false;
}
QL_PU_NO_CHILD_OBJECT(PUBaseForceAffectorTranslator)

bool PUBaseColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* collider = puElementOf<PUBaseCollider>(node);
    float value = 0;
    std::string word;
    if (r.is("friction", "collision_friction")) {
        if (!r.real(&value)) return false;
        collider->setFriction(value);
    } else if (r.is("bouncyness", "collision_bouncyness")) {
        if (!r.real(&value)) return false;
        collider->setBouncyness(value);
    } else if (r.is("intersection", "collision_intersection")) {
        if (!r.word(&word)) return false;
        if (word == "point"sv) collider->setIntersectionType(PUBaseCollider::IT_POINT);
        else if (word == "box"sv) collider->setIntersectionType(PUBaseCollider::IT_BOX);
        else return false;
    } else if (r.is("collision_type")) {
        if (!r.word(&word)) return false;
        if (word == "bounce"sv) collider->setCollisionType(PUBaseCollider::CT_BOUNCE);
        else if (word == "flow"sv) collider->setCollisionType(PUBaseCollider::CT_FLOW);
        else return false;
    } else {
        return false;
    }
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUBaseColliderTranslator)

// ---- one type each

bool PUAlignAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    bool flag = false;
    if (!r.is("resize", "align_aff_resize") || !r.flag(&flag)) return false;
    puElementOf<PUAlignAffector>(node)->setResize(flag);
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUAlignAffectorTranslator)

bool PUBoxColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* collider = puElementOf<PUBoxCollider>(node);
    float value = 0;
    if (r.is("box_width", "box_collider_width")) {
        if (!r.real(&value)) return false;
        collider->setWidth(value);
    } else if (r.is("box_height", "box_collider_height")) {
        if (!r.real(&value)) return false;
        collider->setHeight(value);
    } else if (r.is("box_depth", "box_collider_depth")) {
        if (!r.real(&value)) return false;
        collider->setDepth(value);
    } else if (r.is("inner_collision")) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        collider->setInnerCollision(flag);
    } else {
        PUBaseColliderTranslator base;
        return base.translateChildProperty(compiler, node);
    }
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUBoxColliderTranslator)

bool PUCollisionAvoidanceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    float radius = 0;
    if (!r.is("avoidance_radius") || !r.real(&radius)) return false;
    puElementOf<PUCollisionAvoidanceAffector>(node)->setRadius(radius);
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUCollisionAvoidanceAffectorTranslator)

bool PUColorAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUColorAffector>(node);
    if (r.is("time_colour", "colour_aff_time_colour")) {
        if (!passValidatePropertyNumberOfValuesRange(compiler, r.prop, r.name(), 4, 5)) return false;
        // Time, red, green, blue and maybe alpha; a value that is no number keeps its place at 0.
        float parts[5] = {0, 0, 0, 0, 0};
        int n = 0;
        for (PUAbstractNode* value : r.prop->values) {
            float number = 0;
            if (getFloat(value, &number)) parts[n] = number;
            ++n;
        }
        affector->addColor(parts[0], Vec4(parts[1], parts[2], parts[3], parts[4]));
        return true;
    }
    if (r.is("colour_operation")) {
        std::string word;
        if (!r.word(&word)) return false;
        if (word == "set"sv) affector->setColorOperation(PUColorAffector::CAO_SET);
        else if (word == "multiply"sv) affector->setColorOperation(PUColorAffector::CAO_MULTIPLY);
        else return false;
        return true;
    }
    return false;
}
QL_PU_NO_CHILD_OBJECT(PUColorAffectorTranslator)

bool PUFlockCenteringAffectorTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode*) { return false; }
QL_PU_NO_CHILD_OBJECT(PUFlockCenteringAffectorTranslator)

bool PUForceFieldAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUForceFieldAffector>(node);
    float real = 0;
    unsigned count = 0;
    bool flag = false;
    Vec3 vector;
    std::string word;
    if (r.is("forcefield_type")) {
        if (!r.word(&word)) return false;
        if (word == "realtime"sv) affector->setForceFieldType(PUForceField::FF_REALTIME_CALC);
        else if (word == "matrix"sv) affector->setForceFieldType(PUForceField::FF_MATRIX_CALC);
        else return false;
    } else if (r.is("delta")) {
        if (!r.real(&real)) return false;
        affector->setDelta(real);
    } else if (r.is("force")) {
        if (!r.real(&real)) return false;
        affector->setScaleForce(real);
    } else if (r.is("octaves")) {
        if (!r.uint(&count)) return false;
        affector->setOctaves(static_cast<unsigned short>(count & 0xFFFF));
    } else if (r.is("frequency")) {
        if (!r.real(&real)) return false;
        affector->setFrequency(real);
    } else if (r.is("amplitude")) {
        if (!r.real(&real)) return false;
        affector->setAmplitude(real);
    } else if (r.is("persistence")) {
        if (!r.real(&real)) return false;
        affector->setPersistence(real);
    } else if (r.is("forcefield_size")) {
        if (!r.uint(&count)) return false;
        affector->setForceFieldSize(count);
    } else if (r.is("worldsize")) {
        if (!r.vector3(&vector)) return false;
        affector->setWorldSize(vector);
    } else if (r.is("ignore_negative_x")) {
        if (!r.flag(&flag)) return false;
        affector->setIgnoreNegativeX(flag);
    } else if (r.is("ignore_negative_y")) {
        if (!r.flag(&flag)) return false;
        affector->setIgnoreNegativeY(flag);
    } else if (r.is("ignore_negative_z")) {
        if (!r.flag(&flag)) return false;
        affector->setIgnoreNegativeZ(flag);
    } else if (r.is("movement")) {
        if (!r.vector3(&vector)) return false;
        affector->setMovement(vector);
    } else if (r.is("movement_frequency")) {
        if (!r.real(&real)) return false;
        affector->setMovementFrequency(real);
    } else {
        return false;
    }
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUForceFieldAffectorTranslator)

bool PUGeometryRotatorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* rotator = puElementOf<PUGeometryRotator>(node);
    if (r.is("use_own_rotation", "geom_rot_use_own_rotation")) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        rotator->setUseOwnRotationSpeed(flag);
    } else if (r.is("rotation_speed", "geom_rot_rotation_speed")) {
        float speed = 0;
        if (!r.real(&speed)) return false;
        rotator->setRotationSpeed(puFixedAttribute(speed));
    } else if (r.is("rotation_axis", "geom_rot_axis")) {
        Vec3 axis;
        if (!r.vector3(&axis)) return false;
        rotator->setRotationAxis(axis);
    } else {
        return false;
    }
    return true;
}
bool PUGeometryRotatorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    const std::string& cls = puObjectClassOf(node);
    if (cls != "rotation_speed"sv && cls != "geom_rot_rotation_speed"sv) return false;
    puElementOf<PUGeometryRotator>(node)->setRotationSpeed(puTranslateDynamicAttribute(compiler, node));
    return true;
}

bool PUGravityAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    float gravity = 0;
    if (!r.is("gravity") || !r.real(&gravity)) return false;
    puElementOf<PUGravityAffector>(node)->setGravity(gravity);
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUGravityAffectorTranslator)

bool PUInterParticleColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* collider = puElementOf<PUParticle3DInterParticleCollider>(node);
    if (r.is("adjustment", "ip_adjustment")) {
        float adjustment = 0;
        if (!r.real(&adjustment)) return false;
        collider->setAdjustment(adjustment);
        return true;
    }
    if (r.is("collision_response", "ip_collision_response")) {
        std::string word;
        if (!r.word(&word)) return false;
        if (word == "average_velocity"sv)
            collider->setInteraction(PUParticle3DInterParticleCollider::AVERAGE_VELOCITY);
        else if (word == "angle_based_velocity"sv)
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
    if (!r.is("acceleration", "jet_aff_accel") || !r.real(&acceleration)) return false;
    puElementOf<PUJetAffector>(node)->setDynAcceleration(puFixedAttribute(acceleration));
    return true;
}
bool PUJetAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    const std::string& cls = puObjectClassOf(node);
    if (cls != "acceleration"sv && cls != "jet_aff_accel"sv) return false;
    puElementOf<PUJetAffector>(node)->setDynAcceleration(puTranslateDynamicAttribute(compiler, node));
    return true;
}

bool PULineAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PULineAffector>(node);
    float value = 0;
    if (r.is("max_deviation", "line_aff_max_deviation")) {
        if (!r.real(&value)) return false;
        affector->setMaxDeviation(value);
    } else if (r.is("time_step", "line_aff_time_step")) {
        if (!r.real(&value)) return false;
        affector->setTimeStep(value);
    } else if (r.is("end", "line_aff_end")) {
        Vec3 end;
        if (!r.vector3(&end)) return false;
        affector->setEnd(end);
    } else if (r.is("drift", "line_aff_drift")) {
        if (!r.real(&value)) return false;
        affector->setDrift(value);
    } else {
        return false;
    }
    return true;
}
QL_PU_NO_CHILD_OBJECT(PULineAffectorTranslator)

bool PULinearForceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUBaseForceAffectorTranslator base;
    return base.translateChildProperty(compiler, node);
}
QL_PU_NO_CHILD_OBJECT(PULinearForceAffectorTranslator)

bool PUParticleFollowerTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* follower = puElementOf<PUParticleFollower>(node);
    float distance = 0;
    if (r.is("min_distance", "follower_min_distance")) {
        if (!r.real(&distance)) return false;
        follower->setMinDistance(distance);
    } else if (r.is("max_distance", "follower_max_distance")) {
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
    if (!r.is("path_follower_point") || !r.vector3(&point)) return false;
    puElementOf<PUPathFollower>(node)->addPoint(point);
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUPathFollowerTranslator)

bool PUPlaneColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    if (r.is("normal", "plane_collider_normal")) {
        Vec3 normal;
        if (!r.vector3(&normal)) return false;
        puElementOf<PUPlaneCollider>(node)->setNormal(normal);
        return true;
    }
    PUBaseColliderTranslator base;
    return base.translateChildProperty(compiler, node);
}
QL_PU_NO_CHILD_OBJECT(PUPlaneColliderTranslator)

bool PURandomiserTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* randomiser = puElementOf<PURandomiser>(node);
    float value = 0;
    if (r.is("max_deviation_x", "rand_aff_max_deviation_x")) {
        if (!r.real(&value)) return false;
        randomiser->setMaxDeviationX(value);
    } else if (r.is("max_deviation_y", "rand_aff_max_deviation_y")) {
        if (!r.real(&value)) return false;
        randomiser->setMaxDeviationY(value);
    } else if (r.is("max_deviation_z", "rand_aff_max_deviation_z")) {
        if (!r.real(&value)) return false;
        randomiser->setMaxDeviationZ(value);
    } else if (r.is("time_step", "rand_aff_time_step")) {
        if (!r.real(&value)) return false;
        randomiser->setTimeStep(value);
    } else if (r.is("use_direction", "rand_aff_direction")) {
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
ScaleSetter scaleSetterFor(const std::string& keyword) {
    if (keyword == "xyz_scale"sv) return &PUScaleAffector::setDynScaleXYZ;
    if (keyword == "x_scale"sv) return &PUScaleAffector::setDynScaleX;
    if (keyword == "y_scale"sv) return &PUScaleAffector::setDynScaleY;
    if (keyword == "z_scale"sv) return &PUScaleAffector::setDynScaleZ;
    return nullptr;
}
}  // namespace

bool PUScaleAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUScaleAffector>(node);
    if (ScaleSetter setter = scaleSetterFor(r.name())) {
        float scale = 0;
        if (!r.real(&scale)) return false;
        (affector->*setter)(puFixedAttribute(scale));
        return true;
    }
    if (r.is("since_start_system")) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        affector->setSinceStartSystem(flag);
        return true;
    }
    return false;
}
bool PUScaleAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    ScaleSetter setter = scaleSetterFor(puObjectClassOf(node));
    if (!setter) return false;
    (puElementOf<PUScaleAffector>(node)->*setter)(puTranslateDynamicAttribute(compiler, node));
    return true;
}

bool PUScaleVelocityAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUScaleVelocityAffector>(node);
    bool flag = false;
    if (r.is("velocity_scale")) {
        float scale = 0;
        if (!r.real(&scale)) return false;
        affector->setDynScaleVelocity(puFixedAttribute(scale));
    } else if (r.is("since_start_system")) {
        if (!r.flag(&flag)) return false;
        affector->setSinceStartSystem(flag);
    } else if (r.is("stop_at_flip")) {
        if (!r.flag(&flag)) return false;
        affector->setStopAtFlip(flag);
    } else {
        return false;
    }
    return true;
}
bool PUScaleVelocityAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    if (puObjectClassOf(node) != "velocity_scale"sv) return false;
    puElementOf<PUScaleVelocityAffector>(node)->setDynScaleVelocity(puTranslateDynamicAttribute(compiler, node));
    return true;
}

bool PUSineForceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* affector = puElementOf<PUSineForceAffector>(node);
    float frequency = 0;
    if (r.is("min_frequency", "sinef_aff_frequency_min")) {
        if (!r.real(&frequency)) return false;
        affector->setFrequencyMin(frequency);
        return true;
    }
    if (r.is("max_frequency", "sinef_aff_frequency_max")) {
        if (!r.real(&frequency)) return false;
        affector->setFrequencyMax(frequency);
        return true;
    }
    PUBaseForceAffectorTranslator base;
    return base.translateChildProperty(compiler, node);
}
QL_PU_NO_CHILD_OBJECT(PUSineForceAffectorTranslator)

bool PUSphereColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* collider = puElementOf<PUSphereCollider>(node);
    if (r.is("radius", "sphere_collider_radius")) {
        float radius = 0;
        if (!r.real(&radius)) return false;
        collider->setRadius(radius);
        return true;
    }
    if (r.is("inner_collision")) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        collider->setInnerCollision(flag);
        return true;
    }
    PUBaseColliderTranslator base;
    return base.translateChildProperty(compiler, node);
}
QL_PU_NO_CHILD_OBJECT(PUSphereColliderTranslator)

bool PUTextureAnimatorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* animator = puElementOf<PUTextureAnimator>(node);
    float step = 0;
    unsigned index = 0;
    if (r.is("time_step", "time_step_animation")) {
        if (!r.real(&step)) return false;
        animator->setAnimationTimeStep(step);
    } else if (r.is("start_texture_coords_range", "texture_coords_start")) {
        if (!r.uint(&index)) return false;
        animator->setTextureCoordsStart(static_cast<unsigned short>(index & 0xFFFF));
    } else if (r.is("end_texture_coords_range", "texture_coords_end")) {
        if (!r.uint(&index)) return false;
        animator->setTextureCoordsEnd(static_cast<unsigned short>(index & 0xFFFF));
    } else if (r.is("texture_animation_type")) {
        std::string word;
        if (!r.word(&word)) return false;
        if (word == "loop"sv) animator->setTextureAnimationType(PUTextureAnimator::TAT_LOOP);
        else if (word == "up_down"sv) animator->setTextureAnimationType(PUTextureAnimator::TAT_UP_DOWN);
        else if (word == "random"sv) animator->setTextureAnimationType(PUTextureAnimator::TAT_RANDOM);
        else return false;
    } else if (r.is("texture_start_random")) {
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
    if (r.is("use_own_rotation", "tex_rot_use_own_rotation")) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        rotator->setUseOwnRotationSpeed(flag);
    } else if (r.is("rotation_speed", "tex_rot_speed")) {
        if (!r.real(&value)) return false;
        rotator->setRotationSpeed(puFixedAttribute(value));
    } else if (r.is("rotation", "tex_rot_rotation")) {
        if (!r.real(&value)) return false;
        rotator->setRotation(puFixedAttribute(value));
    } else {
        return false;
    }
    return true;
}
bool PUTextureRotatorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    const std::string& cls = puObjectClassOf(node);
    auto* rotator = puElementOf<PUTextureRotator>(node);
    if (cls == "rotation_speed"sv || cls == "tex_rot_speed"sv) {
        rotator->setRotationSpeed(puTranslateDynamicAttribute(compiler, node));
    } else if (cls == "rotation"sv || cls == "tex_rot_rotation"sv) {
        rotator->setRotation(puTranslateDynamicAttribute(compiler, node));
    } else {
        return false;
    }
    return true;
}

bool PUVelocityMatchingAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    float radius = 0;
    if (!r.is("radius", "velocity_matching_radius") || !r.real(&radius)) return false;
    puElementOf<PUVelocityMatchingAffector>(node)->setRadius(radius);
    return true;
}
QL_PU_NO_CHILD_OBJECT(PUVelocityMatchingAffectorTranslator)

bool PUVortexAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* vortex = puElementOf<PUVortexAffector>(node);
    if (r.is("rotation_axis", "vortex_aff_vector")) {
        Vec3 axis;
        if (!r.vector3(&axis)) return false;
        vortex->setRotationVector(axis);
        return true;
    }
    if (r.is("rotation_speed", "vortex_aff_speed")) {
        float speed = 0;
        if (!r.real(&speed)) return false;
        vortex->setRotationSpeed(puFixedAttribute(speed));
        return true;
    }
    return false;
}
bool PUVortexAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    const std::string& cls = puObjectClassOf(node);
    if (cls != "rotation_speed"sv && cls != "vortex_aff_speed"sv) return false;
    puElementOf<PUVortexAffector>(node)->setRotationSpeed(puTranslateDynamicAttribute(compiler, node));
    return true;
}

NS_QL_END
