/*
 * Looks up a scheduler under a lock and queues the work there, or on the main run loop when the
 * lookup gives none.
 */
#include "quillon/platform/ios/audio/QLEngineThread.h"

#include <mutex>

#include "phone/foundation/RunLoop.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"

namespace quillchime {

namespace {

// A function-local static is built on first use, so it is ready however early a caller comes.
std::mutex& providerMutex() {
    static std::mutex m;
    return m;
}

QCEngineThread::SchedulerProvider& provider() {
    static QCEngineThread::SchedulerProvider p;
    return p;
}

}  // namespace

void QCEngineThread::perform(std::function<void()> fn) {
    quillon::Scheduler* scheduler = nullptr;
    {
        std::lock_guard<std::mutex> lock(providerMutex());
        // The provider runs with the mutex held, so it must not call perform or
        // setSchedulerProvider itself.
        if (provider()) {
            scheduler = provider()();
        } else if (quillon::Director* director = quillon::Director::getInstanceIfExists()) {
            scheduler = director->getScheduler();
        }
    }
    if (scheduler)
        scheduler->performFunctionInEngineThread(fn);
    else
        phone::RunLoop::main().post(std::move(fn));
}

void QCEngineThread::setSchedulerProvider(SchedulerProvider p) {
    std::lock_guard<std::mutex> lock(providerMutex());
    provider() = std::move(p);
}

}  // namespace quillchime
