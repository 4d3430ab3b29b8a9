/*
 * Reads a voice pack from its list entry and finds its folder and clips on disk. clipPath builds
 * on path(), and both answer with an empty string when a name is refused or nothing is found.
 */
#include "app/Records/ZRRunAudioConfig.h"

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/LenientJson.h"

namespace {
// A single path component that stays where it is put.
bool zrAudioConfigPlainName(const std::string& s) {
    // The NUL test matters because a std::string can hold one, while a C file call would stop
    // reading the path there.
    return !s.empty() && s != "." && s != ".." && s.find('/') == std::string::npos &&
           s.find('\\') == std::string::npos && s.find('\0') == std::string::npos;
}
}  // namespace

std::optional<ZRRunAudioConfig> ZRRunAudioConfig::fromJson(const phone::Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    ZRRunAudioConfig c;
    // A missing key or a value that cannot be converted gives 0 or empty text, so the entry still
    // loads.
    if (entry.contains("configId")) c.configId = phone::LenientJson::integerValue(entry["configId"]).value_or(0);
    if (entry.contains("name")) c.name = phone::LenientJson::stringValue(entry["name"]).value_or("");
    if (entry.contains("value")) c.value = phone::LenientJson::stringValue(entry["value"]).value_or("");
    if (entry.contains("image")) c.image = phone::LenientJson::stringValue(entry["image"]).value_or("");
    return c;
}

std::string ZRRunAudioConfig::path() const {
    // The second test also refuses dots inside a name, such as "a..b", which the plain-name test
    // lets through.
    if (!zrAudioConfigPlainName(value) || value.find("..") != std::string::npos) return {};
    for (const auto& root : phone::AppFolders::bundleRoots()) {
        std::string p = root + "/" + value;
        if (phone::AppFolders::directoryExists(p)) return p;
    }
    return {};
}

std::string ZRRunAudioConfig::clipPath(const std::string& clip) const {
    if (!zrAudioConfigPlainName(clip)) return {};
    std::string folder = path();
    if (folder.empty()) return {};
    std::string file = folder + "/" + clip + ".mp3";
    return phone::AppFolders::fileExists(file) ? file : std::string();
}
