// Elements from scripts: the generic emitter, affector, observer, handler and behaviour
// translators, and a table of script lines against what each type's runtime element reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUAlignAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUBoxCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUBoxEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUCircleEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUCollisionAvoidanceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUColorAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoAffectorEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoEnableComponentEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoPlacementParticleEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoScaleEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUForceFieldAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUGeometryRotator.h"
#include "quillon/extensions/Particle3D/PU/QLPUGravityAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUJetAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPULineAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPULineEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPULinearForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUMeshSurfaceEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnCountObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnEventFlagObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnPositionObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnRandomObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnTimeObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnVelocityObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DInterParticleCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleFollower.h"
#include "quillon/extensions/Particle3D/PU/QLPUPathFollower.h"
#include "quillon/extensions/Particle3D/PU/QLPUPlaneCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUPositionEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPURandomiser.h"
#include "quillon/extensions/Particle3D/PU/QLPUScaleAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUScaleVelocityAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUSineForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveBehaviour.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUSphereCollider.h"
#include "quillon/extensions/Particle3D/PU/QLPUSphereSurfaceEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUTextureAnimator.h"
#include "quillon/extensions/Particle3D/PU/QLPUTextureRotator.h"
#include "quillon/extensions/Particle3D/PU/QLPUVelocityMatchingAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUVortexAffector.h"
#include "tests/quillon/extensions/Particle3D/PU/PUScriptTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Loads particle scripts given as text and reads the resulting runtime elements back through their
// getters. The hand-written tests put usable and unusable elements in one technique, so they show
// both what is set and what is dropped without stopping the rest. The table test loads one small
// script per row and hands the technique to that row's predicate. The lookup helpers take the
// element at index 0 and cast it to the expected type, so the element under test has to come first
// in its script.
class PUElementTranslatorTest : public PUScriptTest {
protected:
    template <typename T>
    T* firstAffector(PUParticleSystem3D* t) {
        // The result is null for a missing technique, an empty list or a first affector of another
        // type. A test should assert on it before reading from it.
        return t && !t->getAffectors().empty() ? dynamic_cast<T*>(t->getAffectors()[0]) : nullptr;
    }
    template <typename T>
    T* firstEmitter(PUParticleSystem3D* t) {
        // Later emitters are not searched: if the first one is of another type the result is null,
        // even when a match follows.
        return t && !t->getEmitters().empty() ? dynamic_cast<T*>(t->getEmitters()[0]) : nullptr;
    }
    template <typename T>
    T* firstObserver(PUParticleSystem3D* t) {
        // The cast also proves the type name in the script: an OnCount observer made as another
        // class comes back as null.
        return t && !t->getObservers().empty() ? dynamic_cast<T*>(t->getObservers()[0]) : nullptr;
    }
};

// For decimals with no exact float form, such as 0.2 or 0.7, where parsing may round differently
// from the compiler. Values like 0.5 or 2.5 are exact in binary and are compared with ==. The
// tolerance is absolute, so it suits small numbers only.
bool near(float a, float b) { return std::fabs(a - b) < 1e-5f; }
// A missing attribute becomes NAN, which equals nothing, so the comparison fails instead of the
// test crashing on a null pointer. getValue is called without a position, which is enough for a
// fixed attribute because its value is constant.
float fixedOf(PUDynamicAttribute* attribute) { return attribute ? attribute->getValue() : NAN; }

