// The scene loader and the timeline loader over any bytes as a binary scene file: the verifier
// runs before either reads anything, so a damaged file gives no node and no action, and whatever
// loads is a tree that can be walked.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "fuzz/FuzzCheck.h"
#include "phone/gl/GLContext.h"
#include "quillon/2d/QLNode.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLData.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineCache.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"

// The nodes a scene makes compile their shaders and make textures: a headless GL context stays
// current throughout, its limits known (a scroll view's bar needs a texture).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::shared_ptr<phone::GLContext> context = phone::GLContext::create();
    quillon::Configuration::getInstance()->gatherGPUInfo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quillon::Data bytes;
    bytes.copy(data, static_cast<ssize_t>(size));
    if (quillon::Node* node = quillon::QWLoader::createNode(bytes, nullptr)) {
        std::function<int(quillon::Node*)> count = [&](quillon::Node* n) {
            int total = 1;
            for (quillon::Node* child : n->getChildren()) total += count(child);
            return total;
        };
        FUZZ_CHECK(count(node) >= 1);
    }
    if (auto* action = quillwork::timeline::ActionTimelineCache::getInstance()->buildActionFromBinaryData(bytes)) {
        for (auto* timeline : action->getTimelines()) FUZZ_CHECK(timeline != nullptr);
    }
    FUZZ_CHECK(quillon::QWLoader::getInstance()->getCallbackHandlerStack().empty());
    quillon::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
