#pragma once
// quillchime::QCEngineThread: hands work from the audio layer's worker threads to the thread that
// runs the engine. The work goes to the running Director's scheduler (after the next tick's
// updates); while no Director runs, to the phone's main run loop, where the engine runs too.
#include <functional>

namespace quillon {
class Scheduler;
}

namespace quillchime {

class QCEngineThread {
public:
    using SchedulerProvider = std::function<quillon::Scheduler*()>;

    // Any thread. fn never runs inside the caller.
    static void perform(std::function<void()> fn);
    // Replaces the lookup of the scheduler (tests); an empty provider restores the Director's.
    static void setSchedulerProvider(SchedulerProvider provider);
};

}  // namespace quillchime
