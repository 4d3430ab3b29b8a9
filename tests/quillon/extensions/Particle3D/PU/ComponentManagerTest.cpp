// The managers make every kind by its script type name, and what they make copies cleanly.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "quillon/extensions/Particle3D/PU/QLPUAffectorManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUEventHandlerManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUObserverManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUAffector.h"
#include "tests/quillon/extensions/Particle3D/PU/AffectorTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

using PUComponentManagers = ComponentTest;

// Walks tables of type names through the affector, observer and handler managers and checks that
// each object reports the name it was made from. Affectors go one step further: a second one is
// made from the reported name and takes the attributes of the first. The handlers are gathered in
// one observer, whose copy must rebuild them. Names outside the tables give null, so callers have
// to test the result.
TEST_F(PUComponentManagers, EveryTypeNameMakesItsKindWhichCopiesUnderTheSameName) {
    const char* affectors[] = {"Align", "BoxCollider", "CollisionAvoidance", "Colour", "FlockCentering",
                               "ForceField", "GeometryRotator", "Gravity", "InterParticleCollider", "Jet",
                               "Line", "LinearForce", "ParticleFollower", "PathFollower", "PlaneCollider",
                               "Randomiser", "Scale", "ScaleVelocity", "SineForce", "SphereCollider",
                               "TextureAnimator", "TextureRotator", "VelocityMatching", "Vortex"};
    for (const char* type : affectors) {
        PUAffector* affector = PUAffectorManager::getInstance()->createAffector(type);
        ASSERT_NE(affector, nullptr) << type;
        EXPECT_EQ(affector->getAffectorType(), type);
        // The second object is requested with the name the first one reports, not with the table
        // entry, so a kind that reported a name unknown to the manager would fail here.
        PUAffector* copy = PUAffectorManager::getInstance()->createAffector(affector->getAffectorType());
        affector->setName("named");
        affector->copyAttributesTo(copy);
        EXPECT_EQ(copy->getName(), "named") << type;
        // typeid on a dereferenced polymorphic pointer gives the dynamic type, so this compares
        // the concrete classes and not PUAffector with itself.
        EXPECT_EQ(typeid(*copy), typeid(*affector)) << type;
    }
    // "gravity" differs from a known name by case alone: the lookup is case-sensitive. The empty
    // name is refused like the other unknown ones.
    for (const char* unknown : {"Dummy01", "Dummy02", "gravity", ""}) {
        EXPECT_EQ(PUAffectorManager::getInstance()->createAffector(unknown), nullptr) << unknown;
    }

    const char* observers[] = {"OnClear", "OnCollision", "OnCount", "OnEmission", "OnEventFlag", "OnExpire",
                               "OnPosition", "OnQuota", "OnRandom", "OnTime", "OnVelocity"};
    for (const char* type : observers) {
        PUObserver* observer = PUObserverManager::getInstance()->createObserver(type);
        ASSERT_NE(observer, nullptr) << type;
        EXPECT_EQ(observer->getObserverType(), type);
    }
    EXPECT_EQ(PUObserverManager::getInstance()->createObserver("OnNothing"), nullptr);

    const char* handlers[] = {"DoAffector", "DoEnableComponent", "DoExpire", "DoFreeze",
                              "DoPlacementParticle", "DoScale", "DoStopSystem"};
    // The holder collects one handler of each kind in table order, which lets the final loop
    // compare the copy with the table by index.
    PUObserver* holder = PUObserverManager::getInstance()->createObserver("OnEmission");
    for (const char* type : handlers) {
        PUEventHandler* handler = PUEventHandlerManager::getInstance()->createEventHandler(type);
        ASSERT_NE(handler, nullptr) << type;
        EXPECT_EQ(handler->getEventHandlerType(), type);
        holder->addEventHandler(handler);
    }
    EXPECT_EQ(PUEventHandlerManager::getInstance()->createEventHandler("DoNothing"), nullptr);

    // An observer copied with every kind of handler gets each of them back, in order.
    PUObserver* copy = PUObserverManager::getInstance()->createObserver("OnEmission");
    holder->copyAttributesTo(copy);
    // This must be an ASSERT: with fewer handlers in the copy, the loop below would index past its
    // end.
    ASSERT_EQ(copy->getNumEventHandlers(), std::size(handlers));
    for (size_t i = 0; i < std::size(handlers); ++i) {
        EXPECT_EQ(copy->getEventHandler(i)->getEventHandlerType(), handlers[i]);
    }
}
