// Billboard chains as rings of elements and the index list they draw, ribbon trails following
// nodes at a fixed spacing and fading, and the material cache's folder walk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "quillon/extensions/Particle3D/PU/QLPUBillboardChain.h"
#include "quillon/extensions/Particle3D/PU/QLPUCompilerHook.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPURibbonTrail.h"
#include "tests/quillon/extensions/Particle3D/PU/PUFrameFixture.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

PUBillboardChain::Element chainElement(float x, float width = 1) {
    return PUBillboardChain::Element(Vec3(x, 0, 0), width, 0, Vec4(1, 1, 1, 1), Quaternion());
}

// Chains make their GL program when they are made: these tests have a context.
class PUChainTest : public PUFrameTest {};

TEST_F(PUChainTest, ChainsAreRingsFilledFromTheirEnd) {
    PUBillboardChain chain("c", "", 4, 2, true, true, true);
    EXPECT_EQ(chain.getNumChainElements(0), 0u);
    chain.addChainElement(0, chainElement(1));
    EXPECT_EQ(chain.getNumChainElements(0), 1u);
    chain.addChainElement(0, chainElement(2));
    EXPECT_EQ(chain.getChainElement(0, 0).position.x, 2);  // the newest first
    EXPECT_EQ(chain.getChainElement(0, 1).position.x, 1);
    for (float x : {3.0f, 4.0f, 5.0f}) chain.addChainElement(0, chainElement(x));
    EXPECT_EQ(chain.getNumChainElements(0), 4u);  // full: the oldest (1) was given up
    EXPECT_EQ(chain.getChainElement(0, 3).position.x, 2);
    EXPECT_EQ(chain.getChainElement(0, 4).position.x, 5);  // wraps inside the ring
    chain.removeChainElement(0);
    EXPECT_EQ(chain.getNumChainElements(0), 3u);
    chain.removeChainElement(1);  // empty: nothing
    EXPECT_EQ(chain.getNumChainElements(1), 0u);

    chain.addChainElement(7, chainElement(0));
    chain.updateChainElement(1, 0, chainElement(0));
    EXPECT_EQ(reports, std::vector<std::string>({"chainIndex out of bounds", "Chain segment is empty"}));
    chain.setNumberOfChains(3);
    EXPECT_EQ(chain.getNumChainElements(0), 0u);  // changing the count empties every chain
}

TEST_F(PUChainTest, OnlyTheQuadsOfTheCurrentChainsAreDrawn) {
    PUBillboardChain chain("c", "", 5, 1, true, true, true);
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f}) chain.addChainElement(0, chainElement(x));
    Mat4 camera;
    camera.m[14] = 10;  // eye on +z
    chain.updateVertexBuffer(camera);
    chain.updateIndexBuffer();
    EXPECT_EQ(chain.getIndexCountWritten(), 18u);  // three quads
    // a strip across y, one element's width wide
    const auto& v = chain.getVertices();
    EXPECT_NEAR(std::fabs(v[2 * 1].position.y - v[2 * 1 + 1].position.y), 1, 1e-5f);
    chain.removeChainElement(0);
    chain.removeChainElement(0);
    chain.updateIndexBuffer();
    // the shorter chain draws one quad, not the stale entries of the longer one
    EXPECT_EQ(chain.getIndexCountWritten(), 6u);

    // two elements at one place: no tangent, both vertices on the element
    PUBillboardChain still("s", "", 3, 1, true, true, true);
    still.addChainElement(0, chainElement(4));
    still.addChainElement(0, chainElement(4));
    still.updateVertexBuffer(camera);
    const auto& sv = still.getVertices();
    EXPECT_EQ(sv[2 * 1].position, Vec3(4, 0, 0));
    EXPECT_EQ(sv[2 * 1 + 1].position, Vec3(4, 0, 0));
}

TEST_F(PUChainTest, TrailsLayElementsOneSpacingApartBehindTheirNodes) {
    PURibbonTrail trail("t", "", 10, 2, true, true);
    trail.setTrailLength(10);  // spacing 1
    Node* node = Node::create();
    trail.addNode(node);
    EXPECT_EQ(trail.getNumChainElements(trail.getChainIndexForNode(node)), 2u);
    const size_t chain = trail.getChainIndexForNode(node);
    node->setPosition3D(Vec3(0.5f, 0, 0));
    trail.timeUpdate(0.1f);
    EXPECT_EQ(trail.getNumChainElements(chain), 2u);  // only the head moved
    EXPECT_EQ(trail.getChainElement(chain, 0).position.x, 0.5f);
    node->setPosition3D(Vec3(3.5f, 0, 0));  // a jump of several spacings
    trail.timeUpdate(0.1f);
    EXPECT_EQ(trail.getNumChainElements(chain), 5u);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(trail.getChainElement(chain, i).position.x - trail.getChainElement(chain, i + 1).position.x, 1,
                    1e-5f);

    // a second node takes the other chain; a third has none left
    Node* other = Node::create();
    Node* third = Node::create();
    trail.addNode(other);
    trail.addNode(third);
    EXPECT_EQ(reports.back(), " cannot monitor any more nodes, chain count exceeded");
    trail.removeNode(node);
    EXPECT_EQ(trail.getNumChainElements(chain), 0u);
    trail.addNode(third);
    EXPECT_EQ(trail.getChainIndexForNode(third), chain);  // the freed chain is handed out next
}

