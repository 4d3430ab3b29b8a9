#pragma once
#include <string>
#include <vector>

#include "quillon/base/QLMap.h"
#include "quillon/editor-support/quillwork/QLMovementData.h"

namespace quillwork {

class AnimationData : public quillon::Ref {
public:
    static AnimationData* create();
    // Stores the movement under its name and lists the name (on every call, also when it
    // replaced one of the same name).
    void addMovement(MovementData* movData) {
        movementDataDic.insert(movData->name, movData);
        movementNames.push_back(movData->name);
    }
    MovementData* getMovement(const std::string& movementName) { return movementDataDic.at(movementName); }
    ssize_t getMovementCount() const { return static_cast<ssize_t>(movementDataDic.size()); }

    std::string name;
    quillon::Map<std::string, MovementData*> movementDataDic;
    std::vector<std::string> movementNames;
};

}  // namespace quillwork
