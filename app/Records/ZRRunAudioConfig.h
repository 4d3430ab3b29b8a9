#pragma once
// One voice pack of the resource list "audioConfig": its id, display name, picture and the
// folder of its clips ("<value>" inside the app's resources, holding "<clip>.mp3").
#include <cstdint>
#include <optional>
#include <string>

#include "phone/foundation/Json.h"

class ZRRunAudioConfig {
public:
    int64_t configId = 0;
    std::string name;
    std::string value;  // the pack's folder name
    std::string image;

    // The list entry's "configId", "name", "value" and "image" (unknown keys are ignored);
    // nullopt for an entry that is not a dictionary.
    static std::optional<ZRRunAudioConfig> fromJson(const phone::Json& entry);

    // The pack's folder: the first resource root that holds `value`; empty when none does or
    // when `value` would leave the resources (a "/" or ".." in it, or nothing at all).
    std::string path() const;
    // The file of a clip ("<clip>.mp3" in the pack), or empty when the pack lacks it or the
    // name is not a plain clip name.
    std::string clipPath(const std::string& clip) const;
};
