#pragma once
#include "quillon/editor-support/quillwork/QLDisplayData.h"

namespace quillwork {

class ParticleDisplayData : public DisplayData {
public:
    static ParticleDisplayData* create() {
        auto* d = new ParticleDisplayData();
        d->autorelease();
        return d;
    }
    ParticleDisplayData() { displayType = DisplayType::Particle; }
};

}  // namespace quillwork