TEST_F(PUChainTest, LaterTimeUpdatesOfAFrameGiveWhatFollowingEveryNodeGives) {
    // Two trails over nodes that move alike: one follows every node in every time update, the
    // other in the frame's first only. Moves of whole element lengths (5) and of 3-4-5 sides
    // end exactly one length from the element behind the head; 40 runs round the full ring.
    const Vec3 moves[] = {Vec3(0, 0, 0),  Vec3(5, 0, 0),   Vec3(10, 0, 0), Vec3(3, 4, 0),
                          Vec3(0, -15, 0), Vec3(1, 1, 0),  Vec3(40, 0, 0), Vec3(0, 2.5f, 0)};
    constexpr int kNodes = 3;
    PURibbonTrail every("e", "", 6, kNodes, true, true);
    PURibbonTrail first("f", "", 6, kNodes, true, true);
    std::vector<Node*> everyNodes, firstNodes;
    for (PURibbonTrail* trail : {&every, &first}) {
        trail->setTrailLength(30);
        for (int i = 0; i < kNodes; ++i) {
            trail->setColourChange(i, Vec4(0.5f, 0.25f, 0, 0));
            trail->setWidthChange(i, 1);
            Node* node = Node::create();
            node->retain();
            (trail == &every ? everyNodes : firstNodes).push_back(node);
            trail->addNode(node);
        }
    }
    std::mt19937 random(5);
    for (int frame = 0; frame < 300; ++frame) {
        for (int i = 0; i < kNodes; ++i) {
            const Vec3 to = everyNodes[i]->getPosition3D() + moves[random() % 8];
            everyNodes[i]->setPosition3D(to);
            firstNodes[i]->setPosition3D(to);
        }
        // one time update per particle, on the one timer the two share
        const int calls = 1 + static_cast<int>(random() % 4);
        const float timer = PURibbonTrail::sharedChangeTimer();
        for (int c = 0; c < calls; ++c) every.timeUpdate(0.1f, true);
        const float timerAfter = PURibbonTrail::sharedChangeTimer();
        PURibbonTrail::sharedChangeTimer() = timer;
        for (int c = 0; c < calls; ++c) first.timeUpdate(0.1f, c == 0);
        ASSERT_EQ(PURibbonTrail::sharedChangeTimer(), timerAfter);
        first.applyPendingChange();  // as the render does before it draws
        for (int i = 0; i < kNodes; ++i) {
            const size_t a = every.getChainIndexForNode(everyNodes[i]);
            const size_t b = first.getChainIndexForNode(firstNodes[i]);
            ASSERT_EQ(every.getNumChainElements(a), first.getNumChainElements(b)) << "frame " << frame;
            for (size_t k = 0; k < every.getNumChainElements(a); ++k) {
                const PUBillboardChain::Element& x = every.getChainElement(a, k);
                const PUBillboardChain::Element& y = first.getChainElement(b, k);
                // A full ring's tail is put back at its length from the element before it by
                // every follow, which in floats moves it by rounding (a short tail the most).
                const bool fullRingsTail = every.getNumChainElements(a) == 6 && k == 5;
                if (fullRingsTail) {
                    ASSERT_LE(x.position.distance(y.position), 1e-3f) << "frame " << frame;
                } else {
                    ASSERT_EQ(x.position, y.position) << "frame " << frame << " element " << k;
                }
                ASSERT_EQ(x.colour, y.colour) << "frame " << frame << " element " << k;
                ASSERT_EQ(x.width, y.width) << "frame " << frame << " element " << k;
            }
        }
    }
    for (Node* node : everyNodes) node->release();
    for (Node* node : firstNodes) node->release();
}

TEST_F(PUChainTest, TrailsRefuseSettingsThatWouldNeverEnd) {
    PURibbonTrail trail("t", "", 10, 2, true, true);
    trail.setTrailLength(0);
    trail.setTrailLength(-5);
    EXPECT_EQ(trail.getTrailLength(), 100);
    trail.setMaxChainElements(0);
    EXPECT_EQ(trail.getMaxChainElements(), 10u);
    Node* node = Node::create();
    trail.addNode(node);
    node->setPosition3D(Vec3(1000, 0, 0));
    trail.timeUpdate(0.1f);  // bounded by the ring
    EXPECT_EQ(trail.getNumChainElements(trail.getChainIndexForNode(node)), 10u);

    // a tracked node's chain must survive a smaller count
    Node* second = Node::create();
    trail.addNode(second);  // chain 1
    trail.removeNode(node);  // frees chain 0: one node tracked, in chain 1
    trail.setNumberOfChains(1);
    EXPECT_EQ(trail.getNumberOfChains(), 2u);
    EXPECT_EQ(trail.getChainIndexForNode(second), 1u);

    // new chains are handed out lowest first, after the free ones there were
    trail.setNumberOfChains(5);
    std::vector<size_t> handedOut;
    for (int i = 0; i < 4; ++i) {
        Node* n = Node::create();
        trail.addNode(n);
        handedOut.push_back(trail.getChainIndexForNode(n));
    }
    EXPECT_EQ(handedOut, (std::vector<size_t>{0, 2, 3, 4}));
}