// One emitter carries the common properties, and three unusable ones follow it. The second load
// checks what remains when values cannot be read or are not given.
TEST_F(PUElementTranslatorTest, EmitterCommonPropertiesAndBlocks) {
    // The second word after the type is surplus, time_to_live appears twice, and the block with
    // unknown content stands before its second use. Keep that order: it shows that reading goes on
    // after the block and that a later value replaces an earlier one.
    PUParticleSystem3D* t = loadTechnique(R"(
        emitter Box e1 ignored {
            enabled false
            position 1 2 3
            direction 0 0 2
            orientation 1 0 0 0
            emission_rate 50
            time_to_live 4
            mass 2
            start_texture_coords 2
            end_texture_coords 5
            texture_coords 70000
            colour 1 0 0 1
            start_colour_range 1 0 0
            velocity -5
            duration 2
            repeat_delay 1
            emits emitter_particle sparks
            angle 45
            particle_width 3
            auto_direction true
            keep_local true
            force_emission true
            radius 9
            camera_dependency { anything 1 }
            time_to_live dyn_random { min 1 ; max 2 }
        }
        emitter box { }
        emitter Vertex { }
        emitter { }
    )");
    // The lower-case "box", the "Vertex" type and the emitter with no type add nothing. The type
    // name has to match exactly, case included, and a refused emitter leaves its neighbours alone.
    ASSERT_EQ(t->getEmitters().size(), 1u);
    auto* e = firstEmitter<QLPUBoxEmitter>(t);
    ASSERT_NE(e, nullptr);
    // The name is the first word after the type; the extra word "ignored" does not become part of
    // it.
    EXPECT_EQ(e->getName(), "e1");
    EXPECT_EQ(e->getEmitterType(), "Box");
    EXPECT_FALSE(e->isEnabled());
    EXPECT_EQ(e->getPosition(), Vec3(1, 2, 3));
    // The script gives 0 0 2, so the direction is normalised on its way in: its length of 2
    // becomes 1.
    EXPECT_EQ(e->getParticleDirection(), Vec3(0, 0, 1));
    EXPECT_EQ(fixedOf(e->getDynEmissionRate()), 50);
    EXPECT_EQ(fixedOf(e->getDynParticleMass()), 2);
    // A negative velocity is kept as written and is not clamped to 0.
    EXPECT_EQ(fixedOf(e->getDynVelocity()), -5);
    EXPECT_EQ(fixedOf(e->getDynAngle()), 45);  // degrees as written
    EXPECT_EQ(fixedOf(e->getDynDuration()), 2);
    EXPECT_EQ(fixedOf(e->getDynParticleWidth()), 3);
    // The emits line has two parts, the kind of particle and the name of what is emitted, and they
    // end up in separate fields.
    EXPECT_EQ(e->getEmitsType(), PUParticle3D::EMITTER_PARTICLE);
    EXPECT_EQ(e->getEmitsName(), "sparks");
    EXPECT_TRUE(e->isAutoDirection());
    EXPECT_TRUE(e->isKeepLocal());
    EXPECT_TRUE(e->isForceEmission());
    // The fixed 4 from the first time_to_live line has been replaced by the random attribute from
    // the block form. The type is checked, not a value, since a random attribute has no single
    // value to compare.
    EXPECT_NE(dynamic_cast<PUDynamicAttributeRandom*>(e->getDynTotalTimeToLive()), nullptr);
    EXPECT_EQ(e->getBoxWidth(), 100);  // "radius" is no box keyword
    EXPECT_EQ(e->getOwnerSystem(), t);

    // None of these three lines is fully usable: the rate is a word, the colour has three parts,
    // and the emitted kind is unknown.
    PUParticleSystem3D* plain = loadTechnique("emitter Point {\n emission_rate fast\n colour 1 0 0\n emits bogus sparks\n}");
    // at() throws on an empty list, so a refused emitter ends the test here instead of giving an
    // invalid pointer.
    PUEmitter* p = plain->getEmitters().at(0);
    EXPECT_EQ(p->getName(), "");
    // "fast" is not a number, so the emission rate keeps its default of 10. The time to live of 3
    // and the duration of 0 are defaults as well, because the script does not set them.
    EXPECT_EQ(fixedOf(p->getDynEmissionRate()), 10);
    EXPECT_EQ(fixedOf(p->getDynTotalTimeToLive()), 3);
    // The two parts of an emits line are taken separately: "bogus" leaves the kind at visual
    // particle, while the name "sparks" is still stored.
    EXPECT_EQ(p->getEmitsType(), PUParticle3D::VISUAL_PARTICLE);
    EXPECT_EQ(p->getEmitsName(), "sparks");
    EXPECT_EQ(p->getDynDuration()->getValue(), 0);
}

// The first affector takes usable common properties, the second shows the values left after
// unusable ones, and the last two have type names that no affector answers to.
TEST_F(PUElementTranslatorTest, AffectorCommonProperties) {
    PUParticleSystem3D* t = loadTechnique(R"(
        affector Gravity g1 {
            enabled TRUE
            position 1 2 3
            mass_affector 2.5
            affect_specialisation special_ttl_decrease
            exclude_emitter a b a
            exclude_emitter c
            radius 4
        }
        affector Gravity g1 { affect_specialisation ttl_decrease mass_affector heavy }
        affector Dummy01 { }
        affector Gravityy { }
    )");
    // Two affectors may share the name g1; neither replaces the other. "Gravityy" is not accepted
    // as Gravity, so a type name must match in full and not just by its beginning.
    ASSERT_EQ(t->getAffectors().size(), 2u);
    auto* g = firstAffector<PUGravityAffector>(t);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getName(), "g1");
    EXPECT_EQ(g->getAffectorType(), "Gravity");
    // The script says TRUE in capitals, and this reads back as false. Booleans have to be written
    // in lower case to count as true.
    EXPECT_FALSE(g->isEnabled());
    EXPECT_EQ(g->getPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(g->getMass(), 2.5f);
    EXPECT_EQ(g->getAffectSpecialisation(), SPECIAL_TTL_DECREASE);
    // The repeated "a" is stored once, and the second exclude_emitter line adds to the list
    // instead of starting a new one.
    EXPECT_EQ(g->getEmittersToExclude(), std::vector<std::string>({"a", "b", "c"}));
    auto* second = static_cast<PUAffector*>(t->getAffectors()[1]);
    // "ttl_decrease" is not the full keyword special_ttl_decrease used above, so the
    // specialisation stays at its default; the mass stays at 1 as well.
    EXPECT_EQ(second->getAffectSpecialisation(), SPECIAL_DEFAULT);
    EXPECT_EQ(second->getMass(), 1);
}

