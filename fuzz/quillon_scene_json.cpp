// The scene loader's JSON route over any text as a JSON scene: the text is read with the bounded
// reader, the nodes are built by their loaders and widget readers, and the timeline is read from
// the same text. Whatever loads is a tree that can be walked without the stack.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "phone/gl/GLContext.h"
#include "quillon/2d/QLNode.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineCache.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"

namespace {

// A timeline cache of the target's own, emptied after each input so that every input is read.
class FuzzTimelineCache : public quillwork::timeline::ActionTimelineCache {
public:
    void forget() { _animationActions.clear(); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::shared_ptr<phone::GLContext> context = phone::GLContext::create();
    quillon::Configuration::getInstance()->gatherGPUInfo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzTimelineCache* cache = new FuzzTimelineCache();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (quillon::Node* node = quillon::QWLoader::getInstance()->loadNodeWithContent(text, "fuzz.json")) {
        size_t count = 0;
        std::vector<quillon::Node*> pending{node};
        while (!pending.empty()) {
            quillon::Node* n = pending.back();
            pending.pop_back();
            ++count;
            for (quillon::Node* child : n->getChildren()) pending.push_back(child);
        }
        FUZZ_CHECK(count >= 1);
    }
    if (auto* action = cache->loadActionFromJsonContent("fuzz.json", text)) {
        for (auto* timeline : action->getTimelines()) FUZZ_CHECK(timeline != nullptr);
    }
    cache->forget();
    FUZZ_CHECK(quillon::QWLoader::getInstance()->getCallbackHandlerStack().empty());
    quillon::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
