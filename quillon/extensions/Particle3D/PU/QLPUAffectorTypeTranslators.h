#pragma once
// The translators of the properties (and dynamic-attribute blocks) only one affector type has,
// one per type name of the affector manager, with the two shared by the force affectors and the
// colliders. Each finds its affector in the context of the child's parent node.
#include "quillon/extensions/Particle3D/PU/QLPUEmitterTypeTranslators.h"

NS_QL_BEGIN

QL_PU_TYPE_TRANSLATOR(PUAlignAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUBaseColliderTranslator);
QL_PU_TYPE_TRANSLATOR(PUBaseForceAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUBoxColliderTranslator);
QL_PU_TYPE_TRANSLATOR(PUCollisionAvoidanceAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUColorAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUFlockCenteringAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUForceFieldAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUGeometryRotatorTranslator);
QL_PU_TYPE_TRANSLATOR(PUGravityAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUInterParticleColliderTranslator);
QL_PU_TYPE_TRANSLATOR(PUJetAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PULineAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PULinearForceAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUParticleFollowerTranslator);
QL_PU_TYPE_TRANSLATOR(PUPathFollowerTranslator);
QL_PU_TYPE_TRANSLATOR(PUPlaneColliderTranslator);
QL_PU_TYPE_TRANSLATOR(PURandomiserTranslator);
QL_PU_TYPE_TRANSLATOR(PUScaleAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUScaleVelocityAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUSineForceAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUSphereColliderTranslator);
QL_PU_TYPE_TRANSLATOR(PUTextureAnimatorTranslator);
QL_PU_TYPE_TRANSLATOR(PUTextureRotatorTranslator);
QL_PU_TYPE_TRANSLATOR(PUVelocityMatchingAffectorTranslator);
QL_PU_TYPE_TRANSLATOR(PUVortexAffectorTranslator);

NS_QL_END