// The observer body mixes settings of its own, a setting of another observer type, handlers with
// and without names, an unknown handler with a nested one, and a stray word. What follows it shows
// that reading goes on after such entries.
TEST_F(PUElementTranslatorTest, ObserversTakeTheirHandlersAndBehavioursJoinTheTechnique) {
    PUParticleSystem3D* t = loadTechnique(R"(
        observer OnCount counter1 {
            enabled false
            enabled true
            observe_particle_type emitter_particle
            observe_interval 0.5
            observe_until_event true
            count_threshold greater_than 3
            random_threshold 0.2
            handler DoStopSystem { }
            handler DoAffector run extra { force_affector boost ; pre_post true }
            handler DoFreeze { anything 1 }
            handler Bogus { handler DoExpire { } }
            stray
        }
        observer Unknown { handler DoExpire { } }
        behaviour Slave named { }
        behaviour Slave { }
    )");
    // The observer of unknown type is dropped together with its DoExpire handler, which does not
    // move to the observer before it.
    ASSERT_EQ(t->getObservers().size(), 1u);
    auto* o = firstObserver<PUOnCountObserver>(t);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->getName(), "counter1");
    EXPECT_EQ(o->getObserverType(), "OnCount");
    // The later of the two enabled lines gives the current state. The earlier one is not lost: it
    // comes back when the system starts, as the end of this test shows.
    EXPECT_TRUE(o->isEnabled());
    EXPECT_EQ(o->getParticleTypeToObserve(), PUParticle3D::EMITTER_PARTICLE);
    // That a type was chosen is recorded separately from the type itself, so an observer without
    // this line can be told from one that names a type.
    EXPECT_TRUE(o->isParticleTypeToObserveSet());
    EXPECT_EQ(o->getObserveInterval(), 0.5f);
    EXPECT_TRUE(o->getObserveUntilEvent());
    // The threshold is still 3 although random_threshold 0.2 follows: that keyword belongs to
    // OnRandom and does not touch the count.
    EXPECT_EQ(o->getThreshold(), 3u);
    EXPECT_EQ(o->getCompare(), GREATER_THAN);
    // DoStopSystem, DoAffector and DoFreeze are kept in script order. The unknown line inside
    // DoFreeze does not cost the handler its place, while Bogus is dropped and its nested DoExpire
    // does not rise to the observer.
    ASSERT_EQ(o->getNumEventHandlers(), 3u);
    EXPECT_EQ(o->getEventHandler(0)->getEventHandlerType(), "DoStopSystem");
    // A handler without a name in the script gets an empty one, not its type name.
    EXPECT_EQ(o->getEventHandler(0)->getName(), "");
    // The link back to the observer is set when the handler is attached, so it has to be there
    // without any start or update of the system.
    EXPECT_EQ(o->getEventHandler(0)->getParentObserver(), o);
    auto* run = dynamic_cast<PUDoAffectorEventHandler*>(o->getEventHandler(1));
    // Both the index and the cast have to be right before the fields are read, so a wrong handler
    // order stops the test here.
    ASSERT_NE(run, nullptr);
    // As with emitters, only the first word after the type is the name; "extra" is left out.
    EXPECT_EQ(run->getName(), "run");
    EXPECT_EQ(run->getAffectorName(), "boost");
    EXPECT_TRUE(run->getPrePost());
    // Behaviours are kept on the technique as templates, and two of the same type stand side by
    // side. The name given to the first one does not prevent it from being added.
    ASSERT_EQ(t->getBehaviourTemplates().size(), 2u);
    EXPECT_EQ(t->getBehaviourTemplates()[0]->getBehaviourType(), "Slave");
    // The owner is the technique the behaviour block stands in, not the observer read before it.
    EXPECT_EQ(t->getBehaviourTemplates()[0]->getOwner(), t);

    // the start state is the first value ever set: a restart disables the observer again
    t->startParticleSystem();
    EXPECT_FALSE(o->isEnabled());
}

