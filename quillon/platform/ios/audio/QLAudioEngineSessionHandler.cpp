/*
 * Takes the OpenAL context out of use while an audio interruption lasts and puts the stored one
 * back afterwards. Two routes lead here: notifications, which the constructor subscribes to and
 * handleInterruption sorts by name, and the static listener, which needs no handler object. Both
 * restore the same process-wide context, so setContext has to run before an interruption ends. An
 * end that arrives while the application is not active is remembered in a shared flag and finished
 * by the next activation notification.
 */
#include "quillon/platform/ios/audio/QLAudioEngineSessionHandler.h"

#include <AL/alc.h>

#include <atomic>
#include <cstdio>

#include "phone/foundation/Error.h"
#include "phone/foundation/Logger.h"
#include "phone/media/AudioSession.h"
#include "phone/ui/Application.h"

namespace quillchime {

namespace {

std::atomic<void*> s_context{nullptr};
std::atomic<bool> s_resetPending{false};

// With nothing stored this passes null, which leaves no context current.
void restoreContext() { alcMakeContextCurrent(static_cast<ALCcontext*>(s_context.load())); }

}  // namespace

void AudioEngineSessionHandler::setContext(void* context) { s_context.store(context); }
void* AudioEngineSessionHandler::context() { return s_context.load(); }
bool AudioEngineSessionHandler::resetPending() { return s_resetPending.load(); }

AudioEngineSessionHandler::AudioEngineSessionHandler() {
    auto& center = phone::NotificationCenter::defaultCenter();
    // Interruptions are taken from the shared session alone, activation from any sender. Both
    // callbacks capture this, so the tokens are kept for the destructor to unregister.
    _interruptionObserver = center.addObserver(
        phone::AudioSession::kInterruptionNotification, [this](const phone::Notification& n) { handleInterruption(n); },
        &phone::AudioSession::sharedInstance());
    _activeObserver = center.addObserver(phone::Application::kDidBecomeActiveNotification,
                                         [this](const phone::Notification& n) { handleInterruption(n); });
}

AudioEngineSessionHandler::~AudioEngineSessionHandler() {
    auto& center = phone::NotificationCenter::defaultCenter();
    center.removeObserver(_interruptionObserver);
    center.removeObserver(_activeObserver);
}

void AudioEngineSessionHandler::handleInterruption(const phone::Notification& notification) {
    auto& session = phone::AudioSession::sharedInstance();
    if (notification.name == phone::AudioSession::kInterruptionNotification) {
        const auto& info = notification.userInfo;
        // A notification without an integer interruption type is dropped and the context stays as
        // it was.
        if (!info.is_object() || !info.contains(phone::AudioSession::kInterruptionTypeKey) ||
            !info[phone::AudioSession::kInterruptionTypeKey].is_number_integer())
            return;
        auto type = info[phone::AudioSession::kInterruptionTypeKey].get<int64_t>();
        if (type == phone::AudioSession::InterruptionTypeBegan) {
            alcMakeContextCurrent(nullptr);
        } else if (type == phone::AudioSession::InterruptionTypeEnded) {
            if (phone::Application::shared().applicationState() != phone::ApplicationState::Active) {
                // For example, a call ends while the application is still in the background: the
                // flag is set, the context stays detached, and the activation branch below does
                // the rest.
                s_resetPending.store(true);
            } else {
                // A refused activation does not stop the context from being restored.
                try {
                    session.setActive(true);
                } catch (const phone::Exception&) {
                }
                restoreContext();
            }
        }
        return;
    }
    // The name is tested first, so other notifications leave the flag alone. The exchange reads
    // and clears it in one step, so one deferred end is handled once and an ordinary activation
    // changes nothing.
    if (notification.name == phone::Application::kDidBecomeActiveNotification && s_resetPending.exchange(false)) {
        try {
            session.setCategory(phone::AudioSession::kCategoryAmbient);
        } catch (const phone::Exception&) {
            std::printf("Fail to set audio session.\n");
            std::fflush(stdout);
            return;
        }
        try {
            session.setActive(true);
        } catch (const phone::Exception&) {
        }
        restoreContext();
    }
}

// Unlike handleInterruption, this neither looks at the application state nor touches the pending
// flag: state 0 restores the context at once, and other values are ignored.
void AudioEngineSessionHandler::audioSessionInterruptionListener(void*, uint32_t interruptionState) {
    if (interruptionState == 1) {
        alcMakeContextCurrent(nullptr);
    } else if (interruptionState == 0) {
        try {
            phone::AudioSession::sharedInstance().setActive(true);
        } catch (const phone::Exception& e) {
            // The log writes each message as one line.
            phone::Logger::shared().error("Error setting audio session active! " + std::to_string(e.error().code));
        }
        restoreContext();
    }
}

}  // namespace quillchime
