#pragma once
// quillchime::QCSoundEngine: the sound-effects player. It owns the OpenAL device and context, a
// table of sample buffers by sound id, at most 32 sources, and their division into groups from
// which plays take sources in rotation. Engine thread only, except the loads (which run under
// the buffer lock and may come from the asynchronous loader's thread); refusals come back in
// band and nothing is logged.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quillon/platform/ios/audio/QLAudioInterruptProtocol.h"
#include "quillon/platform/ios/audio/QLBufferLoadRequest.h"

namespace quillchime {

class QCSoundSource;

// A refused play: engine disabled or not functioning, buffer not loaded, group blocked.
constexpr uint32_t QC_MUTE = 0x0FEEDBAB;
// No source could be had, or starting it failed.
constexpr uint32_t QC_NO_SOURCE = 0x0FEEDFAC;

// Posted on the default notification centre (no object).
constexpr const char* kQCN_BadAlContext = "kQCN_BadAlContext";
constexpr const char* kQCN_AsynchLoadComplete = "kQCN_AsynchLoadComplete";

class QCSoundEngine : public QCAudioInterruptProtocol {
public:
    static constexpr int kSourceLimit = 32;
    static constexpr int kInitialBufferTotal = 64;
    static constexpr int kBufferGrowth = 16;

    enum BufferState { Unloaded = 0, Loaded = 1, Failed = 2 };

    // The output rate asked of the mixer by every later engine (44100 Hz unless set).
    static void setMixerSampleRate(float hertz);

    QCSoundEngine();
    ~QCSoundEngine() override;
    QCSoundEngine(const QCSoundEngine&) = delete;
    QCSoundEngine& operator=(const QCSoundEngine&) = delete;

    // Replaces the groups (stopping every sound): sizes in order, each taking the next run of
    // sources. Negative sizes count as 0 and sizes that would pass the number of sources are
    // clipped to what is left, so no group reaches past the source table.
    void defineSourceGroups(const std::vector<int>& sizes);
    void setSourceGroupNonInterruptible(int groupId, bool nonInterruptible);
    // Stores `blocked`; true also stops the group. Ids out of range are ignored.
    void setSourceGroupEnabled(int groupId, bool blocked);
    // The group's blocked flag (false out of range).
    bool sourceGroupEnabled(int groupId) const;
    int groupSize(int groupId) const;

    // Decodes the file (relative names through the search paths) into the sound id's buffer,
    // growing the table in steps of 16. False, and the buffer marked failed, when it cannot.
    bool loadBuffer(int soundId, const std::string& filePath);
    bool loadBufferFromData(int soundId, const void* data, uint32_t format, uint32_t size, uint32_t freq);
    // Loads the requests in order on a worker thread; the progress goes from 0 to 1, then
    // kQCN_AsynchLoadComplete is posted on the engine thread. Single failures are not reported.
    // Relative names are looked up here, on the calling thread: the search paths are not
    // shared with workers.
    void loadBuffersAsynchronously(const std::vector<QCBufferLoadRequest>& requests);
    float asynchLoadProgress() const { return _asynchLoadProgress.load(); }
    void setAsynchLoadProgress(float progress) { _asynchLoadProgress.store(progress); }
    // Detaches the buffer from every source that uses it and makes it empty again.
    bool unloadBuffer(int soundId);
    bool validateBufferId(int soundId) const;
    float bufferDurationInSeconds(int soundId) const;
    int bufferSizeInBytes(int soundId) const;
    int bufferFrequencyInHertz(int soundId) const;
    int bufferTotal() const;
    int bufferState(int soundId) const;

