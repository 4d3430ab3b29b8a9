#pragma once
// The generic element translators: each takes an element object's type word, asks the element
// manager of its kind for the type's translator and a new element (and skips the object when
// either is missing), adds the element to its owner, reads the properties every element of its
// kind shares, and offers the rest to the type translator.
#include "quillon/extensions/Particle3D/PU/QLPUScriptTranslator.h"

NS_QL_BEGIN

class PUAffector;
class PUBehaviour;
class PUEmitter;
class PUEventHandler;

class PUEmitterTranslator : public PUScriptTranslator {
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

private:
    PUEmitter* _emitter = nullptr;  // not retained
};

class PUAffectorTranslator : public PUScriptTranslator {
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

private:
    PUAffector* _affector = nullptr;  // not retained
};

class PUEventHandlerTranslator : public PUScriptTranslator {
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

private:
    PUEventHandler* _handler = nullptr;  // not retained
};

class PUBehaviourTranslator : public PUScriptTranslator {
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

private:
    PUBehaviour* _behaviour = nullptr;  // not retained
};

NS_QL_END
