// The particle plist reader over any property list, then a few seconds of the system's life.
// The texture keys are taken out (images have their own target, and a texture needs a GL
// context); what is left must give a system whose rate is finite and whose live particles never
// exceed its total.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "quillon/2d/QLParticleSystem.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/platform/apple/QLPropertyList.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setAssertionHook([](const AssertionInfo& info) { FUZZ_CHECK(!info.fatal); });
    Value root;
    if (!plist::parse(data, size, root) || root.getType() != Value::Type::MAP) return 0;
    ValueMap& dict = root.asValueMap();
    dict.erase("textureFileName");
    dict.erase("textureImageData");
    auto* system = new ParticleSystem();
    if (system->initWithDictionary(dict, "fx/")) {
        FUZZ_CHECK(std::isfinite(system->getEmissionRate()));
        for (int i = 0; i < 20; ++i) {
            system->update(0.1f);
            FUZZ_CHECK(system->getParticleCount() <= static_cast<unsigned>(system->getTotalParticles()));
        }
    }
    system->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
