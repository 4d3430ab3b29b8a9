// A system loaded from a script draws the same frames as the same system built in code; what a
// script's chain renderers, and an effect's techniques and the copies they emit, may hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUBeamRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeCurved.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUGravityAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DQuadRender.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrail.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrailRender.h"
#include "tests/quillon/extensions/Particle3D/PU/PUFrameFixture.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class PUScriptFrameTest : public PUFrameTest {
protected:
    // Twenty frames of the system, from a fresh random seed, then the system is taken away.
    std::vector<std::vector<uint8_t>> framesOf(PUParticleSystem3D* system) {
        step();  // the frame before: both runs start from the same clock
        seedParticleRandom(11);
        show(system);
        system->startParticleSystem();
        std::vector<std::vector<uint8_t>> frames;
        for (int i = 0; i < 20; ++i) {
            step();
            frames.push_back(frame->pixels());
        }
        system->stopParticleSystem();
        system->removeFromParent();
        return frames;
    }
};

TEST_F(PUScriptFrameTest, AScriptedSystemDrawsLikeOneBuiltInCode) {
    std::filesystem::create_directories(folder.file("scripts"));
    const std::string script = folder.write("scripts/sparks.pu", R"(
system sparks {
    technique core {
        visual_particle_quota 30
        default_particle_width 0.4
        default_particle_height 0.4
        renderer Billboard { }
        emitter Point {
            emission_rate 40
            time_to_live 2
            velocity 1.5
            angle 30
            direction 1 0.5 0
            colour 1 0.5 0 1
        }
        affector Gravity { gravity 0.5 }
    }
}
)");
    PUParticleSystem3D* scripted = PUParticleSystem3D::create();
    ASSERT_TRUE(scripted->initWithFilePath(script));
    ASSERT_EQ(scripted->getChildren().size(), 1);

    PUParticleSystem3D* built = PUParticleSystem3D::create();
    built->setName("sparks");
    PUParticleSystem3D* core = PUParticleSystem3D::create();
    core->setName("core");
    built->addChild(core);
    core->setParticleQuota(30);
    core->setDefaultWidth(0.4f);
    core->setDefaultHeight(0.4f);
    core->setRender(PUParticle3DQuadRender::create());
    auto* emitter = PUPointEmitter::create();
    emitter->setEmitterType("Point");
    core->addEmitter(emitter);
    emitter->setDynEmissionRate(fixedValue(40));
    emitter->setDynTotalTimeToLive(fixedValue(2));
    emitter->setDynVelocity(fixedValue(1.5f));
    emitter->setDynAngle(fixedValue(30));
    emitter->setParticleDirection(Vec3(1, 0.5f, 0));
    emitter->setParticleColor(Vec4(1, 0.5f, 0, 1));
    auto* gravity = PUGravityAffector::create();
    gravity->setAffectorType("Gravity");
    gravity->setGravity(0.5f);
    core->addAffector(gravity);

    // each frame drains the autorelease pool: the test keeps both systems until it is done
    scripted->retain();
    built->retain();
    const auto fromScript = framesOf(scripted);
    keepFrame("scripted-sparks");
    const auto fromCode = framesOf(built);
    scripted->release();
    built->release();
    ASSERT_EQ(fromScript.size(), fromCode.size());
    for (size_t i = 0; i < fromScript.size(); ++i) EXPECT_TRUE(fromScript[i] == fromCode[i]) << "frame " << i;
    // the frames are not empty: particles were drawn
    EXPECT_GT(litPixels(), 0);
}

TEST_F(PUScriptFrameTest, ABillboardTakesItsPropertiesAndItsMaterialsTexture) {
    ResourceFolderScope resources(folder.path());
    for (const char* sub : {"fx/materials", "fx/textures", "fx/scripts"})
        std::filesystem::create_directories(folder.file(sub));
    folder.write("fx/materials/flare.material", R"(
material flare_mat
{
    technique
    {
        pass
        {
            scene_blend add
            depth_write off
            texture_unit
            {
                texture flare.png
            }
        }
    }
}
)");
    writeImage("fx/textures/flare.png", 0x00FF00FF);
    const std::string script = folder.write("fx/scripts/flare.pu", R"(
system flare
{
    technique
    {
        material flare_mat
        renderer Billboard
        {
            billboard_type perpendicular_self
            billboard_origin bottom_right
            billboard_rotation_type vertex
            common_direction 1 0
            common_up_vector 0 0 1
            texture_coords_rows 4
            texture_coords_columns 2
            use_vertex_colours true
        }
    }
}
)");
    PUParticleSystem3D::forgetLoadedMaterialFolders();
    PUParticleSystem3D* system = PUParticleSystem3D::create();
    ASSERT_TRUE(system->initWithFilePath(script));
    auto* technique = dynamic_cast<PUParticleSystem3D*>(system->getChildren().at(0));
    ASSERT_NE(technique, nullptr);
    auto* quad = dynamic_cast<PUParticle3DQuadRender*>(technique->getRender());
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->getType(), PUParticle3DQuadRender::PERPENDICULAR_SELF);
    EXPECT_EQ(quad->getOrigin(), PUParticle3DQuadRender::BOTTOM_RIGHT);
    EXPECT_EQ(quad->getRotationType(), PUParticle3DQuadRender::VERTEX);
    EXPECT_EQ(quad->getCommonDirection(), Vec3(0, 0, 1));  // two numbers: skipped
    EXPECT_EQ(quad->getCommonUpVector(), Vec3(0, 0, 1));
    EXPECT_EQ(quad->getTextureCoordsRows(), 4);
    EXPECT_EQ(quad->getTextureCoordsColumns(), 2);
    EXPECT_EQ(quad->getRenderType(), "Billboard");
    EXPECT_FALSE(quad->isDepthWrite());
    EXPECT_TRUE(quad->isDepthTest());
    // the texture comes from the "textures" folder beside the scripts' folder
    EXPECT_EQ(quad->getTextureFile(), folder.file("fx/textures/flare.png"));
    EXPECT_NE(quad->getTexture(), nullptr);
    PUMaterialCache::getInstance()->removeAllMaterials();
}

}  // namespace

