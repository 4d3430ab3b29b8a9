/*
 * Holds the run settings in memory and mirrors each change into one stored dictionary. The
 * constructor loads the voice packs and then either reads the stored settings or, on first use,
 * sets the defaults through the setters. After that getters answer from memory, and setters update
 * the field and pass the value to cacheDataWishValue, the one place that writes.
 */
#include "app/Services/ZRRunConfigService.h"

#include <memory>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/LenientJson.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/PropertyList.h"
#include "phone/foundation/UserDefaults.h"

namespace {
// The instance sits in a resettable pointer so that resetSharedService can destroy it. References
// obtained from sharedService() earlier dangle after that, so fetch the service anew instead of
// keeping it.
std::unique_ptr<ZRRunConfigService>& zrRunConfigShared() {
    static std::unique_ptr<ZRRunConfigService> s;
    return s;
}
}  // namespace

ZRRunConfigService& ZRRunConfigService::sharedService() {
    auto& s = zrRunConfigShared();
    if (!s) s.reset(new ZRRunConfigService());
    return *s;
}

void ZRRunConfigService::resetSharedService() { zrRunConfigShared().reset(); }

ZRRunConfigService::ZRRunConfigService() {
    mapTypeArray_ = {"平面地图", "卫星地图"};
    voiceFrequencyArray_ = {"0.5公里", "1公里", "2公里", "5公里"};

    std::string path = phone::AppFolders::pathForResource("audioConfig", "plist");
    std::string error;
    auto list = path.empty() ? std::nullopt : phone::PropertyList::readFile(path, &error);
    if (list && list->is_array()) {
        // Entries that do not convert are skipped, so voiceTypeIndex_ counts the packs kept, not
        // the entries of the file.
        for (const auto& entry : *list)
            if (auto c = ZRRunAudioConfig::fromJson(entry)) voiceTypeArray_.push_back(*c);
    } else {
        phone::Logger::shared().error("audioConfig.plist 读取失败 " + error);
    }

    phone::Json stored = phone::UserDefaults::standard().objectForKey(kConfigKey);
    if (stored.is_object()) {
        // A missing key or a value not readable as a boolean counts as off.
        auto flag = [&](const char* key) {
            return stored.contains(key) && phone::LenientJson::boolValue(stored[key]).value_or(false);
        };
        voice_ = flag(kVoiceKey);
        suspend_ = flag(kSuspendKey);
        screen_ = flag(kScreenKey);
        lock_ = flag(kLockKey);
        mapTypeIndex_ = stored.contains(kMapTypeIndexKey)
                            ? phone::LenientJson::integerValue(stored[kMapTypeIndexKey]).value_or(0)
                            : 0;
        // A missing key gives index 1, 1000 m; a value that is no integer gives index 0, 500 m.
        voiceFrequencyIndex_ = stored.contains(kVoiceFrequencyKey)
                                   ? phone::LenientJson::integerValue(stored[kVoiceFrequencyKey]).value_or(0)
                                   : 1;
        voiceTypeIndex_ = stored.contains(kVoiceTypeKey) ? stored[kVoiceTypeKey] : phone::Json(1);
    } else {
        // The setters store these defaults. setSuspend(false) equals the initial value and writes
        // nothing, which reads back as off all the same.
        setVoice(true);
        setSuspend(false);
        setMapTypeIndex(0);
        setVoiceFrequencyIndex(1);
        setVoiceTypeIndex(1);
    }
}

std::optional<ZRRunAudioConfig> ZRRunConfigService::voiceConfig() const {
    auto index = phone::LenientJson::integerValue(voiceTypeIndex_);
    // The stored index may not fit the list: index 1 with a single pack gives nothing.
    if (!index || *index < 0 || *index >= static_cast<int64_t>(voiceTypeArray_.size())) return std::nullopt;
    return voiceTypeArray_[size_t(*index)];
}

void ZRRunConfigService::setVoice(bool on) {
    if (on == voice_) return;
    voice_ = on;
    cacheDataWishValue(on ? 1 : 0, kVoiceKey);
}

void ZRRunConfigService::setSuspend(bool on) {
    if (on == suspend_) return;
    suspend_ = on;
    cacheDataWishValue(on ? 1 : 0, kSuspendKey);
}

void ZRRunConfigService::setLock(bool on) {
    if (on == lock_) return;
    lock_ = on;
    cacheDataWishValue(on ? 1 : 0, kLockKey);
}

void ZRRunConfigService::setScreen(bool on) {
    if (on == screen_) return;
    screen_ = on;
    cacheDataWishValue(on ? 1 : 0, kScreenKey);
}

void ZRRunConfigService::setMapTypeIndex(std::optional<int64_t> index) {
    if (!index) return;
    // The field starts empty, so the first index is stored even when it is 0.
    if (mapTypeIndex_ && *mapTypeIndex_ == *index) return;
    mapTypeIndex_ = index;
    cacheDataWishValue(*index, kMapTypeIndexKey);
}

void ZRRunConfigService::setVoiceFrequencyIndex(int64_t index) {
    // Not range-checked; voiceFrequencyValue turns an unknown index into 1000 m.
    voiceFrequencyIndex_ = index;
    cacheDataWishValue(index, kVoiceFrequencyKey);
}

void ZRRunConfigService::setVoiceTypeIndex(const phone::Json& index) {
    voiceTypeIndex_ = index;
    cacheDataWishValue(index, kVoiceTypeKey);
}

// Reads the whole dictionary, changes one key and writes it back, so the other settings survive.
// Anything stored that is not a dictionary is replaced by a new one.
void ZRRunConfigService::cacheDataWishValue(const phone::Json& value, const std::string& key) {
    auto& defaults = phone::UserDefaults::standard();
    phone::Json dict = defaults.objectForKey(kConfigKey);
    if (!dict.is_object()) dict = phone::Json::object();
    dict[key] = value;
    defaults.setObject(kConfigKey, dict);
    defaults.synchronize();
}

// The cases follow the order of voiceFrequencyArray_, so both must change together: index 2 is the
// title "2公里" and 2000 m.
int32_t ZRRunConfigService::voiceFrequencyValue(int32_t index) {
    switch (index) {
        case 0: return 500;
        case 1: return 1000;
        case 2: return 2000;
        case 3: return 5000;
        default: return 1000;
    }
}

int32_t ZRRunConfigService::voiceFrequencyValue() const {
    return voiceFrequencyValue(static_cast<int32_t>(voiceFrequencyIndex_));
}
