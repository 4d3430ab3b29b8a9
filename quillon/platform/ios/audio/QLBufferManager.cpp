/*
 * Keeps the table of names in step with the engine: a name enters it only after its buffer has
 * loaded, and leaves it when the buffer is unloaded.
 */
#include "quillon/platform/ios/audio/QLBufferManager.h"

#include "quillon/platform/ios/audio/QLSoundEngine.h"

namespace quillchime {

int QCBufferManager::bufferForFile(const std::string& filePath, bool create) {
    auto it = _loadedBuffers.find(filePath);
    if (it != _loadedBuffers.end()) return it->second;
    if (!create) return -1;
    int soundId;
    // Freed ids are a stack: after ids 0 and then 1 are released, the next new name gets 1.
    if (!_freedBuffers.empty()) {
        soundId = _freedBuffers.back();
        _freedBuffers.pop_back();
    } else {
        soundId = _nextBufferId++;
    }
    if (_soundEngine && _soundEngine->loadBuffer(soundId, filePath)) {
        _loadedBuffers[filePath] = soundId;
        return soundId;
    }
    _freedBuffers.push_back(soundId);
    return -1;
}

void QCBufferManager::releaseBufferForFile(const std::string& filePath) {
    auto it = _loadedBuffers.find(filePath);
    if (it == _loadedBuffers.end()) return;
    int soundId = it->second;
    if (_soundEngine) _soundEngine->unloadBuffer(soundId);
    _loadedBuffers.erase(it);
    _freedBuffers.push_back(soundId);
}

}  // namespace quillchime