// Uses load instead of loadTechnique, because the elements here stand outside any technique: one
// at the top level and one inside an alias.
TEST_F(PUElementTranslatorTest, AHandlerInATopLevelObserverJoinsNothing) {
    PUParticleSystem3D* system = load("observer top {\n handler DoExpire { }\n}\nalias a {\n behaviour Slave { }\n}\n");
    // An observer with nowhere to go is not a script error; the load as a whole still succeeds.
    EXPECT_TRUE(loaded);
    // The top-level observer is not attached to the loaded system, so its DoExpire handler has no
    // effect there either. The behaviour in the alias is treated differently, as the next check
    // shows.
    EXPECT_TRUE(system->getObservers().empty());
    EXPECT_EQ(system->getBehaviourTemplates().size(), 1u);  // the loaded system takes it
}

// One script body per row, inside a technique, and what its element reads back.
struct ElementCase {
    // Only the element is written here; the technique around it is added when the row is loaded.
    // Within a row, semicolons take the place of line ends. The text also labels a failure, so it
    // should stay short enough to recognise.
    const char* script;
    // Receives the loaded technique, which must not be null, and returns false both for a wrong
    // value and for an element that is missing or of another type.
    std::function<bool(PUParticleSystem3D*)> holds;
};

// These lookups repeat the fixture's as free functions because the table is built at namespace
// scope, where its lambdas have no fixture object to call. They leave out the null check on the
// technique; the test loop makes it before calling a row.
template <typename T>
T* affectorOf(PUParticleSystem3D* t) {
    return t->getAffectors().empty() ? nullptr : dynamic_cast<T*>(t->getAffectors()[0]);
}
template <typename T>
T* emitterOf(PUParticleSystem3D* t) {
    // An emitter that the translator refused gives an empty list and so null, which makes the row
    // fail instead of reading a missing element.
    return t->getEmitters().empty() ? nullptr : dynamic_cast<T*>(t->getEmitters()[0]);
}
template <typename T>
T* observerOf(PUParticleSystem3D* t) {
    // The type may be a base class: handlerOf asks for PUObserver and so accepts whichever
    // observer the row declares.
    return t->getObservers().empty() ? nullptr : dynamic_cast<T*>(t->getObservers()[0]);
}
template <typename T>
T* handlerOf(PUParticleSystem3D* t) {
    // The kind of observer does not matter to a handler row, so OnClear, OnExpire and OnQuota
    // serve equally well as holders.
    auto* o = observerOf<PUObserver>(t);
    // The count is tested before index 0 is read, so an observer whose handler was refused gives
    // null. A second handler in the same row would not be looked at.
    return o && o->getNumEventHandlers() ? dynamic_cast<T*>(o->getEventHandler(0)) : nullptr;
}
// The expression must call the element x, and it runs only after the cast has succeeded, so it may
// use x freely. The lambda captures nothing, which limits it to t, x and names at namespace scope.
// A comma outside parentheses would split the macro argument; that is why the comma expression
// with setOctaves has its own pair.
#define QL_HOLDS(Type, of, expr) [](PUParticleSystem3D* t) { auto* x = of<Type>(t); return x && (expr); }

