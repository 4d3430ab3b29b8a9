// Scripts into systems: the system object and its techniques, dynamic-attribute blocks, the
// renderer with its material, and material scripts into the cache. (The renderers that need a
// GL program are tested with a GL frame, in ScriptFrameTest.)
#include <gtest/gtest.h>

#include "quillon/extensions/Particle3D/PU/QLPUBeamRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeCurved.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeOscillate.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialTranslator.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DModelRender.h"
#include "quillon/extensions/Particle3D/PU/QLPURendererTranslator.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrailRender.h"
#include "tests/quillon/extensions/Particle3D/PU/PUScriptTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class PUSystemTranslatorTest : public PUScriptTest {};

// The script mixes valid properties with an unknown word and a misplaced emitter, so it also shows
// that neither of them stops the lines and blocks that follow from being read.
TEST_F(PUSystemTranslatorTest, TheSystemObjectNamesScalesAndHoldsItsTechniques) {
    PUParticleSystem3D* system = load(R"(
system fire {
    scale 2 3 4
    unknown_word 1
    scale_velocity 0.5
    keep_local yes
    technique flame { }
    technique smoke { visual_particle_quota 20 }
    emitter Point { }
}
)");
    EXPECT_TRUE(loaded);
    EXPECT_EQ(system->getName(), "fire");
    EXPECT_EQ(system->getScaleX(), 2);
    EXPECT_EQ(system->getScaleY(), 3);
    EXPECT_EQ(system->getScaleZ(), 4);
    EXPECT_FLOAT_EQ(system->getParticleSystemScaleVelocity(), 0.5f);
    // The word "yes" does not switch a flag on; the technique test below does it with "true".
    EXPECT_FALSE(system->isKeepLocal());
    ASSERT_EQ(system->getChildren().size(), 2);  // the emitter outside a technique is skipped
    EXPECT_EQ(techniqueOf(system, 0)->getName(), "flame");
    EXPECT_EQ(techniqueOf(system, 1)->getName(), "smoke");
    EXPECT_EQ(techniqueOf(system, 1)->getParticleQuota(), 20u);
    // The 0.5 given to the system is not handed down: a technique without its own scale_velocity
    // keeps 1.
    EXPECT_FLOAT_EQ(techniqueOf(system, 0)->getParticleSystemScaleVelocity(), 1);
    EXPECT_TRUE(system->getEmitters().empty());

    // "scale" with two values sets nothing; an unnamed system is neither named nor filled, and
    // since nothing came of the script the load answers false
    PUParticleSystem3D* unnamed = load("system {\n scale 2 2\n technique t { }\n}\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(unnamed->getName(), "");
    // A scale needs three numbers. With two, not even the x value is taken, so the scale stays at
    // 1 rather than becoming 2.
    EXPECT_EQ(unnamed->getScaleX(), 1);
    EXPECT_EQ(unnamed->getChildren().size(), 0);
    // any named top-level object fills the system; two of them fill it in file order
    PUParticleSystem3D* two = load("technique first {\n scale 1 1 5\n}\nsystem second {\n}\n");
    // Both objects write to the same system, so the later name replaces "first". The z scale of 5
    // survives because the second object sets no scale.
    EXPECT_EQ(two->getName(), "second");
    EXPECT_EQ(two->getScaleZ(), 5);
    // At top level the word "technique" fills the system itself instead of adding a child
    // technique to it.
    EXPECT_EQ(two->getChildren().size(), 0);
}

// Each property has its own value, so a value that reached the wrong setter would show. Lines such
// as emitted_affector_quota without a value or a cell dimension with two must not keep the later
// ones, such as the default sizes, from being read.
TEST_F(PUSystemTranslatorTest, TechniquePropertiesReachTheirSetters) {
    PUParticleSystem3D* t = loadTechnique(R"(
        enabled false
        position 1 2 3
        keep_local true
        visual_particle_quota 40
        emitted_emitter_quota 7
        emitted_technique_quota 5
        emitted_system_quota 99
        emitted_affector_quota
        lod_index 3
        spatial_hashing_cell_dimension 1 2
        use_alias x
        default_particle_width 4
        default_particle_height 5
        default_particle_depth 6
        max_velocity 9999
        category fire
        material none_such
    )");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isEnabled());
    EXPECT_EQ(t->getPosition3D(), Vec3(1, 2, 3));
    EXPECT_TRUE(t->isKeepLocal());
    EXPECT_EQ(t->getParticleQuota(), 40u);
    EXPECT_EQ(t->getEmittedEmitterQuota(), 7u);
    EXPECT_EQ(t->getEmittedSystemQuota(), 5u);  // the technique keyword, not the system one
    EXPECT_EQ(t->getDefaultWidth(), 4);
    EXPECT_EQ(t->getDefaultHeight(), 5);
    EXPECT_EQ(t->getDefaultDepth(), 6);
    EXPECT_TRUE(t->isMaxVelocitySet());
    // The name is stored even though the cache holds no such material; only the blend depends on
    // the lookup.
    EXPECT_EQ(t->getMaterialName(), "none_such");
    EXPECT_EQ(t->getBlendFunc().src, 0x0302u);  // no such material: the default blend stays
    EXPECT_EQ(t->getBlendFunc().dst, 0x0303u);

    // Three ways to spoil a property: a word where a number belongs, two numbers where three are
    // needed, and a keyword with no value. Each leaves the default in place, so these checks also
    // pin the defaults: a quota of 500, the origin and enabled.
    PUParticleSystem3D* bad = loadTechnique("visual_particle_quota many\nposition 1 2\nenabled");
    EXPECT_EQ(bad->getParticleQuota(), 500u);
    EXPECT_EQ(bad->getPosition3D(), Vec3(0, 0, 0));
    EXPECT_TRUE(bad->isEnabled());
    EXPECT_FALSE(bad->isMaxVelocitySet());
    EXPECT_EQ(bad->getEmittedSystemQuota(), 10u);
}

// The word after the property picks the class of attribute, and the block then fills it. The casts
// check the class, and the getters check that keywords foreign to that kind, such as
// oscillate_frequency in a random block, do not disturb the rest.
TEST_F(PUSystemTranslatorTest, DynamicAttributeBlocksBuildTheirKind) {
    PUParticleSystem3D* t = loadTechnique(R"(
        emitter Point {
            emission_rate dyn_random { min 2 ; max 5 ; oscillate_frequency 9 }
            velocity dyn_curved_spline { control_point 0 1 ; control_point 0.5 3 ; control_point 1 2 ; control_point 7 ; control_point 1 2 3 }
            angle dyn_oscillate { oscillate_type square ; oscillate_frequency 2 ; oscillate_phase 0.5
                                  oscillate_base 3 ; oscillate_amplitude 4 ; min 8 }
            mass dyn_unknown { min 3 }
            time_to_live { max 3 }
        }
    )");
    ASSERT_EQ(t->getEmitters().size(), 1u);
    PUEmitter* e = t->getEmitters()[0];
    auto* rate = dynamic_cast<PUDynamicAttributeRandom*>(e->getDynEmissionRate());
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->getMin(), 2);
    EXPECT_EQ(rate->getMax(), 5);
    // a spline block is read as a linear curve (kept as the language defines it)
    auto* velocity = dynamic_cast<PUDynamicAttributeCurved*>(e->getDynVelocity());
    ASSERT_NE(velocity, nullptr);
    EXPECT_EQ(velocity->getInterpolationType(), PUDynamicAttributeCurved::IT_LINEAR);
    // Of the five control points, the one with a single number and the one with three are dropped,
    // which leaves the three proper pairs.
    ASSERT_EQ(velocity->getControlPoints().size(), 3u);
    EXPECT_EQ(velocity->getControlPoints()[1], Vec2(0.5f, 3));
    // 0.75 lies halfway between the points (0.5, 3) and (1, 2), so the linear curve gives 3 + 0.5
    // * (2 - 3) = 2.5.
    EXPECT_FLOAT_EQ(velocity->getValue(0.75f), 2.5f);
    auto* angle = dynamic_cast<PUDynamicAttributeOscillate*>(e->getDynAngle());
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->getOscillationType(), PUDynamicAttributeOscillate::OSCT_SQUARE);
    EXPECT_EQ(angle->getFrequency(), 2);
    EXPECT_EQ(angle->getPhase(), 0.5f);
    EXPECT_EQ(angle->getBase(), 3);
    EXPECT_EQ(angle->getAmplitude(), 4);
    // An unknown kind and a block with no kind both end as a fixed attribute of 0; the 3 written
    // inside either block is not used as its value.
    for (PUDynamicAttribute* fixed : {e->getDynParticleMass(), e->getDynTotalTimeToLive()}) {
        ASSERT_EQ(fixed->getType(), PUDynamicAttribute::DAT_FIXED);
        EXPECT_EQ(fixed->getValue(), 0);
    }
}

