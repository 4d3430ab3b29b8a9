#pragma once
// The translators of the properties only one emitter type has, one per type name of the
// emitter manager. Each finds its emitter in the context of the property's parent node.
#include "quillon/extensions/Particle3D/PU/QLPUScriptTranslator.h"

NS_QL_BEGIN

#define QL_PU_TYPE_TRANSLATOR(Name)                                                        \
    class Name : public PUScriptTranslator {                                               \
    public:                                                                                \
        bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override; \
        bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;   \
    }

QL_PU_TYPE_TRANSLATOR(QLPUBoxEmitterTranslator);
QL_PU_TYPE_TRANSLATOR(PUCircleEmitterTranslator);
QL_PU_TYPE_TRANSLATOR(PULineEmitterTranslator);
QL_PU_TYPE_TRANSLATOR(PUMeshSurfaceEmitterTranslator);
QL_PU_TYPE_TRANSLATOR(PUPointEmitterTranslator);
QL_PU_TYPE_TRANSLATOR(PUPositionEmitterTranslator);
QL_PU_TYPE_TRANSLATOR(PUSlaveEmitterTranslator);
QL_PU_TYPE_TRANSLATOR(PUSphereSurfaceEmitterTranslator);

NS_QL_END
