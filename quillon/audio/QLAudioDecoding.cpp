#include "quillon/audio/QLAudioDecoding.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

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
    uint64_t bytes64 = static_cast<uint64_t>(info.frames) * static_cast<uint64_t>(info.channels) * (bits / 8);
    uint32_t bytes = static_cast<uint32_t>(bytes64);
    void* data = std::calloc(bytes ? bytes : 1, 1);
    if (!data) return nullptr;
    sf_count_t got = sf_read_raw(file.f, data, bytes);
    if (got < 0 || sf_error(file.f) != SF_ERR_NO_ERROR) {
        std::free(data);
        return nullptr;
    }
    *outDataSize = static_cast<uint32_t>(got);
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
    uint64_t bytes64 = static_cast<uint64_t>(info.frames) * 2u * static_cast<uint64_t>(info.channels);
    uint32_t bytes = static_cast<uint32_t>(bytes64);
    void* data = std::calloc(bytes ? bytes : 1, 1);
    if (!data) return nullptr;
    sf_count_t frames = static_cast<sf_count_t>(bytes / (2u * static_cast<uint32_t>(info.channels)));
    sf_count_t got = sf_readf_short(file.f, static_cast<short*>(data), frames);
    if (got < 0) {
        std::free(data);
        return nullptr;
    }
    // Frames the file delivered short of its length stay silent zeros.
    *outDataSize = bytes;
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