TEST_F(PUChainTest, FadingGoesOnTheSharedTimerAndSparesTheHead) {
    PURibbonTrail trail("t", "", 10, 1, true, true);
    trail.setTrailLength(10);
    trail.setInitialWidth(0, 4);
    trail.setInitialColour(0, Vec4(1, 1, 1, 1));
    Node* node = Node::create();
    trail.addNode(node);
    trail.timeUpdate(0.1f);
    EXPECT_EQ(PURibbonTrail::sharedChangeTimer(), 0);  // no change set: the timer is untouched
    trail.setWidthChange(0, 10);
    trail.setColourChange(0, Vec4(2, 2, 2, 2));
    for (int i = 0; i < 6; ++i) trail.timeUpdate(0.1f);  // the seventh call applies 0.1 s of change
    trail.timeUpdate(0.1f);
    EXPECT_EQ(trail.getChainElement(0, 0).width, 4);
    EXPECT_NEAR(trail.getChainElement(0, 1).width, 3, 1e-5f);
    EXPECT_NEAR(trail.getChainElement(0, 1).colour.x, 0.8f, 1e-5f);
}

class PUMaterialCacheTest : public PUTest {
protected:
    void TearDown() override {
        PUCompilerHook::install(nullptr);
        PUMaterialCache::getInstance()->removeAllMaterials();
        PUTest::TearDown();
    }
    void put(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
        writeFile(folder.file(name), text);
    }
    TempFolder folder;
};

// A stand-in compiler: each line "name" of a file is one material; a path compiled before gives
// its nodes again without translating them.
struct LineMaterialCompiler : PUCompilerHook {
    bool translateParticleSystem(PUParticleSystem3D*, const std::string&) override { return false; }
    bool translateMaterials(PUMaterialCache* cache, const std::string& path) override {
        const bool first = compiled.insert(path).second;
        std::ifstream in(path);
        std::string name;
        bool any = false;
        while (std::getline(in, name)) {
            if (name.empty()) continue;
            any = true;
            if (!first) continue;
            PUMaterial* material = PUMaterial::create();
            material->fileName = path;
            material->name = name;
            cache->addMaterial(material);
        }
        return any;
    }
    std::set<std::string> compiled;
};

TEST_F(PUMaterialCacheTest, TheWalkLoadsMaterialFilesAndTheFirstNameWins) {
    LineMaterialCompiler compiler;
    PUCompilerHook::install(&compiler);
    put("a/fire.material", "flame\nember\n");
    put("a/sub/more.MATERIAL", "spark\n");
    put("a/notes.material.txt", "ignored\n");
    std::filesystem::create_directories(folder.file("a/dir.material"));
    put("b/again.material", "flame\n");

    PUMaterialCache* cache = PUMaterialCache::getInstance();
    EXPECT_FALSE(cache->loadMaterialsFromSearchPaths(folder.file("a")));
    ASSERT_NE(cache->getMaterial("flame"), nullptr);
    EXPECT_EQ(cache->getMaterial("flame")->fileName, folder.file("a/fire.material"));
    EXPECT_NE(cache->getMaterial("spark"), nullptr);
    EXPECT_EQ(cache->getMaterial("ignored"), nullptr);
    EXPECT_EQ(cache->getMaterial("Flame"), nullptr);

    const std::string out = capturedParticleLog([&] { cache->loadMaterialsFromSearchPaths(folder.file("b")); });
    EXPECT_NE(out.find("warning: Material has existed (FilePath: " + folder.file("b/again.material") +
                       ",  MaterialName: flame)"),
              std::string::npos)
        << out;
    EXPECT_EQ(cache->getMaterial("flame")->fileName, folder.file("a/fire.material"));
    // the same folder again: the compiler hands back its nodes and nothing is translated
    EXPECT_TRUE(capturedParticleLog([&] { cache->loadMaterialsFromSearchPaths(folder.file("b")); }).empty());
    EXPECT_TRUE(cache->loadMaterials(folder.file("b/again.material")));

    const PUMaterial defaults;
    EXPECT_EQ(defaults.sceneBlend.src, 1u);
    EXPECT_EQ(defaults.sceneBlend.dst, 0u);
    EXPECT_TRUE(defaults.depthCheck && defaults.depthWrite && defaults.lighting);
    EXPECT_EQ(defaults.texAddressMode, 33071u);
}

}  // namespace
