// Which translator takes an object (its class word and its parent's), and the element type
// managers' translators and elements by type name.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUAffectorManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUAffectorTypeTranslators.h"
#include "quillon/extensions/Particle3D/PU/QLPUBehaviourManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUElementTranslators.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitterManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUEventHandlerManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialTranslator.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserverManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserverTranslator.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserverTypeTranslators.h"
#include "quillon/extensions/Particle3D/PU/QLPURendererTranslator.h"
#include "quillon/extensions/Particle3D/PU/QLPUSystemTranslators.h"
#include "quillon/extensions/Particle3D/PU/QLPUTranslateManager.h"
#include "tests/quillon/extensions/Particle3D/PU/PUTestSupport.h"

namespace quillon {
namespace {

// The cast of a null pointer is null, so a missing translator gives false instead of a crash. A
// class derived from T also passes, so this is not a test for the exact type.
template <typename T>
bool isA(PUScriptTranslator* t) {
    return dynamic_cast<T*>(t) != nullptr;
}

// The choice depends on two words only, the object's class and its parent's. A null result is a
// valid answer that callers must expect, for instance for a technique inside a technique.
TEST(TranslateManagerTest, AnObjectsClassAndItsParentsPickTheTranslator) {
    struct Case {
        const char* cls;
        const char* parent;  // null: top level
        std::function<bool(PUScriptTranslator*)> expected;
    };
    // A missing translator needs its own check, because isA is false both for null and for a
    // translator of another type.
    auto none = [](PUScriptTranslator* t) { return t == nullptr; };
    // The rows show three patterns. A system or material is taken even under an unusual parent;
    // the other kinds need a fitting parent, such as a technique for an emitter or an observer for
    // a handler, with "alias" accepted as well; and class words are case-sensitive, so "Emitter"
    // finds nothing.
    const Case cases[] = {
        {"system", nullptr, isA<PUParticleSystem3DTranslator>},
        {"system", "technique", isA<PUParticleSystem3DTranslator>},
        {"material", "pass", isA<QLPUMaterialTranslator>},
        {"technique", nullptr, none},
        {"technique", "system", isA<PUTechniqueTranslator>},
        {"technique", "alias", isA<PUTechniqueTranslator>},
        {"technique", "technique", none},
        {"renderer", "technique", isA<PURendererTranslator>},
        {"emitter", "technique", isA<PUEmitterTranslator>},
        {"emitter", "system", none},
        {"emitter", "emitter", none},
        {"Emitter", "technique", none},
        {"affector", "alias", isA<PUAffectorTranslator>},
        {"behaviour", "technique", isA<PUBehaviourTranslator>},
        {"observer", "alias", isA<PUObserverTranslator>},
        {"handler", "observer", isA<PUEventHandlerTranslator>},
        {"handler", "alias", isA<PUEventHandlerTranslator>},
        {"handler", "technique", none},
        {"alias", "technique", none},
    };
    PUTranslateManager* manager = PUTranslateManager::getInstance();
    for (const Case& c : cases) {
        // The parent is declared first so that it outlives the object pointing to it. It is built
        // for top-level rows too, but then the object gets a null parent and the node plays no
        // part.
        PUObjectAbstractNode parent(nullptr);
        PUObjectAbstractNode object(c.parent ? &parent : nullptr);
        parent.objectClass = c.parent ? c.parent : "";
        object.objectClass = c.cls;
        EXPECT_TRUE(c.expected(manager->getTranslator(&object))) << c.cls << " under " << (c.parent ? c.parent : "-");
    }
}

// Translators are shared and elements are not: asking twice for a translator gives the same
// pointer, while creating twice gives two objects. Names belong to their manager, so "Line" and
// "Slave" each mean different things in two of them.
TEST(TranslateManagerTest, TypeManagersHandOutOneTranslatorPerNameAndNewElements) {
    PUAffectorManager* affectors = PUAffectorManager::getInstance();
    EXPECT_TRUE(isA<PULineAffectorTranslator>(affectors->getTranslator("Line")));
    EXPECT_TRUE(isA<PUColorAffectorTranslator>(affectors->getTranslator("Colour")));
    EXPECT_EQ(affectors->getTranslator("Colour"), affectors->getTranslator("Colour"));
    // These two names have a translator but no element, so a translator found for a name does not
    // promise that createAffector returns an object.
    for (const char* dummy : {"Dummy01", "Dummy02"}) {
        EXPECT_NE(affectors->getTranslator(dummy), nullptr) << dummy;
        EXPECT_EQ(affectors->createAffector(dummy), nullptr) << dummy;
    }
    EXPECT_TRUE(isA<PUBaseColliderTranslator>(affectors->getTranslator("Dummy02")));
    EXPECT_TRUE(isA<PUBaseForceAffectorTranslator>(affectors->getTranslator("Dummy01")));

    PUEmitterManager* emitters = PUEmitterManager::getInstance();
    EXPECT_TRUE(isA<QLPUBoxEmitterTranslator>(emitters->getTranslator("Box")));
    EXPECT_TRUE(isA<PULineEmitterTranslator>(emitters->getTranslator("Line")));
    EXPECT_TRUE(isA<PUSlaveEmitterTranslator>(emitters->getTranslator("Slave")));
    // Names must match exactly: "box" is not "Box". Unknown and empty names give null from both
    // calls.
    for (const char* unknown : {"box", "Vertex", ""}) {
        EXPECT_EQ(emitters->getTranslator(unknown), nullptr) << unknown;
        EXPECT_EQ(emitters->createEmitter(unknown), nullptr) << unknown;
    }
    PUEmitter* first = emitters->createEmitter("Box");
    PUEmitter* second = emitters->createEmitter("Box");
    EXPECT_NE(first, second);

    EXPECT_TRUE(isA<PUOnCountObserverTranslator>(PUObserverManager::getInstance()->getTranslator("OnCount")));
    EXPECT_TRUE(isA<PUDoScaleEventHandlerTranslator>(PUEventHandlerManager::getInstance()->getTranslator("DoScale")));
    PUBehaviourManager* behaviours = PUBehaviourManager::getInstance();
    EXPECT_TRUE(isA<PUSlaveBehaviourTranslator>(behaviours->getTranslator("Slave")));
    EXPECT_NE(behaviours->createBehaviour("Slave"), nullptr);
    EXPECT_EQ(behaviours->createBehaviour("slave"), nullptr);
    // Clearing the pool comes last, so that elements held by it remain valid through the
    // comparisons above.
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
}  // namespace quillon
