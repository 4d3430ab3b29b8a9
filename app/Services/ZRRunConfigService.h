#pragma once
// The user's run settings, kept in one dictionary of the user defaults
// ("ZR_USER_RUN_CONFIG_KEY"), with the option titles the settings screens show and the voice
// packs of the resource list "audioConfig". Every setter writes at once. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Records/ZRRunAudioConfig.h"
#include "phone/foundation/Json.h"

class ZRRunConfigService {
public:
    static constexpr const char* kConfigKey = "ZR_USER_RUN_CONFIG_KEY";
    static constexpr const char* kVoiceKey = "ZR_USER_RUN_CONFIG_VOICE_KEY";
    static constexpr const char* kSuspendKey = "ZR_USER_RUN_CONFIG_SUSPEND_KEY";
    static constexpr const char* kLockKey = "ZR_USER_RUN_CONFIG_LOCK_KEY";
    static constexpr const char* kScreenKey = "ZR_USER_RUN_CONFIG_SCREEN_KEY";
    static constexpr const char* kMapTypeIndexKey = "ZR_USER_RUN_CONFIG_MAPTYPEINDEX_KEY";
    static constexpr const char* kVoiceFrequencyKey = "ZR_USER_RUN_CONFIG_VOICE_FREQUENCY_KEY";
    static constexpr const char* kVoiceTypeKey = "ZR_USER_RUN_CONFIG_VOICE_TYPE_KEY";

    // Created on first use from the stored settings (the defaults written when none are stored).
    static ZRRunConfigService& sharedService();
    // Drops the shared instance, so the next sharedService() reads the defaults again (tests
    // and a user switch).
    static void resetSharedService();

    bool voice() const { return voice_; }
    bool suspend() const { return suspend_; }
    bool lock() const { return lock_; }
    bool screen() const { return screen_; }
    std::optional<int64_t> mapTypeIndex() const { return mapTypeIndex_; }
    int64_t voiceFrequencyIndex() const { return voiceFrequencyIndex_; }
    // As stored: normally a number.
    const phone::Json& voiceTypeIndex() const { return voiceTypeIndex_; }
    const std::vector<std::string>& mapTypeArray() const { return mapTypeArray_; }
    const std::vector<std::string>& voiceFrequencyArray() const { return voiceFrequencyArray_; }
    const std::vector<ZRRunAudioConfig>& voiceTypeArray() const { return voiceTypeArray_; }
    // The pack at voiceTypeIndex; nullopt when the list has none there.
    std::optional<ZRRunAudioConfig> voiceConfig() const;

    void setVoice(bool on);
    void setSuspend(bool on);
    void setLock(bool on);
    void setScreen(bool on);
    // nullopt does nothing; an equal value writes nothing.
    void setMapTypeIndex(std::optional<int64_t> index);
    void setVoiceFrequencyIndex(int64_t index);
    void setVoiceTypeIndex(const phone::Json& index);

    void cacheDataWishValue(const phone::Json& value, const std::string& key);

    // 500, 1000, 2000, 5000 m for 0..3; 1000 for any other index.
    static int32_t voiceFrequencyValue(int32_t index);
    int32_t voiceFrequencyValue() const;

private:
    ZRRunConfigService();
    bool voice_ = false;
    bool suspend_ = false;
    bool lock_ = false;
    bool screen_ = false;
    std::optional<int64_t> mapTypeIndex_;
    int64_t voiceFrequencyIndex_ = 1;
    phone::Json voiceTypeIndex_ = 1;
    std::vector<std::string> mapTypeArray_;
    std::vector<std::string> voiceFrequencyArray_;
    std::vector<ZRRunAudioConfig> voiceTypeArray_;
};
