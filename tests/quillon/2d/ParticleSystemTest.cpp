/*
 * Checks particle systems from the plist that describes them to the quads they draw. Tests either
 * write a plist and load it, or build a system with a fixed capacity and set its parameters, then
 * advance time by calling update or by stepping a shown scene. Some write straight into the live
 * particle arrays to force a given age or rotation. Load failures are read from the fixture's
 * reports and log lines, and drawn output is measured as ink on the screen. Checks on generated
 * motion fix the random seed first, because births draw random numbers.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>

#include "TMXTestSupport.h"
#include "TextTestSupport.h"
#include "quillon/2d/QLParticleSystemQuad.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

namespace quillon::testing {
namespace {

class ParticleTest : public TextSceneTest {
protected:
    void SetUp() override {
        TextSceneTest::SetUp();
        // The spark lies in fx, so a plist written to that folder finds it by its bare name.
        image("fx/spark.png", 8, 8, "-fill white -draw 'rectangle 0,0 7,7'");
    }
    // A gravity emitter of white 8-point sparks living `life` seconds.
    std::string gravityPlist(const std::string& extra, int maxParticles = 100, double life = 2) {
        // Start and finish values are equal, so a spark keeps its size and colour for its whole
        // life, and a duration of -1 emits without end. The defaults give 100 / 2 = 50 births a
        // second. Further keys, such as the texture, come in through extra.
        return plist(integer("maxParticles", maxParticles) + num("particleLifespan", life) + num("duration", -1) +
                     integer("emitterType", 0) + num("startParticleSize", 8) + num("finishParticleSize", 8) +
                     num("startColorRed", 1) + num("startColorGreen", 1) + num("startColorBlue", 1) +
                     num("startColorAlpha", 1) + num("finishColorRed", 1) + num("finishColorGreen", 1) +
                     num("finishColorBlue", 1) + num("finishColorAlpha", 1) + integer("blendFuncSource", 770) +
                     integer("blendFuncDestination", 1) + extra);
    }
    // Loads by full path, so texture names are resolved in the plist's own folder. The result is
    // null when the plist is refused.
    ParticleSystemQuad* systemFrom(const std::string& name, const std::string& text) {
        write(name, text);
        return ParticleSystemQuad::create(path(name));
    }
};

TEST_F(ParticleTest, TheBirthGeneratorDrawsFifteenBitSteps) {
    // From state 0 the first two draws are 1 and 1030 out of 32768. Each is divided by 16384 and
    // lowered by 1, so the first is -1 + 1/16384. Such values are exact in a float, which allows
    // comparing with equality. The lowest result is -1, and 1 itself is not reached.
    uint32_t state = 0;
    EXPECT_EQ(randomMinus1To1(state), -0.99993896484375f);
    EXPECT_EQ(randomMinus1To1(state), -0.9371337890625f);
    for (int i = 0; i < 1000; ++i) {
        const float v = randomMinus1To1(state);
        EXPECT_GE(v, -1.0f);
        EXPECT_LT(v, 1.0f);
    }
}

TEST_F(ParticleTest, PlistNumbersBecomeTheSystemsParameters) {
    struct Case {
        const char* name;
        std::string body;
        float emissionRate;
        float duration;
    };
    // The rate is capacity over lifespan, 100 / 2 = 50, and a missing lifespan yields 0 rather
    // than a division by zero. A missing duration reads as 0, while -1 is passed through
    // unchanged.
    const Case cases[] = {
        {"rate is total over life", integer("maxParticles", 100) + num("particleLifespan", 2), 50, 0},
        {"no lifespan gives rate 0", integer("maxParticles", 100), 0, 0},
        {"forever", integer("maxParticles", 10) + num("particleLifespan", 1) + num("duration", -1), 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystemQuad* system = systemFrom("fx/p.plist", plist(c.body + str("textureFileName", "spark.png")));
        ASSERT_NE(system, nullptr);
        EXPECT_FLOAT_EQ(system->getEmissionRate(), c.emissionRate);
        EXPECT_FLOAT_EQ(system->getDuration(), c.duration);
        // The plists in this loop have no flip key, so the default is 1.
        EXPECT_EQ(system->getYFlip(), 1);
    }
    ParticleSystemQuad* radius =
        systemFrom("fx/r.plist", plist(integer("maxParticles", 5) + integer("emitterType", 1) + str("configName", "c") +
                                       num("blendFuncSource", 770.9) + num("rotatePerSecond", 45.5) +
                                       num("minRadius", -1) + integer("yCoordFlipped", -1)));
    ASSERT_NE(radius, nullptr);
    // Fractions are cut off, not rounded: 770.9 becomes 770, and in the same way 45.5 becomes 45
    // below.
    EXPECT_EQ(radius->getBlendFunc().src, 770u);
    EXPECT_FLOAT_EQ(radius->getRotatePerSecond(), 45);
    EXPECT_FLOAT_EQ(radius->getEndRadiusVar(), 0);
    EXPECT_EQ(radius->getYFlip(), -1);
    // Cleared so that the comparison after the next call sees only the message from that call.
    reports.clear();
    // Speed belongs to gravity mode. Reading it in radius mode reports the mismatch but still
    // returns.
    radius->getSpeed();
    EXPECT_EQ(reports, std::vector<std::string>{"Particle Mode should be Gravity"});
    // Only emitter types 0 and 1 are known; any other makes the load fail with null.
    EXPECT_EQ(systemFrom("fx/bad.plist", plist(integer("maxParticles", 5) + integer("emitterType", 2))), nullptr);
    // Only the last entry is compared, since the message from getSpeed is still in the list.
    EXPECT_EQ(reports.back(), "Invalid emitterType in config file");
}

TEST_F(ParticleTest, TexturesAreLookedUpBesideThePlistOnly) {
    // A red image at the very path the plist will name; if that folder were honoured, this one
    // would be loaded instead of the white spark.
    image("art/spark.png", 8, 8, "-fill red -draw 'rectangle 0,0 7,7'");
    ParticleSystemQuad* own = systemFrom("fx/a.plist", gravityPlist(str("textureFileName", "art/spark.png")));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->getTexture(), nullptr);
    EXPECT_EQ(own->getTexture()->getPath(), path("fx/spark.png"));  // the plist's folder replaces the name's
    // Loaded by a bare name, a plist's texture names stand as they are: a step up is refused.
    write("b.plist", gravityPlist(str("textureFileName", "../art/spark.png")));
    // Held by pointer so that capturing can end before the scene below runs; the answer is copied
    // to a bool before the delete.
    auto* log = new LogLines();
    ParticleSystemQuad* escape = ParticleSystemQuad::create("b.plist");
    ParticleSystemQuad* none = systemFrom("fx/c.plist", gravityPlist(""));
    const bool warned = log->has("initWithDictionary : quillon: Warning: ParticleSystemQuad system without a texture");
    delete log;
    // A refused texture does not fail the load: the system exists, merely without a texture.
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->getTexture(), nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(warned);
    // Without a texture the system emits but queues nothing to draw.
    Scene* scene = Scene::create();
    none->setPosition(100, 50);
    scene->addChild(none);
    show(scene);
    step(30);
    // The particle count proves that the simulation ran, so zero ink means that drawing was
    // skipped and not that nothing was born.
    EXPECT_GT(none->getParticleCount(), 0u);
    EXPECT_EQ(ink(), 0);
}

TEST_F(ParticleTest, EmbeddedImagesAreDecodedAndCachedPerPlist) {
    // Read in binary mode, because the bytes must reach the decoder unchanged.
    const std::string png = [&] {
        std::ifstream in(path("fx/spark.png"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    // The image is compressed first and then encoded as base64 text; loading undoes the two steps
    // in reverse.
    const std::string embedded = tmxBase64(deflated(png, 31));
    ParticleSystemQuad* a = systemFrom("one/a.plist", gravityPlist(str("textureFileName", "x.png") +
                                                                   str("textureImageData", embedded)));
    // Same picture and same texture name, but another plist. The textures must differ, or one
    // plist's image could be served for another's.
    ParticleSystemQuad* b = systemFrom("two/b.plist", gravityPlist(str("textureFileName", "x.png") +
                                                                   str("textureImageData", embedded)));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->getTexture(), nullptr);
    EXPECT_NE(a->getTexture(), b->getTexture());
    // No x.png is written by this test, so a width of 8 can only come from the embedded data.
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 8);
    reports.clear();
    // Valid base64 around bytes that were never compressed: loading stops at decompression and
    // returns null.
    EXPECT_EQ(systemFrom("c.plist", gravityPlist(str("textureImageData", tmxBase64("not compressed")))), nullptr);
    EXPECT_EQ(reports, std::vector<std::string>{"QLParticleSystem: error ungzipping textureImageData"});
    reports.clear();
    // This one decompresses well but holds no image, so it fails one stage later with its own
    // message.
    EXPECT_EQ(systemFrom("d.plist", gravityPlist(str("textureImageData", tmxBase64(deflated("no image", 15))))),
              nullptr);
    EXPECT_EQ(reports, std::vector<std::string>{"QLParticleSystem: error init image with Data"});
}

TEST_F(ParticleTest, RemovalNeverDropsALiveParticle) {
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(3);
    ASSERT_NE(system, nullptr);
    system->setLife(10);
    // With no emission, update cannot fill a freed slot with a newborn and hide a wrong removal.
    system->setEmissionRate(0);
    system->addParticles(3);
    // live, dead, dead: only the two dead go.
    auto& data = const_cast<ParticleData&>(system->getParticleData());
    data.timeToLive[0] = 5;
    data.timeToLive[1] = 0.01f;
    data.timeToLive[2] = 0.01f;
    // Taking 0.02 from 0.01 drops below zero and kills slots 1 and 2, while 5 becomes 4.98.
    system->update(0.02f);
    EXPECT_EQ(system->getParticleCount(), 1u);
    EXPECT_NEAR(data.timeToLive[0], 4.98f, 1e-4);
    // dead, live, dead, dead: the live one moves into slot 0.
    ParticleSystemQuad* four = ParticleSystemQuad::createWithTotalParticles(4);
    four->setLife(10);
    four->addParticles(4);
    auto& d4 = const_cast<ParticleData&>(four->getParticleData());
    // The slots after the live particle are dead too, so filling slot 0 from the end without
    // checking would bring in a dead one and lose the survivor. Its 7 becomes 6.98 in slot 0.
    d4.timeToLive[0] = 0.01f;
    d4.timeToLive[1] = 7;
    d4.timeToLive[2] = 0.01f;
    d4.timeToLive[3] = 0.01f;
    four->update(0.02f);
    EXPECT_EQ(four->getParticleCount(), 1u);
    EXPECT_NEAR(d4.timeToLive[0], 6.98f, 1e-4);
}

TEST_F(ParticleTest, EmissionFollowsRateDurationAndFullness) {
    std::srand(1);
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(10);
    // Far longer than the 6.26 seconds simulated, so no death disturbs the counts.
    system->setLife(100);
    system->setEmissionRate(20);
    system->setDuration(-1);
    // At 20 a second a birth takes 0.05 seconds, and 0.26 holds five whole intervals.
    system->update(0.26f);
    EXPECT_EQ(system->getParticleCount(), 5u);
    // One second would bring 20 more, but the capacity of 10 stops it. Being full does not make
    // the system inactive.
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 10u);  // full
    system->update(5.0f);
    EXPECT_EQ(system->getParticleCount(), 10u);
    EXPECT_TRUE(system->isActive());

    ParticleSystemQuad* once = ParticleSystemQuad::createWithTotalParticles(10);
    once->setLife(1);
    once->setEmissionRate(10);
    once->setDuration(0);
    // At a rate of 10, one step of 0.1 seconds yields exactly one particle before emission ends;
    // that particle lives on.
    once->update(0.1f);
    EXPECT_FALSE(once->isActive());  // duration 0 stops after its first emitting update
    EXPECT_EQ(once->getParticleCount(), 1u);

    system->resetSystem();
    // A step of zero time gives no births, which also shows that the seconds spent full left no
    // backlog to pay out after the reset.
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleTest, QuadsFollowSizeRotationAndColour) {
    ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(1);
    // Keeps particle positions relative to the emitter, so the corners below can be read as plain
    // numbers.
    system->setPositionType(ParticleSystem::PositionType::EMITTER);
    system->setLife(10);
    system->setStartSize(10);
    system->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    system->setStartColor(Color4F(1, 0.5f, 0, 0.5f));
    system->setEndColor(Color4F(1, 0.5f, 0, 0.5f));
    system->setSourcePosition(Vec2(5, 5));
    system->addParticles(1);
    // Called without update, so the quads are rebuilt while no time passes and nothing ages or
    // moves.
    system->updateParticleQuads();
    const ColoredTexturedQuad& q = system->getQuads()[0];
    // Size 10 around the centre (5, 5) reaches 5 each way, from 0 to 10.
    EXPECT_NEAR(q.bottomLeft.position.x, 0, 1e-4);
    EXPECT_NEAR(q.topRight.position.y, 10, 1e-4);
    // Half of 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(q.topLeft.color, Color4B(255, 127, 0, 127));
    system->setOpacityModifyRGB(true);
    system->updateParticleQuads();
    // The colour is now multiplied by alpha before the conversion: 1 * 0.5 * 255 gives 127 and 0.5
    // * 0.5 * 255 = 63.75 gives 63. Alpha itself stays 127.
    EXPECT_EQ(system->getQuads()[0].topLeft.color, Color4B(127, 63, 0, 127));
    auto& data = const_cast<ParticleData&>(system->getParticleData());
    data.rotation[0] = 90;
    system->updateParticleQuads();
    EXPECT_NEAR(system->getQuads()[0].bottomLeft.position.x, 0, 1e-4);
    // The bottom left corner lies at (-5, -5) from the centre; a clockwise quarter turn takes it
    // to (-5, 5), which is the point (0, 10).
    EXPECT_NEAR(system->getQuads()[0].bottomLeft.position.y, 10, 1e-4);  // a clockwise turn
    system->setTag(7);
    EXPECT_EQ(system->getDescription(), "<ParticleSystemQuad | Tag = 7, Total Particles = 1>");
}

// FNV-1a over bytes.
uint64_t particleBytesHash(const void* bytes, size_t size, uint64_t hash = 1469598103934665603ull) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    // The byte is mixed in before the multiplication, and the product wraps at 64 bits by design.
    // Passing an earlier result as the start value chains several buffers into one sum.
    for (size_t i = 0; i < size; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    return hash;
}

// The live quads and particle state after 90 steps of one system on a fixed seed: a moving emitter
// under a moved, scaled parent, spinning, dying and reborn particles of spread colours, in each
// position type and both modes. The sums pin the step and the quads to their bits.
TEST_F(ParticleTest, StepsAndQuadsKeepTheirBits) {
    struct Case {
        ParticleSystem::Mode mode;
        ParticleSystem::PositionType type;
        bool spin, opacityModifyRGB;
        uint64_t expected;
    };
    // The sums depend on each float operation and on the order of the random draws, so reordering
    // either changes them even when the picture looks the same.
    const Case cases[] = {
        {ParticleSystem::Mode::GRAVITY, ParticleSystem::PositionType::WORLD, true, false, 5358337874614136846ull},
        {ParticleSystem::Mode::GRAVITY, ParticleSystem::PositionType::WORLD, false, true, 10160376632706383648ull},
        {ParticleSystem::Mode::GRAVITY, ParticleSystem::PositionType::PARENT, true, false, 11638478945091159198ull},
        {ParticleSystem::Mode::GRAVITY, ParticleSystem::PositionType::EMITTER, false, false, 5352050141382340640ull},
        {ParticleSystem::Mode::RADIUS, ParticleSystem::PositionType::WORLD, true, true, 11114755684087975252ull},
        {ParticleSystem::Mode::RADIUS, ParticleSystem::PositionType::EMITTER, false, false, 5171760006894181158ull},
    };
    for (const Case& c : cases) {
        // Seeded again for each case, so a sum does not depend on which cases ran before it.
        std::srand(3);
        Node* parent = Node::create();
        // An offset and scaled parent makes the three position types give different results.
        parent->setPosition(40, -12);
        parent->setScale(1.5f);
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(300);
        parent->addChild(system);
        system->setEmitterMode(c.mode);
        system->setPositionType(c.type);
        system->setDuration(ParticleSystem::DURATION_INFINITY);
        system->setLife(0.8f);
        // Lives spread from 0.1 to 1.5 seconds. The run lasts 90 / 60 = 1.5 seconds, so many
        // particles die and their slots are used again.
        system->setLifeVar(0.7f);
        system->setEmissionRate(400);
        system->setAngleVar(180);
        system->setPosVar(Vec2(6, 3));
        system->setStartSize(6);
        system->setStartSizeVar(4);
        system->setEndSize(1);
        system->setStartColor(Color4F(1, 0.6f, 0.2f, 1));
        system->setStartColorVar(Color4F(0.3f, 0.3f, 0.3f, 0.2f));
        system->setEndColor(Color4F(0.2f, 0.1f, 0.9f, 0));
        if (c.spin) {
            system->setStartSpin(10);
            system->setStartSpinVar(40);
            system->setEndSpin(200);
        }
        if (c.mode == ParticleSystem::Mode::GRAVITY) {
            system->setSpeed(60);
            system->setSpeedVar(20);
            system->setGravity(Vec2(3, -40));
            system->setRadialAccel(-5);
            system->setRadialAccelVar(10);
            system->setTangentialAccel(8);
            system->setTangentialAccelVar(4);
        } else {
            system->setStartRadius(30);
            system->setStartRadiusVar(10);
            system->setEndRadius(5);
            system->setRotatePerSecond(90);
            system->setRotatePerSecondVar(30);
        }
        system->setOpacityModifyRGB(c.opacityModifyRGB);
        // With size 0 the loop does not run, so the null pointer is not read and the start value
        // comes back.
        uint64_t hash = particleBytesHash(nullptr, 0);
        for (int frame = 0; frame < 90; ++frame) {
            system->setPosition(0.7f * static_cast<float>(frame), 20 - 0.3f * static_cast<float>(frame));
            system->update(1 / 60.0f);
            const int count = static_cast<int>(system->getParticleCount());
            // The count goes in first, so a different number of particles changes the sum even
            // before their data does. Only live entries follow, since those beyond the count are
            // leftovers.
            hash = particleBytesHash(&count, sizeof count, hash);
            const size_t live = static_cast<size_t>(count);
            hash = particleBytesHash(system->getQuads(), sizeof(ColoredTexturedQuad) * live, hash);
            const ParticleData& d = system->getParticleData();
            const bool gravity = c.mode == ParticleSystem::Mode::GRAVITY;  // the other mode's arrays are unset
            for (const float* a : {d.posx, d.posy, d.colorA, d.size, d.rotation, d.timeToLive,
                                   gravity ? d.modeA.dirX : d.modeB.angle, gravity ? d.modeA.dirY : d.modeB.radius}) {
                hash = particleBytesHash(a, sizeof(float) * static_cast<size_t>(count), hash);
            }
        }
        // Guards against a sum that matches over a nearly empty system.
        EXPECT_GT(system->getParticleCount(), 100u);
        EXPECT_EQ(hash, c.expected) << static_cast<int>(c.mode) << " " << static_cast<int>(c.type);
    }
}

TEST_F(ParticleTest, GrowingKeepsTheSystemAndRadiusModeCircles) {
    ParticleSystemQuad* system = systemFrom("fx/g.plist", gravityPlist(str("textureFileName", "spark.png"), 10, 2));
    ASSERT_NE(system, nullptr);
    // The plist gave 10 / 2 = 5 births a second; with the new capacity the rate is worked out
    // again as 5 / 2 = 2.5.
    system->setTotalParticles(5);
    EXPECT_EQ(system->getTotalParticles(), 5);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 2.5f);
    // Beyond the 10 particles loaded at first, so the storage has to grow and the added quads need
    // their texture coordinates as well.
    system->setTotalParticles(400);
    EXPECT_EQ(system->getTotalParticles(), 400);
    EXPECT_FLOAT_EQ(system->getQuads()[399].topRight.uv.u, 1.0f);  // coordinates written for the new quads

    ParticleSystemQuad* circle = ParticleSystemQuad::createWithTotalParticles(1);
    circle->setEmitterMode(ParticleSystem::Mode::RADIUS);
    circle->setLife(10);
    circle->setStartRadius(20);
    // This constant makes the end radius follow the start radius, so the particle circles without
    // drifting in or out.
    circle->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    circle->setRotatePerSecond(90);
    circle->addParticles(1);
    circle->update(1.0f);
    const ParticleData& d = circle->getParticleData();
    // Comparing the distance from the centre makes the check independent of the angle reached.
    EXPECT_NEAR(std::hypot(d.posx[0], d.posy[0]), 20, 1e-3);
}

TEST_F(ParticleTest, AnEffectDrawsAndRemovesItselfWhenDone) {
    ParticleSystemQuad* system = systemFrom(
        "fx/burst.plist",
        gravityPlist(str("textureFileName", "spark.png") + num("speed", 40) + num("angleVariance", 180), 30, 0.5));
    ASSERT_NE(system, nullptr);
    system->retain();  // to look at it after it left the scene
    // Replaces the endless duration from the plist; a system that emits forever would have no
    // finish to be removed at.
    system->setDuration(0.2f);
    system->setAutoRemoveOnFinish(true);
    system->setPosition(100, 50);
    Scene* scene = Scene::create();
    scene->addChild(system);
    show(scene);
    step(5);
    EXPECT_GT(ink(), 50);
    // The box reaches 20 to each side of the emitter at (100, 50), so the ink must be near the
    // effect and not just somewhere on the screen.
    EXPECT_GT(inkIn(80, 30, 120, 70), 0);
    step(90);
    // By now emission has ended and the last particles have died, and only then does the system
    // leave its parent.
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->release();
}

}  // namespace
}  // namespace quillon::testing
