#pragma once
// quillon::PUBehaviourManager: makes behaviours by their type name (the scripts' word, "Slave")
// and hands out the translator of that type's properties.
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class PUBehaviour;
class PUScriptTranslator;

class PUBehaviourManager {
public:
    static PUBehaviourManager* getInstance();
    // A new autoreleased behaviour of the kind; null for an unknown name.
    PUBehaviour* createBehaviour(const std::string& type);
    // The same translator for every call, alive until the process ends; null for an unknown name.
    PUScriptTranslator* getTranslator(const std::string& type);

private:
    PUBehaviourManager() = default;
};

NS_QL_END
