#pragma once
// quillon::PUEmitterManager: makes an emitter of a kind from its type name (the script's word);
// copying a system re-creates its emitters this way.
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class PUEmitter;
class PUScriptTranslator;

class PUEmitterManager {
public:
    static PUEmitterManager* getInstance();
    // A new autoreleased emitter ("Box", "Circle", "Line", "MeshSurface", "Point", "Position",
    // "Slave", "SphereSurface"), or null for any other name.
    PUEmitter* createEmitter(const std::string& type);
    // The translator of the properties only this type has (the same one for every call, alive
    // until the process ends), or null for an unknown name.
    PUScriptTranslator* getTranslator(const std::string& type);
};

NS_QL_END