// Order counts twice here. The material script must be in the cache before the technique names it,
// and within the technique the material line must come before the renderer that is to take its
// depth settings.
TEST_F(PUSystemTranslatorTest, ARendererTakesTheMaterialNamedBeforeIt) {
    loadMaterials("material flare_mat {\n technique {\n pass {\n scene_blend add\n depth_write off\n }\n }\n}\n");
    PUParticleSystem3D* t = loadTechnique("material flare_mat\nrenderer Beam { }");
    auto* beam = dynamic_cast<PUBeamRender*>(t->getRender());
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->getRenderType(), "Beam");
    EXPECT_FALSE(beam->isDepthWrite());
    EXPECT_EQ(t->getBlendFunc().src, 1u);  // the material's blend reached the technique
    EXPECT_EQ(t->getBlendFunc().dst, 1u);

    // named after the renderer, the material comes too late for it: no depth, no type name
    PUParticleSystem3D* late = loadTechnique("renderer RibbonTrail { }\nmaterial flare_mat");
    auto* trail = dynamic_cast<PURibbonTrailRender*>(late->getRender());
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getRenderType(), "");
    // Comparing with a newly created trail checks that the default was left alone, whatever that
    // default is.
    EXPECT_EQ(trail->isDepthWrite(), PURibbonTrailRender::create()->isDepthWrite());
}