    // The OpenAL source name, QC_MUTE or QC_NO_SOURCE. A muted engine plays at gain 0.
    uint32_t playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    // A source of the group bound to the sound's buffer and kept out of the rotation while the
    // object lives; null when none can be had. Release it before the engine.
    std::shared_ptr<QCSoundSource> soundSourceForSound(int soundId, int sourceGroupId);
    void stopSound(uint32_t sourceId);
    void pauseSound(uint32_t sourceId);
    // Starts the source again only when it is paused.
    void resumeSound(uint32_t sourceId);
    void stopSourceGroup(int groupId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();

    // While muted: the gain that unmuting restores.
    float masterGain() const;
    void setMasterGain(float gain);
    bool mute() const override { return _mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    // Disabling stops every sound; plays are refused until enabled again.
    void setEnabled(bool enabled) override;
    bool functioning() const { return _functioning; }
    bool getGainWorks() const { return _getGainWorks; }
    int sourceTotal() const { return static_cast<int>(_sources.size()); }
    int sourceGroupTotal() const { return static_cast<int>(_sourceGroups.size()); }
    int lastErrorCode() const { return _lastErrorCode; }
    // The ALCcontext* (null when OpenAL could not be opened).
    void* openALContext() const { return _context; }
    // AL_SOURCE_STATE of a source (0 when not functioning).
    int sourceState(uint32_t sourceId) const;

private:
    friend class QCSoundSource;
    struct _bufferInfo {
        uint32_t bufferId = 0;
        int bufferState = Unloaded;
        // Never used: OpenAL copies the samples.
        void* bufferData = nullptr;
        int bufferFormat = 0;
        int sizeInBytes = 0;
        int frequencyInHertz = 0;
    };
    struct _sourceInfo {
        bool usable = false;
        uint32_t sourceId = 0;
        uint32_t attachedBufferId = 0;
    };
    struct _sourceGroup {
        int nextStartIndex = 0;
        int scanIndex = 0;
        int totalSources = 0;
        bool blocked = false;
        bool nonInterruptible = false;
        // Per member: bit 0 locked (a QCSoundSource holds it), the rest the source index.
        std::vector<int> sourceStatuses;
    };
    // Opens the device and context and creates the buffer names and the sources; false when
    // no device or context can be had.
    bool _initOpenAL();
    // Names for the buffer entries first to last, inclusive.
    void _generateBuffers(size_t first, size_t last);
    // Up to kSourceLimit sources, each bound to no buffer; stops at the first that fails.
    void _generateSources();
    void _testGetGain();
    // Stops every sound and drops the old groups when there are any, then sets the new ones up.
    bool _redefineSourceGroups(const std::vector<int>& sizes);
    bool _setUpSourceGroups(const std::vector<int>& sizes);
    // Grows the buffer table to newSize entries, naming only the new ones; false, the old table
    // kept, when the memory cannot be had.
    bool _resizeBuffers(size_t newSize);
    bool unloadBufferLocked(int soundId);
    // The next source index of the group in rotation, or -1.
    int _getSourceIndexForSourceGroup(int groupId);
    bool groupInRange(int groupId) const { return groupId >= 0 && groupId < sourceGroupTotal(); }
    void _lockSource(int sourceIndex, bool lock);
    bool _soundSourceAttachToBuffer(QCSoundSource& source, int soundId);
    void _soundSourcePreRelease(QCSoundSource& source);
    void postBadContextIfNoneCurrent() const;
    // Kept for debugging builds that print the groups; does nothing here.
    void _dumpSourceGroupsInfo() const {}

    void* _device = nullptr;
    void* _context = nullptr;
    bool _functioning = false;
    bool _getGainWorks = false;
    bool _mute = false;
    bool _enabled = false;
    float _preMuteGain = 1.0f;
    std::atomic<int> _lastErrorCode{0};  // also written by the loader thread
    std::atomic<float> _asynchLoadProgress{0.0f};
    std::vector<_bufferInfo> _buffers;
    std::vector<_sourceInfo> _sources;
    std::vector<_sourceGroup> _sourceGroups;
    std::vector<QCSoundSource*> _liveSources;
    // Held while the buffer table is read or changed, so a load never reallocates it under a play.
    mutable std::mutex _mutexBufferLoad;
    std::mutex _loaderLock;
    std::vector<std::thread> _loaders;
};

}  // namespace quillchime
