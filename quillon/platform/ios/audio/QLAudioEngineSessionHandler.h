#pragma once
// quillchime::AudioEngineSessionHandler: keeps an OpenAL context usable across audio-session
// interruptions. When one begins no context is current; when it ends the session is activated
// again and the stored context made current, or, while the application is not active, once it
// becomes active (with the ambient category). Nothing creates a handler by default: an audio
// engine that wants this stores its context with setContext and makes one handler. Work is done
// on the thread that delivers the notification.
#include <cstdint>

#include "phone/foundation/NotificationCenter.h"

namespace quillchime {

class AudioEngineSessionHandler {
public:
    // The process-wide context to restore (an ALCcontext*; null by default).
    static void setContext(void* context);
    static void* context();
    static bool resetPending();

    AudioEngineSessionHandler();
    ~AudioEngineSessionHandler();
    AudioEngineSessionHandler(const AudioEngineSessionHandler&) = delete;
    AudioEngineSessionHandler& operator=(const AudioEngineSessionHandler&) = delete;

    // An interruption notification of the audio session or the application becoming active.
    void handleInterruption(const phone::Notification& notification);
    // The older session interface's listener: state 1 begins an interruption, 0 ends it.
    static void audioSessionInterruptionListener(void* clientData, uint32_t interruptionState);

private:
    phone::ObserverToken _interruptionObserver;
    phone::ObserverToken _activeObserver;
};

}  // namespace quillchime