// Rows come in two sorts. Some set values through the long prefixed keyword or the short one, as
// box_em_width and box_height do on one emitter. Others pin what unusable input leaves behind:
// box_width 10 20 has one value too many, so the width stays 100, and a path point with two
// coordinates is not added. Integers wrap to the width of their field: 65539 octaves read back as
// 65539 - 65536 = 3, and a count threshold of -1 as 4294967295.
const ElementCase kElementCases[] = {
    // emitter types
    {"emitter Box { box_em_width 2 ; box_height 3 ; box_depth 4 }",
     QL_HOLDS(QLPUBoxEmitter, emitterOf, x->getBoxWidth() == 2 && x->getBoxHeight() == 3 && x->getBoxDepth() == 4)},
    {"emitter Box { box_width 10 20 }", QL_HOLDS(QLPUBoxEmitter, emitterOf, x->getBoxWidth() == 100)},
    {"emitter Circle { radius 5 ; step 0.2 ; circle_em_angle 1 ; emit_random false ; normal 0 0 1 }",
     QL_HOLDS(PUCircleEmitter, emitterOf,
              x->getRadius() == 5 && near(x->getStep(), 0.2f) && x->getCircleAngle() == 1 && !x->isRandom() &&
                  x->getNormal() == Vec3(0, 0, 1))},
    {"emitter Line { line_em_end 1 2 3 ; max_increment 4 ; min_increment 1 ; max_deviation 2 }",
     QL_HOLDS(PULineEmitter, emitterOf,
              x->getEnd() == Vec3(1, 2, 3) && x->getMaxIncrement() == 4 && x->getMinIncrement() == 1 &&
                  x->getMaxDeviation() == 2)},
    {"emitter Position { add_position 1 0 0 ; add_position 0 1 0 ; random_position false }",
     QL_HOLDS(PUPositionEmitter, emitterOf, x->getPositions().size() == 2 && !x->isRandomized())},
    {"emitter Slave { master_technique_name \"Master One\" ; master_emitter_name m }",
     QL_HOLDS(PUSlaveEmitter, emitterOf, x->getMasterTechniqueName() == "Master One" && x->getMasterEmitterName() == "m")},
    {"emitter SphereSurface { sphere_surface_em_radius 7 }", QL_HOLDS(PUSphereSurfaceEmitter, emitterOf, x->getRadius() == 7)},
    {"emitter MeshSurface { mesh_surface_distribution edge ; mesh_surface_scale 2 2 2 }",
     QL_HOLDS(PUMeshSurfaceEmitter, emitterOf, x->getDistribution() == 4 && x->getScale() == Vec3(2, 2, 2))},
    {"emitter MeshSurface { mesh_surface_distribution spread }",
     QL_HOLDS(PUMeshSurfaceEmitter, emitterOf, x->getDistribution() == 0)},
    // force affectors
    {"affector LinearForce { force_aff_vector 0 -9 0 ; force_application add }",
     QL_HOLDS(PULinearForceAffector, affectorOf,
              x->getForceVector() == Vec3(0, -9, 0) && x->getForceApplication() == PUBaseForceAffector::FA_ADD)},
    {"affector LinearForce { force_application sideways }",
     QL_HOLDS(PULinearForceAffector, affectorOf, x->getForceApplication() == PUBaseForceAffector::FA_ADD)},
    {"affector LinearForce { force_application average }",
     QL_HOLDS(PULinearForceAffector, affectorOf, x->getForceApplication() == PUBaseForceAffector::FA_AVERAGE)},
    {"affector Gravity { gravity 3 }", QL_HOLDS(PUGravityAffector, affectorOf, x->getGravity() == 3)},
    {"affector SineForce { min_frequency 1 ; sinef_aff_frequency_max 4 ; force_vector 1 0 0 }",
     QL_HOLDS(PUSineForceAffector, affectorOf,
              x->getFrequencyMin() == 1 && x->getFrequencyMax() == 4 && x->getForceVector() == Vec3(1, 0, 0))},
    // randomiser, line, follower, align, scale velocity
    {"affector Randomiser { max_deviation_x 1 ; rand_aff_max_deviation_y 2 ; max_deviation_z 3 ; time_step 0.5 ; use_direction true }",
     QL_HOLDS(PURandomiser, affectorOf,
              x->getMaxDeviationX() == 1 && x->getMaxDeviationY() == 2 && x->getMaxDeviationZ() == 3 &&
                  x->getTimeStep() == 0.5f && x->isRandomDirection())},
    {"affector Line { line_aff_max_deviation 2 ; time_step 0.1 ; end 0 5 0 ; drift 0.25 }",
     QL_HOLDS(PULineAffector, affectorOf,
              x->getMaxDeviation() == 2 && near(x->getTimeStep(), 0.1f) && x->getEnd() == Vec3(0, 5, 0) &&
                  x->getDrift() == 0.25f)},
    {"affector ParticleFollower { min_distance 2 ; follower_max_distance 8 }",
     QL_HOLDS(PUParticleFollower, affectorOf, x->getMinDistance() == 2 && x->getMaxDistance() == 8)},
    {"affector Align { align_aff_resize true }", QL_HOLDS(PUAlignAffector, affectorOf, x->isResize())},
    {"affector ScaleVelocity { velocity_scale 3 ; since_start_system true ; stop_at_flip true }",
     QL_HOLDS(PUScaleVelocityAffector, affectorOf,
              fixedOf(x->getDynScaleVelocity()) == 3 && x->isSinceStartSystem() && x->isStopAtFlip())},
    {"affector ScaleVelocity { velocity_scale dyn_random { min 1 ; max 2 } }",
     QL_HOLDS(PUScaleVelocityAffector, affectorOf, x->getDynScaleVelocity()->getType() == PUDynamicAttribute::DAT_RANDOM)},
    // colliders
    {"affector BoxCollider { box_collider_width 2 ; box_height 3 ; box_depth 4 ; inner_collision true ; friction 0.5 ; "
     "collision_bouncyness 0.7 ; intersection box ; collision_type flow }",
     QL_HOLDS(PUBoxCollider, affectorOf,
              x->getWidth() == 2 && x->getHeight() == 3 && x->getDepth() == 4 && x->isInnerCollision() &&
                  x->getFriction() == 0.5f && near(x->getBouncyness(), 0.7f) &&
                  x->getIntersectionType() == PUBaseCollider::IT_BOX && x->getCollisionType() == PUBaseCollider::CT_FLOW)},
    {"affector SphereCollider { sphere_collider_radius 3 ; inner_collision no ; collision_type none }",
     QL_HOLDS(PUSphereCollider, affectorOf,
              x->getRadius() == 3 && !x->isInnerCollision() && x->getCollisionType() == PUBaseCollider::CT_BOUNCE)},
    {"affector PlaneCollider { plane_collider_normal 0 0 1 ; collision_friction 0.2 }",
     QL_HOLDS(PUPlaneCollider, affectorOf, x->getNormal() == Vec3(0, 0, 1) && near(x->getFriction(), 0.2f))},
    {"affector InterParticleCollider { ip_adjustment 2 ; collision_response angle_based_velocity }",
     QL_HOLDS(PUParticle3DInterParticleCollider, affectorOf,
              x->getAdjustment() == 2 &&
                  x->getInteraction() == PUParticle3DInterParticleCollider::ANGLE_BASED_VELOCITY)},
    // matching, avoidance
    {"affector VelocityMatching { velocity_matching_radius 6 ; friction 1 }",
     QL_HOLDS(PUVelocityMatchingAffector, affectorOf, x->getRadius() == 6)},
    {"affector CollisionAvoidance { avoidance_radius 4 ; radius 9 }",
     QL_HOLDS(PUCollisionAvoidanceAffector, affectorOf, x->getRadius() == 4)},
    // texture animator, colour
    {"affector TextureAnimator { time_step_animation 0.2 ; texture_coords_start 1 ; end_texture_coords_range 65539 ; "
     "texture_animation_type up_down ; texture_start_random false }",
     QL_HOLDS(PUTextureAnimator, affectorOf,
              near(x->getAnimationTimeStep(), 0.2f) && x->getTextureCoordsStart() == 1 && x->getTextureCoordsEnd() == 3 &&
                  x->getTextureAnimationType() == PUTextureAnimator::TAT_UP_DOWN && !x->isStartRandom())},
    {"affector Colour { time_colour x 1 0 0 1 }",  // a time that is no number is 0
     QL_HOLDS(PUColorAffector, affectorOf,
              x->getTimeAndColor().size() == 1 && x->getTimeAndColor().begin()->first == 0 &&
                  x->getTimeAndColor().begin()->second == Vec4(1, 0, 0, 1))},
    {"affector Colour { time_colour 1 0 0 1 ; colour_aff_time_colour 0 1 x 1 1 ; colour_operation multiply }",
     QL_HOLDS(PUColorAffector, affectorOf,
              x->getTimeAndColor().size() == 2 && x->getTimeAndColor().begin()->second == Vec4(1, 0, 1, 1) &&
                  x->getTimeAndColor().rbegin()->second == Vec4(0, 0, 1, 0) &&
                  x->getColorOperation() == PUColorAffector::CAO_MULTIPLY)},
    // rotator, scale, jet
    {"affector GeometryRotator { geom_rot_use_own_rotation true ; rotation_speed 3 ; geom_rot_axis 2 0 0 }",
     QL_HOLDS(PUGeometryRotator, affectorOf, fixedOf(x->getRotationSpeed()) == 3 && x->getRotationAxis() == Vec3(2, 0, 0))},
    {"affector GeometryRotator { geom_rot_rotation_speed dyn_oscillate { } }",
     QL_HOLDS(PUGeometryRotator, affectorOf, x->getRotationSpeed()->getType() == PUDynamicAttribute::DAT_OSCILLATE)},
    {"affector Scale { xyz_scale 2 ; x_scale 3 ; y_scale 4 ; z_scale 5 ; since_start_system true }",
     QL_HOLDS(PUScaleAffector, affectorOf,
              fixedOf(x->getDynScaleXYZ()) == 2 && fixedOf(x->getDynScaleX()) == 3 && fixedOf(x->getDynScaleY()) == 4 &&
                  fixedOf(x->getDynScaleZ()) == 5 && x->isSinceStartSystem())},
    {"affector Scale { y_scale dyn_random { min 1 ; max 1 } ; since_start_system { } }",
     QL_HOLDS(PUScaleAffector, affectorOf, x->getDynScaleY()->getType() == PUDynamicAttribute::DAT_RANDOM)},
    {"affector Jet { jet_aff_accel 6 }", QL_HOLDS(PUJetAffector, affectorOf, fixedOf(x->getDynAcceleration()) == 6)},
    {"affector Jet { acceleration dyn_curved_linear { control_point 0 1 } }",
     QL_HOLDS(PUJetAffector, affectorOf, x->getDynAcceleration()->getType() == PUDynamicAttribute::DAT_CURVED)},
    // force field, texture rotator, path follower, vortex
    {"affector ForceField { forcefield_type matrix ; delta 2 ; force 10 ; octaves 65539 ; frequency 2 ; amplitude 3 ; persistence 4 ; "
     "forcefield_size 8 ; worldsize 1 2 3 ; ignore_negative_x true ; ignore_negative_y true ; ignore_negative_z true ; "
     "movement 1 0 0 ; movement_frequency 2 }",
     QL_HOLDS(PUForceFieldAffector, affectorOf,
              x->getForceFieldType() == PUForceField::FF_MATRIX_CALC && x->getDelta() == 2 && x->getScaleForce() == 10 &&
                  x->getOctaves() == 3 && x->getFrequency() == 2 && x->getAmplitude() == 3 && x->getPersistence() == 4 &&
                  x->getForceFieldSize() == 8 && x->getWorldSize() == Vec3(1, 2, 3) && x->getIgnoreNegativeX() &&
                  x->getIgnoreNegativeY() && x->getIgnoreNegativeZ() && x->getMovement() == Vec3(1, 0, 0) &&
                  x->getMovementFrequency() == 2)},
    // Script values stay in the affector until prepare builds the field; the setters reach the
    // field again once the script is read.
    {"affector ForceField { forcefield_type matrix ; octaves 5 ; frequency 2 ; amplitude 3 ; persistence 4 ; "
     "forcefield_size 8 ; worldsize 1 2 3 }",
     QL_HOLDS(PUForceFieldAffector, affectorOf,
              x->getOctaves() == 5 && x->getForceField().getOctaves() == 2 && x->getForceField().getFrequency() == 1.0 &&
                  x->getForceField().getAmplitude() == 1.0 && x->getForceField().getPersistence() == 1.0 &&
                  x->getForceField().getForceFieldSize() == 64u &&
                  x->getForceField().getWorldSize() == Vec3(500, 500, 500) &&
                  x->getForceField().getForceFieldType() == PUForceField::FF_REALTIME_CALC &&
                  (x->setOctaves(6), x->getForceField().getOctaves() == 6))},
    {"affector TextureRotator { tex_rot_use_own_rotation true ; tex_rot_speed 2 ; rotation 1 }",
     QL_HOLDS(PUTextureRotator, affectorOf,
              x->isUseOwnRotationSpeed() && fixedOf(x->getRotationSpeed()) == 2 && fixedOf(x->getRotation()) == 1)},
    {"affector TextureRotator { tex_rot_rotation dyn_random { } }",
     QL_HOLDS(PUTextureRotator, affectorOf, x->getRotation()->getType() == PUDynamicAttribute::DAT_RANDOM)},
    {"affector PathFollower { path_follower_point 0 0 0 ; path_follower_point 1 1 1 ; path_follower_point 1 1 }",
     QL_HOLDS(PUPathFollower, affectorOf, x->getNumPoints() == 2)},
    {"affector Vortex { vortex_aff_vector 0 0 1 ; rotation_speed 4 }",
     QL_HOLDS(PUVortexAffector, affectorOf, x->getRotationVector() == Vec3(0, 0, 1) && fixedOf(x->getRotationSpeed()) == 4)},
    {"affector Vortex { vortex_aff_speed dyn_random { } }",
     QL_HOLDS(PUVortexAffector, affectorOf, x->getRotationSpeed()->getType() == PUDynamicAttribute::DAT_RANDOM)},
    // observer types
    {"observer OnCount { count_threshold Less_Than 10 }",
     QL_HOLDS(PUOnCountObserver, observerOf, x->getThreshold() == 10 && x->getCompare() == LESS_THAN)},
    {"observer OnCount { count_threshold equals abc }",
     QL_HOLDS(PUOnCountObserver, observerOf, x->getThreshold() == 0 && x->getCompare() == EQUALS)},
    {"observer OnCount { count_threshold greater_than -1 }",
     QL_HOLDS(PUOnCountObserver, observerOf, x->getThreshold() == 4294967295u)},
    {"observer OnCount { count_threshold less_than 10 20 }", QL_HOLDS(PUOnCountObserver, observerOf, x->getThreshold() == 0)},
    {"observer OnCount { count_threshold greater_than }", QL_HOLDS(PUOnCountObserver, observerOf, x->getThreshold() == 0)},
    {"observer OnVelocity { velocity_threshold greater_than 2.5 }",
     QL_HOLDS(PUOnVelocityObserver, observerOf, x->getThreshold() == 2.5f && x->getCompare() == GREATER_THAN)},
    {"observer OnRandom { random_threshold 0.9 }", QL_HOLDS(PUOnRandomObserver, observerOf, near(x->getThreshold(), 0.9f))},
    {"observer OnRandom { random_threshold 0.9 0.1 }", QL_HOLDS(PUOnRandomObserver, observerOf, x->getThreshold() == 0.5f)},
    {"observer OnEventFlag { event_flag 4 }", QL_HOLDS(PUOnEventFlagObserver, observerOf, x->getEventFlag() == 4u)},
    {"observer OnPosition { position_x greater_than 1 ; position_y less_than 2 ; position_z equals 3 }",
     QL_HOLDS(PUOnPositionObserver, observerOf,
              x->getPositionXThreshold() == 1 && x->getPositionYThreshold() == 2 && x->getPositionZThreshold() == 3)},
    {"observer OnTime { on_time less_than 2 ; since_start_system true }",
     QL_HOLDS(PUOnTimeObserver, observerOf, x->getThreshold() == 2 && x->getCompare() == LESS_THAN && x->isSinceStartSystem())},
    // handler types
    {"observer OnClear { handler DoEnableComponent { enable_component observer_component o2 false } }",
     QL_HOLDS(PUDoEnableComponentEventHandler, handlerOf,
              x->getComponentType() == CT_OBSERVER && x->getComponentName() == "o2" &&
                  !x->isComponentEnabled())},
    {"observer OnClear { handler DoEnableComponent { enable_component technique_component t2 } }",
     QL_HOLDS(PUDoEnableComponentEventHandler, handlerOf,
              x->getComponentType() == CT_TECHNIQUE && x->getComponentName() == "t2" &&
                  x->isComponentEnabled())},
    {"observer OnExpire { handler DoPlacementParticle { force_emitter sparks ; number_of_particles 0 ; inherit_position false ; "
     "inherit_direction true ; inherit_orientation true ; inherit_time_to_live true ; inherit_mass true ; "
     "inherit_texture_coord true ; inherit_colour true ; inherit_width true ; inherit_height true ; inherit_depth true } }",
     QL_HOLDS(PUDoPlacementParticleEventHandler, handlerOf,
              x->getForceEmitterName() == "sparks" && x->getNumberOfParticles() == 0 && !x->isInheritPosition() &&
                  x->isInheritDirection() && x->isInheritOrientation() && x->isInheritTimeToLive() && x->isInheritMass() &&
                  x->isInheritTextureCoordinate() && x->isInheritColour() && x->isInheritParticleWidth() &&
                  x->isInheritParticleHeight() && x->isInheritParticleDepth())},
    {"observer OnExpire { handler DoPlacementParticle { number_of_particles 2 3 ; force_emitter } }",
     QL_HOLDS(PUDoPlacementParticleEventHandler, handlerOf, x->getNumberOfParticles() == 1 && x->getForceEmitterName().empty())},
    {"observer OnQuota { handler DoScale { scale_fraction 0.5 ; scale_type st_velocity } }",
     QL_HOLDS(PUDoScaleEventHandler, handlerOf,
              x->getScaleFraction() == 0.5f && x->getScaleType() == PUDoScaleEventHandler::ST_VELOCITY)},
    {"observer OnQuota { handler DoScale { scale_type size } }",
     QL_HOLDS(PUDoScaleEventHandler, handlerOf, x->getScaleType() == PUDoScaleEventHandler::ST_TIME_TO_LIVE)},
};

// To cover a new keyword, add a row to the table; this loop needs no change. Give it a value that
// differs from the default, or the row would pass even if the keyword were ignored. Rows about
// refused input do the opposite and expect the default.
TEST_F(PUElementTranslatorTest, EveryTypeKeywordReachesItsSetter) {
    for (const ElementCase& c : kElementCases) {
        // Each row loads its own script, so a predicate may change its element: the force field
        // row calls setOctaves(6) to see the value reach the field, and later rows are not
        // affected.
        PUParticleSystem3D* t = loadTechnique(c.script);
        // A null technique ends the whole test, because the lookups read from it unchecked.
        ASSERT_NE(t, nullptr) << c.script;
        // A false predicate is only recorded, so one run reports all the failing rows. The script
        // is printed because the predicate does not tell which of its conditions failed.
        EXPECT_TRUE(c.holds(t)) << c.script;
    }
}

}  // namespace
