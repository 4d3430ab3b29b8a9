#pragma once
// quillon::PUObserverManager: makes observers by their type name (the names the particle scripts
// use); copying a system re-creates its components this way.
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class PUObserver;
class PUScriptTranslator;

class PUObserverManager {
public:
    static PUObserverManager* getInstance();
    // A new autoreleased observer of the kind, its type name set; null for an unknown name.
    PUObserver* createObserver(const std::string& type);
    // The translator of the properties only this type has (the same one for every call, alive
    // until the process ends), or null for an unknown name.
    PUScriptTranslator* getTranslator(const std::string& type);

private:
    PUObserverManager() = default;
};

NS_QL_END
