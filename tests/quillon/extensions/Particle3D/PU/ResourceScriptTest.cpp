// The particle scripts that ship under resources/particles: each loads with its materials,
// holds the element its file is named after, and runs and draws a few frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"
#include "tests/quillon/extensions/Particle3D/PU/PUFrameFixture.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// "emitter_sphere_surface" names the type "SphereSurface"; observers' types begin with "On",
// handlers' with "Do".
std::string typeWordOf(const std::string& stem) {
    // Without an underscore find gives npos, so the family is the whole stem and npos + 1 wraps to
    // 0: a stem "demo" would give "Demo".
    const size_t underscore = stem.find('_');
    const std::string family = stem.substr(0, underscore);
    std::string word = family == "observer" ? "On" : family == "handler" ? "Do" : "";
    bool upper = true;
    for (char c : stem.substr(underscore + 1)) {
        if (c == '_') {
            upper = true;
            continue;
        }
        // The shift expects a lower-case letter at the start of each part: 's' - 'a' + 'A' is 'S',
        // so "sphere_surface" becomes "SphereSurface". File names must keep to that for the word
        // to match.
        word += upper ? static_cast<char>(c - 'a' + 'A') : c;
        upper = false;
    }
    return word;
}

// Every type word of the technique's elements, handlers included.
std::vector<std::string> typeWordsIn(PUParticleSystem3D* technique) {
    std::vector<std::string> words;
    for (PUEmitter* e : technique->getEmitters()) words.push_back(e->getEmitterType());
    // The cast is unchecked: it relies on the technique holding no affector that is not a
    // PUAffector.
    for (Particle3DAffector* a : technique->getAffectors()) words.push_back(static_cast<PUAffector*>(a)->getAffectorType());
    for (PUObserver* o : technique->getObservers()) {
        words.push_back(o->getObserverType());
        // Handlers hang from observers, not from the technique, so their words are reached through
        // the observer that carries them.
        for (size_t i = 0; i < o->getNumEventHandlers(); ++i) words.push_back(o->getEventHandler(i)->getEventHandlerType());
    }
    return words;
}

class PUResourceScriptTest : public PUFrameTest {
protected:
    // The material cache and the record of loaded folders are reached through static calls and
    // outlive the fixture, so both are cleared here, before the base class tears down its part.
    void TearDown() override {
        PUMaterialCache::getInstance()->removeAllMaterials();
        PUParticleSystem3D::forgetLoadedMaterialFolders();
        PUFrameTest::TearDown();
    }
};

TEST_F(PUResourceScriptTest, EveryKindScriptLoadsItsElementAndRuns) {
    const std::string folder = std::string(ZESTREL_SOURCE_DIR) + "/resources/particles/scripts";
    std::vector<std::string> stems;
    // The demo is left out because it has three techniques, while the loop below asserts exactly
    // one child. Directory order is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pu" && entry.path().stem() != "demo") stems.push_back(entry.path().stem());
    std::sort(stems.begin(), stems.end());
    // The count keeps an empty folder from passing with nothing checked; adding a script means
    // raising it.
    ASSERT_EQ(stems.size(), 50u);  // 8 emitter, 24 affector, 11 observer and 7 handler kinds
    for (const std::string& stem : stems) {
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        ASSERT_TRUE(system->initWithFilePath(folder + "/" + stem + ".pu")) << stem;
        EXPECT_EQ(system->getName(), stem);
        ASSERT_EQ(system->getChildren().size(), 1) << stem;
        auto* technique = dynamic_cast<PUParticleSystem3D*>(system->getChildren().at(0));
        ASSERT_NE(technique, nullptr) << stem;
        EXPECT_EQ(technique->getMaterialName(), "particle_white") << stem;
        const std::vector<std::string> words = typeWordsIn(technique);
        // Membership is tested, not equality, since a script can hold more than its own element: a
        // handler comes with the observer that carries it.
        EXPECT_NE(std::find(words.begin(), words.end(), typeWordOf(stem)), words.end()) << stem;
        // The test takes its own reference before the system is shown, so the pointer stays good
        // through the frames and removeFromParent; the release at the end balances it.
        system->retain();
        show(system);
        system->startParticleSystem();
        for (int i = 0; i < 6; ++i) step(0.1);
        system->stopParticleSystem();
        system->removeFromParent();
        system->release();
    }
}

TEST_F(PUResourceScriptTest, TheDemoEffectHasItsThreeTechniques) {
    PUParticleSystem3D* demo = PUParticleSystem3D::create();
    ASSERT_TRUE(demo->initWithFilePath(std::string(ZESTREL_SOURCE_DIR) + "/resources/particles/scripts/demo.pu"));
    ASSERT_EQ(demo->getChildren().size(), 3);
    for (const char* name : {"fire", "smoke", "beams"}) {
        auto* technique = dynamic_cast<PUParticleSystem3D*>(demo->getChildByName(name));
        ASSERT_NE(technique, nullptr) << name;
        EXPECT_NE(technique->getRender(), nullptr) << name;
        EXPECT_EQ(technique->getEmitters().size(), 1u) << name;
    }
    // The loop has already asserted that the child named "fire" is a PUParticleSystem3D, so an
    // unchecked cast will do here.
    EXPECT_EQ(static_cast<PUParticleSystem3D*>(demo->getChildByName("fire"))->getMaterialName(), "demo_spot_add");
}

}  // namespace
