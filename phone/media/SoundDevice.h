#pragma once
// The process's way to the default sound device, shared by the app's players and the engine's
// sound engine.
#include <AL/alc.h>

namespace phone {

class SoundDevice {
public:
    // Opens the default output device, or nullptr when the machine has none. The sound libraries'
    // own complaints about a missing device are kept off the terminal; instead the first failure
    // in the process logs one line, and later ones nothing.
    static ALCdevice* openDefault();
};

}  // namespace phone
