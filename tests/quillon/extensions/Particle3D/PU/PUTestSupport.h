#pragma once
// Shared set-up of the particle runtime tests: repeatable random draws (both the C library's and
// the engine's), a listener that records what a system tells it, and small builders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "quillon/base/QLRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUListener.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUPointEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrail.h"
#include "quillon/platform/QLFileUtils.h"
#include "tests/quillon/2d/SceneFixture.h"

namespace quillon::testing {

inline void seedParticleRandom(unsigned seed) {
    std::srand(seed);
    RandomHelper::getEngine().seed(seed);
}

// A new fixed attribute (the emitter takes it over).
inline PUDynamicAttributeFixed* fixedValue(float value) {
    auto* attribute = new PUDynamicAttributeFixed();
    attribute->setValue(value);
    return attribute;
}

struct RecordingListener : PUListener {
    void particleEmitted(PUParticleSystem3D*, PUParticle3D* particle) override { emitted.push_back(particle); }
    void particleExpired(PUParticleSystem3D*, PUParticle3D* particle) override {
        expired.push_back(particle);
        expiredFlags.push_back(particle->eventFlags);
    }
    std::vector<PUParticle3D*> emitted, expired;
    std::vector<uint32_t> expiredFlags;
};

// Makes a folder one of the resource folders for the scope's life, so that names read from the
// scripts and materials written there resolve inside it.
class ResourceFolderScope {
public:
    explicit ResourceFolderScope(const std::string& folder) : _saved(FileUtils::getInstance()->getSearchPaths()) {
        std::vector<std::string> paths = _saved;
        paths.push_back(folder);
        FileUtils::getInstance()->setSearchPaths(paths);
    }
    ~ResourceFolderScope() { FileUtils::getInstance()->setSearchPaths(_saved); }
    ResourceFolderScope(const ResourceFolderScope&) = delete;
    ResourceFolderScope& operator=(const ResourceFolderScope&) = delete;

private:
    std::vector<std::string> _saved;
};

inline std::string capturedParticleLog(const std::function<void()>& call) {
    ::testing::internal::CaptureStdout();
    call();
    return ::testing::internal::GetCapturedStdout();
}

class PUTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        seedParticleRandom(7);
        PURibbonTrail::sharedChangeTimer() = 0;
    }
    // A running technique of `quota` particles with one point emitter of `rate` particles per
    // second, each living `ttl` seconds, moving along +x at `speed`.
    PUParticleSystem3D* technique(unsigned quota, float rate, float ttl = 5, float speed = 1) {
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        system->setParticleQuota(quota);
        emitter = PUPointEmitter::create();
        system->addEmitter(emitter);
        emitter->setDynEmissionRate(fixedValue(rate));
        emitter->setDynTotalTimeToLive(fixedValue(ttl));
        emitter->setDynVelocity(fixedValue(speed));
        emitter->setDynAngle(fixedValue(0));
        emitter->setParticleDirection(Vec3(1, 0, 0));
        return system;
    }
    static std::vector<PUParticle3D*> active(const ParticlePool& pool) {
        std::vector<PUParticle3D*> out;
        for (Particle3D* p : pool.getActiveDataList()) out.push_back(static_cast<PUParticle3D*>(p));
        return out;
    }

    PUPointEmitter* emitter = nullptr;
};

}  // namespace quillon::testing
