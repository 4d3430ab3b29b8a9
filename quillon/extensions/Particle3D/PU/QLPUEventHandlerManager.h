#pragma once
// quillon::PUEventHandlerManager: makes eventHandlers by their type name (the names the particle scripts
// use); copying a system re-creates its components this way.
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class PUEventHandler;
class PUScriptTranslator;

class PUEventHandlerManager {
public:
    static PUEventHandlerManager* getInstance();
    // A new autoreleased eventHandler of the kind, its type name set; null for an unknown name.
    PUEventHandler* createEventHandler(const std::string& type);
    // The translator of the properties only this type has (the same one for every call, alive
    // until the process ends), or null for an unknown name.
    PUScriptTranslator* getTranslator(const std::string& type);

private:
    PUEventHandlerManager() = default;
};

NS_QL_END