TEST_F(PUScriptFrameTest, ChainRenderersHoldAMillionElementsInAllWhateverTheScriptAsks) {
    // Beams and ribbons lay out every chain's elements for the whole quota when prepared: a
    // short script once asked for gigabytes.
    struct Case {
        const char* renderer;
        unsigned quota, asked, given;
        bool everyParticle;  // a chain for every particle of the quota (else the effect's bound cuts)
    };
    const Case cases[] = {
        {"Beam", 1000, 5000, 1000, true},
        {"RibbonTrail", 1000, 5000, 1000, true},
        {"Beam", 1, 4000000000u, 1000000, true},
        {"RibbonTrail", 50000, 100000, 20, false},
        {"Beam", 100, 30, 30, true},  // within the bound: as asked, without a word
    };
    std::filesystem::create_directories(folder.file("scripts"));
    int n = 0;
    for (const Case& c : cases) {
        const std::string what = std::string(c.renderer) + " " + std::to_string(c.asked);
        const std::string script = folder.write(
            "scripts/chains" + std::to_string(n++) + ".pu",
            "system s {\n technique t {\n  visual_particle_quota " + std::to_string(c.quota) + "\n  renderer " +
                c.renderer + " {\n   max_elements " + std::to_string(c.asked) + "\n  }\n }\n}\n");
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        ASSERT_TRUE(system->initWithFilePath(script)) << what;
        ASSERT_EQ(system->getChildren().size(), 1);
        auto* t = dynamic_cast<PUParticleSystem3D*>(system->getChildren().at(0));
        ASSERT_NE(t, nullptr);
        system->startParticleSystem();
        const std::string log = capturedParticleLog([&] { t->prepareSystem(); });
        PUBillboardChain* chain = nullptr;
        if (auto* beam = dynamic_cast<PUBeamRender*>(t->getRender())) {
            EXPECT_EQ(beam->getMaxChainElements(), c.asked) << what;  // the render keeps the request
            chain = beam->getChain();
        } else if (auto* ribbon = dynamic_cast<PURibbonTrailRender*>(t->getRender())) {
            EXPECT_EQ(ribbon->getMaxChainElements(), c.asked) << what;
            chain = ribbon->getTrail();
        }
        ASSERT_NE(chain, nullptr) << what;
        EXPECT_EQ(chain->getNumberOfChains(), t->getRenderSlots()) << what;
        if (c.everyParticle) {
            EXPECT_EQ(chain->getNumberOfChains(), c.quota) << what;
        } else {
            EXPECT_LT(chain->getNumberOfChains(), c.quota) << what;
        }
        EXPECT_EQ(chain->getMaxChainElements(), c.given) << what;
        EXPECT_LE(chain->getNumberOfChains() * chain->getMaxChainElements(), PUBillboardChain::kMaxElementsInAll);
        // (the chains' GL programs have their own line: only this one counts)
        if (c.given == c.asked) {
            EXPECT_EQ(log.find("max_elements"), std::string::npos) << log;
        } else {
            const std::string line = std::string(dynamic_cast<PUBeamRender*>(t->getRender()) ? "PUBeamRender" : "PURibbonTrailRender") +
                                     ": max_elements " + std::to_string(c.asked) + " for " + std::to_string(c.quota) +
                                     " particles is more than 1000000 elements in all; each chain gets " +
                                     std::to_string(c.given) + "\n";
            EXPECT_NE(log.find(line), std::string::npos) << log;
            EXPECT_EQ(log.find("max_elements"), log.rfind("max_elements")) << log;
        }
        t->unPrepareSystem();
        system->forceStopParticleSystem();
    }
}