// Each block holds the keywords of its own type, and the Beam block also carries
// ribbontrail_length, which belongs to the other one. That foreign word must not upset the values
// read before it.
TEST_F(PUSystemTranslatorTest, RendererTypesAndTheirOwnKeywords) {
    PUParticleSystem3D* beam = loadTechnique(R"(
        renderer Beam { beam_update_interval 0.5 ; beam_deviation 7 ; number_of_segments 4 ; beam_jump_segments yes
                        beam_texcoord_direction tcd_u ; use_vertex_colours true ; max_elements 12 ; ribbontrail_length 9 })");
    auto* b = dynamic_cast<PUBeamRender*>(beam->getRender());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getUpdateInterval(), 0.5f);
    EXPECT_EQ(b->getDeviation(), 7);
    EXPECT_EQ(b->getNumberOfSegments(), 4u);
    // As with keep_local above, "yes" does not count as true.
    EXPECT_FALSE(b->isJump());
    EXPECT_EQ(b->getTexCoordDirection(), PUBillboardChain::DIRECTION_U);
    EXPECT_TRUE(b->isUseVertexColours());
    EXPECT_EQ(b->getMaxChainElements(), 12u);

    PUParticleSystem3D* trail = loadTechnique(R"(
        renderer RibbonTrail { use_vertex_colours false ; max_elements 3 ; ribbontrail_width 2 ; random_initial_colour false
                               initial_colour 1 0 0 ; colour_change 0.1 0.2 0.3 0.4 })");
    auto* r = dynamic_cast<PURibbonTrailRender*>(trail->getRender());
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->isUseVertexColours());
    EXPECT_EQ(r->getMaxChainElements(), 3u);
    EXPECT_EQ(r->getTrailWidth(), 2);
    // This script gives no length, so 400 is the trail's default.
    EXPECT_EQ(r->getTrailLength(), 400);
    EXPECT_FALSE(r->isRandomInitialColour());
    EXPECT_EQ(r->getInitialColour(), Vec4(1, 1, 1, 1));  // three numbers pass the check and are not applied
    EXPECT_EQ(r->getColourChange(), Vec4(0.1f, 0.2f, 0.3f, 0.4f));

    // a mesh name is read as its ".d3o" file, found in the resource folders; a model the model
    // node reads keeps its own name
    files.write("first.d3o", "");
    files.write("flame.d3o", "");
    files.write("cube.obj", "");
    PUParticleSystem3D* entity = loadTechnique("renderer Entity { mesh_name first.mesh ; mesh_name flame.mesh }");
    auto* model = dynamic_cast<PUParticle3DModelRender*>(entity->getRender());
    ASSERT_NE(model, nullptr);
    // When mesh_name appears twice, the last one counts: flame replaces first.
    EXPECT_EQ(model->getModelFile(), files.file("flame.d3o"));
    // a mesh name without an extension gets one, instead of becoming "d3o" alone
    auto* bare = dynamic_cast<PUParticle3DModelRender*>(loadTechnique("renderer Entity { mesh_name flame }")->getRender());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getModelFile(), files.file("flame.d3o"));
    auto* obj = dynamic_cast<PUParticle3DModelRender*>(loadTechnique("renderer Entity { mesh_name cube.obj }")->getRender());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->getModelFile(), files.file("cube.obj"));
    // An Entity without a mesh name leaves the technique with no renderer at all, and so does the
    // type word "billboard" on the next line. Code that reads getRender() must be ready for null.
    EXPECT_EQ(loadTechnique("renderer Entity { }")->getRender(), nullptr);
    EXPECT_EQ(loadTechnique("renderer billboard { }")->getRender(), nullptr);
    // the second of two renderers stays
    EXPECT_NE(dynamic_cast<PUBeamRender*>(loadTechnique("renderer RibbonTrail { }\nrenderer Beam { }")->getRender()), nullptr);

    // The file name and the folder holding it are dropped, then "textures/" is added:
    // "a/b/scripts/fire.pu" keeps "a/b/". With one folder or none, nothing is left in front.
    EXPECT_EQ(PURendererTranslator::textureFolderFor("a/b/scripts/fire.pu"), "a/b/textures/");
    EXPECT_EQ(PURendererTranslator::textureFolderFor("scripts/fire.pu"), "textures/");
    EXPECT_EQ(PURendererTranslator::textureFolderFor("fire.pu"), "textures/");
}

