#pragma once
// quillon::PUDynamicAttributeTranslator: reads a dynamic-attribute block ("velocity dyn_random
// { min 2 max 5 }") into a new attribute, left in the block node's `context` for the caller,
// which takes it over. A block of an unknown kind gives a fixed attribute of 0.
#include "quillon/extensions/Particle3D/PU/QLPUScriptTranslator.h"

NS_QL_BEGIN

class PUDynamicAttribute;

class PUDynamicAttributeTranslator : public PUScriptTranslator {
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

private:
    PUDynamicAttribute* _dynamicAttribute = nullptr;  // not owned
};

NS_QL_END
