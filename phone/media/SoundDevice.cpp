#include "phone/media/SoundDevice.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "phone/foundation/Logger.h"

namespace phone {

namespace sound_device {

// The shape of ALSA's error handler (variadic, so it is declared as such).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes each step of a failed device search to stderr unless the process gives it a
// handler; the library is the one the sound library loads, so it is looked up, not linked.
void quietSoundLibraries() {
    // Read when the sound library first starts; a level the user set is kept.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaError);
    }
}

std::atomic<bool> reportedMissing{false};

}  // namespace sound_device

ALCdevice* SoundDevice::openDefault() {
    static std::once_flag quiet;
    std::call_once(quiet, sound_device::quietSoundLibraries);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device && !sound_device::reportedMissing.exchange(true))
        Logger::shared().info("audio: no sound device, sounds are timed but not heard");
    return device;
}

}  // namespace phone
