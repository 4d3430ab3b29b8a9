#include "quillon/platform/ios/audio/QLAsynchBufferLoader.h"

#include "phone/foundation/NotificationCenter.h"
#include "quillon/platform/ios/audio/QLEngineThread.h"
#include "quillon/platform/ios/audio/QLSoundEngine.h"

namespace quillchime {

void QCAsynchBufferLoader::main() {
    _soundEngine->setAsynchLoadProgress(0.0f);
    if (!_loadRequests.empty()) {
        float step = 1.0f / static_cast<float>(_loadRequests.size());
        for (const auto& request : _loadRequests) {
            _soundEngine->loadBuffer(request.soundId(), request.filePath());
            _soundEngine->setAsynchLoadProgress(_soundEngine->asynchLoadProgress() + step);
        }
    }
    _soundEngine->setAsynchLoadProgress(1.0f);
    // Observers live on the engine thread; the engine itself may be gone by the time this runs.
    QCEngineThread::perform([] { phone::NotificationCenter::defaultCenter().post(kQCN_AsynchLoadComplete); });
}

}  // namespace quillchime
