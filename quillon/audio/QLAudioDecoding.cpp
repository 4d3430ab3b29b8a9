#include "quillon/audio/QLAudioDecoding.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "quillon/base/QLConsole.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillchime {

namespace {

constexpr uint32_t kMono8 = 0x1100, kMono16 = 0x1101, kStereo8 = 0x1102, kStereo16 = 0x1103;

std::string extensionOf(const std::string& path) {
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

constexpr uint32_t kReadBlockBytes = 64 * 1024;

struct File {
    SNDFILE* f = nullptr;
    SF_INFO info{};
    explicit File(const std::string& path) {
        if (!path.empty()) f = sf_open(path.c_str(), SFM_READ, &info);
    }
    ~File() {
        if (f) sf_close(f);
    }
};

// The frames a file holds, whatever its header claims (a few bytes can claim 2^31 frames): read
// a block at a time into a buffer that grows as they come, to at most kMaxDecodedSoundBytes.
// `read(to, frames)` gives the frames it read, fewer at the end, or a negative count for an
// error. Null on an error or when memory runs out, else a malloc'd buffer of `bytes` bytes. A
// sound cut at the cap, or shorter than its header claims, says so in a line.
template <class Read>
void* readFrames(const std::string& path, sf_count_t claimed, uint32_t frameBytes, uint32_t& bytes, Read read) {
    const uint32_t blockFrames = kReadBlockBytes / frameBytes;
    const uint32_t maxFrames = kMaxDecodedSoundBytes / frameBytes;
    unsigned char* data = nullptr;
    uint32_t frames = 0, capacity = 0;
    for (;;) {
        const uint32_t want = std::min(blockFrames, maxFrames - frames);
        if (want == 0) {
            // At the cap: one frame more tells a cut sound from one that ends exactly there.
            unsigned char probe[16];
            if (read(probe, 1) > 0) {
                quillon::log("quillchime: sound %s cut at %u bytes: decoded sounds are limited to %u bytes",
                             path.c_str(), frames * frameBytes, kMaxDecodedSoundBytes);
            }
            break;
        }
        if (capacity - frames < want) {
            const uint32_t grown = std::min(std::max(capacity * 2, frames + want), maxFrames);
            auto* bigger = static_cast<unsigned char*>(std::realloc(data, size_t(grown) * frameBytes));
            if (!bigger) {
                std::free(data);
                return nullptr;
            }
            data = bigger;
            capacity = grown;
        }
        const sf_count_t got = read(data + size_t(frames) * frameBytes, want);
        if (got < 0) {
            std::free(data);
            return nullptr;
        }
        frames += uint32_t(got);
        if (uint32_t(got) < want) {
            if (claimed > sf_count_t(frames)) {
                quillon::log("quillchime: sound %s holds %u frames of the %lld its header claims", path.c_str(), frames,
                             static_cast<long long>(claimed));
            }
            break;
        }
    }
    bytes = frames * frameBytes;
    // An empty sound is no failure: a one-byte block stands for it.
    if (!data) data = static_cast<unsigned char*>(std::malloc(1));
    return data;
}

}  // namespace

void* loadAudioFileData(const std::string& path, uint32_t* outDataSize, uint32_t* outFormat, uint32_t* outSampleRate) {
    std::string ext = extensionOf(path);
    if (ext.empty() || ext == "wav") return loadPcmFileData(path, outDataSize, outFormat, outSampleRate);
    return loadConvertedFileData(path, outDataSize, outFormat, outSampleRate);
}

void* loadPcmFileData(const std::string& path, uint32_t* outDataSize, uint32_t* outFormat, uint32_t* outSampleRate) {
    File file(path);
    if (!file.f) return nullptr;
    const SF_INFO& info = file.info;
    int sub = info.format & SF_FORMAT_SUBMASK;
    int endian = info.format & SF_FORMAT_ENDMASK;
    int major = info.format & SF_FORMAT_TYPEMASK;
    if (info.channels < 1 || info.channels > 2) return nullptr;
    int bits = sub == SF_FORMAT_PCM_16 ? 16 : (sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_S8) ? 8 : 0;
    if (bits == 0 || endian == SF_ENDIAN_BIG) return nullptr;
    // Raw bytes are what OpenAL takes only for little-endian containers with unsigned 8-bit data.
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_W64 && major != SF_FORMAT_RF64) return nullptr;
    if (bits == 8 && sub != SF_FORMAT_PCM_U8) return nullptr;
    const uint32_t frameBytes = static_cast<uint32_t>(info.channels) * uint32_t(bits / 8);
    uint32_t got = 0;
    void* data = readFrames(path, info.frames, frameBytes, got, [&](void* to, uint32_t frames) {
        const sf_count_t n = sf_read_raw(file.f, to, sf_count_t(frames) * frameBytes);
        return n < 0 || sf_error(file.f) != SF_ERR_NO_ERROR ? sf_count_t(-1) : n / frameBytes;
    });
    if (!data) return nullptr;
    *outDataSize = got;
    *outFormat = bits == 8 ? (info.channels > 1 ? kStereo8 : kMono8) : (info.channels > 1 ? kStereo16 : kMono16);
    *outSampleRate = static_cast<uint32_t>(info.samplerate);
    return data;
}

void* loadConvertedFileData(const std::string& path, uint32_t* outDataSize, uint32_t* outFormat,
                            uint32_t* outSampleRate) {
    File file(path);
    if (!file.f) return nullptr;
    const SF_INFO& info = file.info;
    if (info.channels < 1 || info.channels > 2) return nullptr;
    const uint32_t frameBytes = 2u * static_cast<uint32_t>(info.channels);
    uint32_t got = 0;
    void* data = readFrames(path, info.frames, frameBytes, got, [&](void* to, uint32_t frames) {
        return sf_readf_short(file.f, static_cast<short*>(to), sf_count_t(frames));
    });
    if (!data) return nullptr;
    *outDataSize = got;
    *outFormat = info.channels > 1 ? kStereo16 : kMono16;
    *outSampleRate = static_cast<uint32_t>(info.samplerate);
    return data;
}

std::string QCUtilities::fullPathFromRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::string found = quillon::FileUtils::getInstance()->fullPathForFilename(path);
    return found.empty() ? path : found;
}

}  // namespace quillchime
