/*
 * Delays each answer by a timer on the main run loop, and compares generation numbers so that
 * reset() silences those still waiting.
 */
#include "phone/media/MuteSwitch.h"

#include "phone/foundation/RunLoop.h"

namespace phone {

MuteSwitch& MuteSwitch::shared() {
    static MuteSwitch s;
    return s;
}

void MuteSwitch::detect(std::function<void(bool muted)> report) {
    unsigned gen = generation_;
    RunLoop::main().postAfter(kDetectionTime, [this, gen, report = std::move(report)] {
        if (gen == generation_ && report) report(muted_);
    });
}

void MuteSwitch::reset() {
    muted_ = false;
    ++generation_;
}

}  // namespace phone
