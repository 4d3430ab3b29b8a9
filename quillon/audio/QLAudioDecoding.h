#pragma once
// Whole-file decoding of sound effects into interleaved PCM for OpenAL buffers, and the path
// helper that finds a relative sound name among the resources.
//
// "wav" (any case) and names without an extension are read as they are: little-endian linear
// PCM, 8 or 16 bits, at most two channels. Every other file (mp3, ogg, caf, aiff, ...) is
// converted to 16-bit PCM. The result is malloc'ed memory the caller frees, or null; the size
// is what the file really held, whatever length its header claims.
#include <cstdint>
#include <string>

namespace quillchime {

// The most PCM one sound decodes to (six minutes of 16-bit stereo at 44.1 kHz); a longer sound
// is cut there, with a line.
constexpr uint32_t kMaxDecodedSoundBytes = 64u << 20;

void* loadAudioFileData(const std::string& path, uint32_t* outDataSize, uint32_t* outFormat, uint32_t* outSampleRate);
void* loadPcmFileData(const std::string& path, uint32_t* outDataSize, uint32_t* outFormat, uint32_t* outSampleRate);
void* loadConvertedFileData(const std::string& path, uint32_t* outDataSize, uint32_t* outFormat,
                            uint32_t* outSampleRate);

class QCUtilities {
public:
    // Empty or absolute: unchanged; otherwise the resource found through the search paths, or
    // the path as given when there is none.
    static std::string fullPathFromRelativePath(const std::string& path);
};

}  // namespace quillchime
