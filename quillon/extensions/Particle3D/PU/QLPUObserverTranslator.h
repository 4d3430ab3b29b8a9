#pragma once
// quillon::PUObserverTranslator: the generic observer translator. It makes the observer its type
// word names, adds it to the technique's system, reads the four properties all observers share
// and offers the rest to the observer type's translator; "handler" objects inside become the
// observer's event handlers.
#include "quillon/extensions/Particle3D/PU/QLPUScriptTranslator.h"

NS_QL_BEGIN

class PUObserver;

class PUObserverTranslator : public PUScriptTranslator {
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

private:
    PUObserver* _observer = nullptr;  // not retained
};

NS_QL_END
