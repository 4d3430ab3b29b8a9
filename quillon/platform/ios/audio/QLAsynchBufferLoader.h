#pragma once
// quillchime::QCAsynchBufferLoader: the work of one asynchronous load. main() runs on the
// loader's worker thread: it loads each request in order, moving the engine's progress by an
// equal step after each, then sets the progress to 1 and has kQCN_AsynchLoadComplete posted on
// the engine thread.
#include <vector>

#include "quillon/platform/ios/audio/QLBufferLoadRequest.h"

namespace quillchime {

class QCSoundEngine;

class QCAsynchBufferLoader {
public:
    QCAsynchBufferLoader(std::vector<QCBufferLoadRequest> requests, QCSoundEngine* engine)
        : _loadRequests(std::move(requests)), _soundEngine(engine) {}
    void main();

private:
    std::vector<QCBufferLoadRequest> _loadRequests;
    QCSoundEngine* _soundEngine;
};

}  // namespace quillchime