namespace {

// What an effect's techniques and the copies they emit hold once prepared, counted from the
// objects (each at least its own size): particle records, copies with their emitters and curve
// points, and the beams' chains and points.
struct PUEffectHoldings {
    size_t records = 0;
    size_t bytes = 0;

    void addTechnique(PUParticleSystem3D* t) {
        auto particlesOf = [](const ParticlePool& pool) {
            std::vector<PUParticle3D*> out;
            for (const auto* list : {&pool.getActiveDataList(), &pool.getFreeDataList()})
                for (Particle3D* p : *list) out.push_back(static_cast<PUParticle3D*>(p));
            return out;
        };
        const size_t visuals = particlesOf(t->getParticlePool()).size();
        addRecords(visuals);
        bytes += t->getEmitters().size() * sizeof(PUEmitter);
        for (auto& entry : t->getEmittedEmitterPools()) {
            for (PUParticle3D* p : particlesOf(entry.second)) {
                addRecords(1);
                auto* emitter = static_cast<PUEmitter*>(p->carriedObject);
                bytes += sizeof(PUEmitter);
                if (auto* curve = dynamic_cast<PUDynamicAttributeCurved*>(emitter->getDynEmissionRate()))
                    bytes += curve->getControlPoints().size() * sizeof(Vec2);
            }
        }
        for (auto& entry : t->getEmittedSystemPools()) {
            for (PUParticle3D* p : particlesOf(entry.second)) {
                addRecords(1);
                bytes += sizeof(PUParticleSystem3D);
                addTechnique(static_cast<PUParticleSystem3D*>(p->carriedObject));
            }
        }
        // a render has a slot for a visual particle at most; a beam's chains are the slots given
        EXPECT_LE(t->getRenderSlots(), visuals) << t->getName();
        if (auto* beam = dynamic_cast<PUBeamRender*>(t->getRender())) {
            if (PUBillboardChain* chain = beam->getChain()) {
                EXPECT_EQ(chain->getNumberOfChains(), t->getRenderSlots()) << t->getName();
                const size_t perChain = chain->getMaxChainElements() * sizeof(PUBillboardChain::Element) +
                                        2 * beam->getNumberOfSegments() * sizeof(Vec3);
                bytes += chain->getNumberOfChains() * perChain;
            } else {
                EXPECT_EQ(t->getRenderSlots(), 0u) << t->getName();
            }
        }
    }
    void addRecords(size_t n) {
        records += n;
        bytes += n * sizeof(PUParticle3D);
    }
};

}  // namespace

TEST_F(PUScriptFrameTest, AnEffectsTechniquesCopiesAndRenderSlotsStayWithinItsBoundWithOneLine) {
    // The fuzz seeds that took gigabytes, or more than the bound: copies of an emitted technique
    // drawn by a beam, each with a beam for the whole quota; copies holding a hundred emitters or
    // a long curve, counted as if they held nothing; techniques each taking a bound of their own.
    std::filesystem::create_directories(folder.file("scripts"));
    for (const char* seed : {"emitted-beams.pu", "copies-holding-much.pu", "techniques-at-their-quotas.pu"}) {
        std::ifstream in(std::string(ZESTREL_SOURCE_DIR) + "/fuzz/seeds/quillon_pu_script/" + seed);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << seed;
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        ASSERT_TRUE(system->initWithFilePath(folder.write(std::string("scripts/") + seed, text.str()))) << seed;
        system->startParticleSystem();
        const Vector<Node*> techniques = system->getChildren();
        const std::string log = capturedParticleLog([&] {
            for (Node* child : techniques)
                if (auto* t = dynamic_cast<PUParticleSystem3D*>(child)) t->prepareSystem();
        });
        PUEffectHoldings held;
        for (Node* child : techniques)
            if (auto* t = dynamic_cast<PUParticleSystem3D*>(child)) held.addTechnique(t);
        EXPECT_LE(held.records, PUParticleSystem3D::kMaxPoolRecordsPerBuild) << seed;
        EXPECT_LE(held.bytes, PUParticleSystem3D::kMaxPoolRecordsPerBuild * sizeof(PUParticle3D)) << seed;
        EXPECT_LE(system->getEffectPoolRecords(), PUParticleSystem3D::kMaxPoolRecordsPerBuild) << seed;
        const std::string cut = "the effect already holds 200000 particles";
        const size_t at = log.find(cut);
        EXPECT_NE(at, std::string::npos) << seed << ": " << log.substr(0, 400);
        EXPECT_EQ(at, log.rfind(cut)) << seed << ": " << log.substr(0, 400);
        for (Node* child : techniques)
            if (auto* t = dynamic_cast<PUParticleSystem3D*>(child)) t->unPrepareSystem();
        system->forceStopParticleSystem();
    }
}