// The class word of a top-level object does not matter, so "anything other" makes a material named
// "other". Properties count only in a pass inside a technique, and a line that cannot be read
// leaves the material's default.
TEST_F(PUSystemTranslatorTest, MaterialScriptsFillOneMaterialPerTopLevelObject) {
    loadMaterials(R"(
material plain { }
anything other {
    technique {
        lighting off
        pass {
            lighting maybe
            ambient 0.1 0.2 0.3 0.4
            diffuse 1 2 3
            specular 1 word 1 1 8 9
            emissive 0.5 0.5 0.5 x
            scene_blend src_colour one
            depth_check off
            texture_unit {
                texture a.png b.png
                tex_address_mode mirror
            }
        }
        pass { Lighting off }
    }
    pass { lighting off }
}
material plain { depth_check off }
)");
    PUMaterialCache* cache = PUMaterialCache::getInstance();
    PUMaterial* plain = cache->getMaterial("plain");
    ASSERT_NE(plain, nullptr);
    // The first "plain" is empty, so the values checked here are a new material's defaults:
    // lighting and depth check on, and the same blend pair that "replace" gives.
    EXPECT_TRUE(plain->lighting);
    EXPECT_EQ(plain->sceneBlend.src, 1u);
    EXPECT_EQ(plain->sceneBlend.dst, 0u);
    EXPECT_TRUE(plain->depthCheck);  // the second "plain" was refused
    EXPECT_EQ(plain->texAddressMode, 0x812Fu);

    PUMaterial* other = cache->getMaterial("other");
    ASSERT_NE(other, nullptr);
    // Four lines try to change the lighting and none succeeds: one sits directly in the technique,
    // one has the value "maybe", one is spelled with a capital, and one is in a pass outside any
    // technique.
    EXPECT_TRUE(other->lighting);
    EXPECT_EQ(other->ambient, Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    // A colour needs four numbers; the three given for diffuse are ignored and white stays.
    EXPECT_EQ(other->diffuse, Vec4(1, 1, 1, 1));
    // A word in second place is read as 0 and the rest still applies. The fifth value, 8, becomes
    // the power, and the sixth has no effect.
    EXPECT_EQ(other->specular, Vec4(1, 0, 1, 1));
    EXPECT_EQ(other->specularPower, 8);
    // A word in fourth place drops the whole line, unlike the specular case: had it been read as
    // 0, the first three channels would be 0.5.
    EXPECT_EQ(other->emissive, Vec4(0, 0, 0, 0));
    EXPECT_EQ(other->sceneBlend.src, 0x0300u);
    EXPECT_EQ(other->sceneBlend.dst, 1u);
    EXPECT_FALSE(other->depthCheck);
    // Of two names after "texture", the first is used.
    EXPECT_EQ(other->texture, "a.png");
    EXPECT_EQ(other->texAddressMode, 0x8370u);
}

// The colon has no identifier after it, which is the reported error. The emitter is still built,
// with ":" taken as its name, and the quota after its block is still read.
TEST_F(PUSystemTranslatorTest, AParseErrorIsReportedWithItsLineAndTheRestLoads) {
    const std::string out = capturedParticleLog([&] {
        PUParticleSystem3D* t = loadTechnique("emitter Box :\n{\n}\nvisual_particle_quota 9");
        // A failed ASSERT inside the lambda leaves only the lambda, so the check of the captured
        // log further down still runs.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getParticleQuota(), 9u);
        ASSERT_EQ(t->getEmitters().size(), 1u);
        EXPECT_EQ(t->getEmitters()[0]->getName(), ":");
    });
    EXPECT_NE(out.find("expected object identifier at line 3"), std::string::npos) << out;
}

TEST_F(PUSystemTranslatorTest, AMaterialObjectBeforeAnyMaterialScriptIsDropped) {
    // the manager's translator may have a cache from earlier material scripts: a fresh one has
    // none, as at the start of a process
    QLPUMaterialTranslator translator;
    PUObjectAbstractNode material(nullptr);
    material.objectClass = "material";
    material.name = "early";
    translator.translate(nullptr, &material);
    // The node does get a context, so a non-null context alone does not prove that the material
    // was stored.
    EXPECT_NE(material.context, nullptr);
    EXPECT_EQ(PUMaterialCache::getInstance()->getMaterial("early"), nullptr);
    drain();
}

// One word is a preset or a lone source factor, two words are a source and destination pair. "add"
// shows the difference: alone it gives 1, 1, but "add zero" gives 1, 0. With three words the first
// is again read as a preset, so "add one zero" gives 1, 1.
TEST_F(PUSystemTranslatorTest, SceneBlendWordsAndPairs) {
    struct Case {
        const char* words;
        unsigned src, dst;
    };
    const Case cases[] = {
        {"add", 1, 1},
        {"alpha_blend", 0x0302, 0x0303},
        {"colour_blend", 0x0300, 0x0301},
        {"modulate", 0x0306, 0},
        {"replace", 1, 0},
        {"src_colour", 0x0300, 0},
        {"one zero", 1, 0},
        {"add zero", 1, 0},
        {"add one zero", 1, 1},
        {"dest_colour src_colour", 0x0306, 0x0300},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case needs a new name, blend0, blend1 and so on, because the cache refuses a
        // second material under a name it already holds; a reused name would test the first case
        // again.
        const std::string name = "blend" + std::to_string(n++);
        loadMaterials("material " + name + " { technique { pass { scene_blend " + c.words + " } } }");
        PUMaterial* material = PUMaterialCache::getInstance()->getMaterial(name);
        ASSERT_NE(material, nullptr) << c.words;
        EXPECT_EQ(material->sceneBlend.src, c.src) << c.words;
        EXPECT_EQ(material->sceneBlend.dst, c.dst) << c.words;
    }
}

}  // namespace
