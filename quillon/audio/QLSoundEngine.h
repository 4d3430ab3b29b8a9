#pragma once
// quillchime::QCSoundEngine: the sound-effects player. It owns the OpenAL device and context, a
// table of sample buffers by sound id, at most 32 sources, and their division into groups from
// which plays take sources in rotation. Engine thread only; refusals come back in band.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace quillchime {

constexpr uint32_t QC_MUTE = 0x0FEEDBAB;
constexpr uint32_t QC_NO_SOURCE = 0x0FEEDFAC;

class QCSoundEngine {
public:
    static constexpr int kSourceLimit = 32;

    QCSoundEngine();
    ~QCSoundEngine();
    QCSoundEngine(const QCSoundEngine&) = delete;
    QCSoundEngine& operator=(const QCSoundEngine&) = delete;

    // Group sizes in order; sizes that would pass the number of sources are clipped to what is
    // left, so no group reaches past the source table.
    void defineSourceGroups(const std::vector<int>& sizes);
    void setSourceGroupNonInterruptible(int groupId, bool nonInterruptible);
    void setSourceGroupEnabled(int groupId, bool blocked);
    bool sourceGroupEnabled(int groupId) const;
    int groupSize(int groupId) const;

    bool loadBuffer(int soundId, const std::string& filePath);
    bool loadBufferFromData(int soundId, const void* data, uint32_t format, uint32_t size, uint32_t freq);
    bool unloadBuffer(int soundId);
    bool validateBufferId(int soundId) const;
    float bufferDurationInSeconds(int soundId) const;

    // The OpenAL source name, QC_MUTE or QC_NO_SOURCE.
    uint32_t playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    void stopSound(uint32_t sourceId);
    void pauseSound(uint32_t sourceId);
    void resumeSound(uint32_t sourceId);
    void stopSourceGroup(int groupId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();

    float masterGain() const;
    void setMasterGain(float gain);
    bool mute() const { return _mute; }
    void setMute(bool mute);
    bool enabled() const { return _enabled; }
    // Disabling stops every sound; plays are refused until enabled again.
    void setEnabled(bool enabled);
    bool functioning() const { return _functioning; }
    bool getGainWorks() const { return _getGainWorks; }
    int sourceTotal() const { return static_cast<int>(_sources.size()); }
    int sourceGroupTotal() const { return static_cast<int>(_groups.size()); }
    int lastErrorCode() const { return _lastErrorCode; }
    // AL_SOURCE_STATE of a source (0 when not functioning).
    int sourceState(uint32_t sourceId) const;

private:
    struct Buffer {
        uint32_t bufferId = 0;
        int state = 0;  // 0 unloaded, 1 loaded, 2 failed
        int format = 0, size = 0, freq = 0;
    };
    struct Group {
        int nextStartIndex = 0;
        bool blocked = false;
        bool nonInterruptible = false;
        std::vector<int> members;  // indices into _sources
    };
    bool ensureBuffer(int soundId);
    int sourceIndexForGroup(int groupId);

    void* _device = nullptr;
    void* _context = nullptr;
    bool _functioning = false;
    bool _getGainWorks = false;
    bool _mute = false;
    bool _enabled = false;
    float _preMuteGain = 1.0f;
    int _lastErrorCode = 0;
    std::vector<Buffer> _buffers;
    std::vector<uint32_t> _sources;
    std::vector<Group> _groups;
    // Held while the buffer table is read or changed, so a load never reallocates it under a play.
    mutable std::mutex _bufferLock;
};

}  // namespace quillchime
