#pragma once
// quillon::PUEmitterManager: makes an emitter of a kind from its type name (the script's word);
// copying a system re-creates its emitters this way.
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class PUEmitter;

class PUEmitterManager {
public:
    static PUEmitterManager* getInstance();
    // A new autoreleased emitter ("Box", "Circle", "Line", "MeshSurface", "Point", "Position",
    // "Slave", "SphereSurface"), or null for any other name.
    PUEmitter* createEmitter(const std::string& type);
};

NS_QL_END
