// The 2D node readers of particles, tile maps, sounds, armatures, bones and skeletons: their XML
// paths' values and defaults, and their tables turned into nodes (what is made from a file that
// is there, and the plain node in place of one that is missing or outside the resource folders).
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "phone/foundation/AppFolders.h"
#include "quillon/2d/QLLabel.h"
#include "quillon/2d/QLParticleSystemQuad.h"
#include "quillon/2d/QLTMXTiledMap.h"
#include "quillon/2d/QLTMXXMLParser.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLBoneNode.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLSkeletonNode.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLArmatureAnimation.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLComAudio.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLArmatureNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLBoneNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLComAudioReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLGameMapReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLParticleReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSkeletonNodeReader.h"
#include "quillon/platform/QLFileUtils.h"
#include "tests/quillon/2d/FrameSceneFixture.h"
#include "tests/quillon/2d/TMXTestSupport.h"

namespace quillwork::testing {
namespace {

// Gives each test a folder of its own as the first resource root, and one document and one builder
// that the helpers share. Tables built by hand and tables from XML go through the same `builder`,
// so only the one finished last can be read.
class NodeReaders2DTest : public quillon::testing::FlatFrameTest {
protected:
    NodeReaders2DTest() : FlatFrameTest(64, 64, 10.0) {}
    void SetUp() override {
        // mkdtemp writes the folder's name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/ql-readers-XXXXXX";
        // On failure SetUp stops here with `dir` still empty, which TearDown checks before it
        // deletes anything.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The new folder comes first, for the files that a test writes. The second root brings the
        // resources of the build tree, such as the walker armature that no test here writes.
        phone::AppFolders::setBundleRoots({dir, std::string(ZESTREL_BINARY_DIR) + "/resources"});
        // The instance is dropped and made again after the roots are set, so that it starts from
        // these roots and carries nothing over from an earlier test.
        quillon::FileUtils::destroyInstance();
        quillon::FileUtils::getInstance();
        ASSERT_NO_FATAL_FAILURE(FlatFrameTest::SetUp());
    }
    void TearDown() override {
        // The base goes first, while the file utilities and the folder still exist; the folder is
        // deleted last.
        FlatFrameTest::TearDown();
        quillon::FileUtils::destroyInstance();
        if (!dir.empty()) phone::AppFolders::removeItem(dir);
    }
    void write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a reader opens the file. A file of the same name is replaced.
        std::ofstream(dir + "/" + name, std::ios::binary | std::ios::trunc) << text;
    }
    // The reader's table for the element, in a builder of the test's own.
    template <typename T>
    const T* fromXml(NodeReaderProtocol* reader, const char* xmlText) {
        document.Parse(xmlText);
        EXPECT_FALSE(document.Error()) << xmlText;
        // Clearing lets one test build many tables, but a pointer from an earlier call is dead
        // afterwards, so a test must finish with one table before it asks for the next.
        builder.Clear();
        builder.Finish(reader->buildOptionsFromXml(document.RootElement(), &builder));
        return flatbuffers::GetRoot<T>(builder.GetBufferPointer());
    }
    // The root of whatever was finished last, typed as the plain table that createNodeFromOptions
    // takes.
    const flatbuffers::Table* table() const { return flatbuffers::GetRoot<flatbuffers::Table>(builder.GetBufferPointer()); }
    // The node the reader makes from the element's table.
    quillon::Node* fromElement(NodeReaderProtocol* reader, const char* xmlText) {
        // The returned pointer is not needed: the call is made for the table it leaves in
        // `builder`.
        fromXml<flatbuffers::Table>(reader, xmlText);
        return reader->createNodeFromOptions(table());
    }

    std::string dir;
    tinyxml2::XMLDocument document;
    flatbuffers::FlatBufferBuilder builder;
};

TEST_F(NodeReaders2DTest, particleAndMapTablesFromXml) {
    // Each blend value falls back separately: a missing Src reads as 1 and a missing Dst as 771,
    // so Src="770" alone gives 770 and 771.
    struct Case {
        const char* xml;
        int src, dst;
    } cases[] = {
        {"<Particle/>", 1, 771},
        {"<Particle><BlendFunc Src=\"770\"/></Particle>", 770, 771},
        {"<Particle><BlendFunc Dst=\"1\"/></Particle>", 1, 1},
    };
    for (const Case& c : cases) {
        const auto* options = fromXml<qwb::ParticleOptions>(ParticleReader::getInstance(), c.xml);
        // Fatal, because the next checks dereference the pointer. The struct is expected even when
        // the element has no BlendFunc child.
        ASSERT_NE(options->blendFunc(), nullptr) << c.xml;
        EXPECT_EQ(options->blendFunc()->src(), c.src) << c.xml;
        EXPECT_EQ(options->blendFunc()->dst(), c.dst) << c.xml;
        ASSERT_NE(options->nodeOptions(), nullptr);
        ASSERT_NE(options->fileNameData(), nullptr);
    }
    // Whatever "Type" says, a particle file or a map is a plain file, and no sheet is listed.
    QwbSerializer::getInstance()->clearSpriteSheets();
    const auto* particle = fromXml<qwb::ParticleOptions>(
        ParticleReader::getInstance(),
        "<Particle Name=\"p\"><FileData Type=\"MarkedSubImage\" Path=\"fx/a.plist\" Plist=\"s.plist\"/></Particle>");
    EXPECT_EQ(particle->fileNameData()->resourceType(), 0);
    EXPECT_EQ(particle->fileNameData()->path()->str(), "fx/a.plist");
    EXPECT_EQ(particle->nodeOptions()->name()->str(), "p");
    // This call clears the builder, which is why everything about the particle table is checked
    // above.
    const auto* map = fromXml<qwb::GameMapOptions>(
        GameMapReader::getInstance(), "<GameMap><FileData Type=\"PlistSubImage\" Path=\"m.tmx\"/><BlendFunc Src=\"3\"/></GameMap>");
    EXPECT_EQ(map->fileNameData()->resourceType(), 0);
    EXPECT_EQ(map->fileNameData()->path()->str(), "m.tmx");
    // The list was emptied before the two reads, so a sheet found here could only have come from
    // them.
    EXPECT_TRUE(QwbSerializer::getInstance()->_textures.empty());
}

TEST_F(NodeReaders2DTest, aParticleEntryIsASystemOnlyFromAPlainFileInsideTheResources) {
    // The plist asks for particles that stay where they were born; the reader moves them with the
    // emitter, set after the table.
    write("fx.plist",
          "<plist><dict><key>maxParticles</key><integer>10</integer><key>particleLifespan</key><real>1</real>"
          "<key>duration</key><real>-1</real><key>positionType</key><integer>0</integer>"
          "<key>blendFuncSource</key><integer>1</integer><key>blendFuncDestination</key><integer>1</integer>"
          "</dict></plist>");
    auto* system = dynamic_cast<quillon::ParticleSystemQuad*>(fromElement(
        ParticleReader::getInstance(),
        "<Particle Name=\"fx\" Tag=\"7\"><Position X=\"5\" Y=\"6\"/><FileData Path=\"fx.plist\"/>"
        "<BlendFunc Src=\"770\"/></Particle>"));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getName(), "fx");
    EXPECT_EQ(system->getTag(), 7);
    EXPECT_EQ(system->getPosition(), quillon::Vec2(5, 6));
    // The entry's blend function replaces the plist's 1 and 1 as a pair: Src is the given 770, and
    // Dst is the XML default 771 rather than the plist's 1.
    EXPECT_EQ(system->getBlendFunc().src, 770u);
    EXPECT_EQ(system->getBlendFunc().dst, 771u);
    EXPECT_EQ(system->getPositionType(), quillon::ParticleSystem::PositionType::EMITTER);

    // A sheet frame, a missing file and a name outside the resource folders: a plain node that
    // keeps the entry's options.
    builder.Clear();
    // The XML path writes type 0 whatever the element says, so an entry with resource type 1 is
    // built by hand. Both child tables are finished before CreateParticleOptions starts its own,
    // as FlatBuffers does not allow one table to be built inside another.
    auto common = qwb::CreateNodeOptionsDirect(builder, "sheet");
    auto frame = qwb::CreateResourceDataDirect(builder, "fx.plist", "", 1);
    builder.Finish(qwb::CreateParticleOptions(builder, common, frame));
    // The first entry is a label and not XML. It stands for the table built above and has to come
    // first, since the other two go through fromElement, which clears the builder.
    const char* plain[] = {"fx.plist as a frame", "<Particle Name=\"gone\"><FileData Path=\"none.plist\"/></Particle>",
                           "<Particle Name=\"out\"><FileData Path=\"../fx.plist\"/></Particle>"};
    for (const char* c : plain) {
        // This compares pointers and not text: c is copied from the array, so it equals plain[0]
        // in the first round.
        quillon::Node* node = c == plain[0] ? ParticleReader::getInstance()->createNodeFromOptions(table())
                                            : fromElement(ParticleReader::getInstance(), c);
        ASSERT_NE(node, nullptr) << c;
        EXPECT_EQ(dynamic_cast<quillon::ParticleSystem*>(node), nullptr) << c;
        // The names are "sheet", "gone" and "out", so a name that is not empty shows that the
        // common options reached the plain node.
        EXPECT_FALSE(node->getName().empty()) << c;
    }
}

TEST_F(NodeReaders2DTest, aMapPassesItsCheckWhenEachVisibleLayerHasADrawableTile) {
    using quillon::testing::tmxLayer;
    using quillon::testing::tmxMap;
    using quillon::testing::tmxTileset;
    // The 16 by 8 image holds two tiles of 8 by 8, so a tileset with first gid 5 covers gids 5 and
    // 6. Gid 0 is an empty cell, so {0, 5} passes and {3, 4} fails. In 0x80000005 the top bit is a
    // flip flag, and 5 remains once it is masked off. A layer with visible="0" is not held against
    // the map, and a map without layers fails with no layer to name.
    struct Case {
        const char* name;
        std::string body;
        bool passes;
        const char* badLayer;
    } cases[] = {
        {"tiles at the first gid", tmxTileset("t.png", 5, 8, 8) + tmxLayer("a", 2, 1, {0, 5}), true, ""},
        {"a flipped tile", tmxTileset("t.png", 5, 8, 8) + tmxLayer("a", 2, 1, {0x80000005u, 0}), true, ""},
        {"gids below every tileset", tmxTileset("t.png", 5, 8, 8) + tmxLayer("low", 2, 1, {3, 4}), false, "low"},
        {"an empty layer", tmxTileset("t.png", 1, 8, 8) + tmxLayer("a", 2, 1, {1, 1}) + tmxLayer("empty", 2, 1, {0, 0}),
         false, "empty"},
        {"an invisible bad layer", tmxTileset("t.png", 5, 8, 8) + tmxLayer("hidden", 2, 1, {1, 1}, quillon::testing::TMXData::XML, " visible=\"0\"") +
                                       tmxLayer("a", 2, 1, {6, 0}),
         true, ""},
        {"no tileset", tmxLayer("bare", 2, 1, {1, 1}), false, "bare"},
        {"no layers", tmxTileset("t.png", 1, 8, 8), false, ""},
    };
    quillon::testing::drawPng(dir + "/t.png", 16, 8, "-fill white -draw 'rectangle 0,0 15,7'");
    for (const Case& c : cases) {
        // The map is parsed from text and has no path of its own, so the folder is passed along
        // with it.
        quillon::TMXMapInfo* info = quillon::TMXMapInfo::createWithXML(tmxMap("orthogonal", 2, 1, 8, 8, c.body), dir + "/");
        ASSERT_NE(info, nullptr) << c.name;
        // No case expects the question mark, so the comparison below also proves that checkLayers
        // writes the name on success, as an empty string.
        std::string bad = "?";
        EXPECT_EQ(GameMapReader::checkLayers(info, &bad), c.passes) << c.name;
        EXPECT_EQ(bad, c.badLayer) << c.name;
    }
}

TEST_F(NodeReaders2DTest, aMapKeepsItsOwnSizeAndABadOneBecomesALabelledNode) {
    using namespace quillon::testing;
    drawPng(dir + "/t.png", 16, 8, "-fill white -draw 'rectangle 0,0 15,7'");
    write("good.tmx", tmxMap("orthogonal", 3, 2, 8, 8, tmxTileset("t.png", 1, 8, 8) + tmxLayer("g", 3, 2, {1, 2, 1, 2, 1, 2})));
    // The same cells as in the good map, but with a first gid of 9 the 1 and 2 lie below the
    // tileset, so the layer has nothing to draw.
    write("bad.tmx", tmxMap("orthogonal", 3, 2, 8, 8, tmxTileset("t.png", 9, 8, 8) + tmxLayer("ground", 3, 2, {1, 2, 1, 2, 1, 2})));
    auto* map = dynamic_cast<quillon::TMXTiledMap*>(fromElement(
        GameMapReader::getInstance(),
        "<GameMap Name=\"m\"><Position X=\"4\" Y=\"2\"/><Size X=\"500\" Y=\"400\"/><FileData Path=\"good.tmx\"/></GameMap>"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getName(), "m");
    EXPECT_EQ(map->getPosition(), quillon::Vec2(4, 2));
    // The size is the map's own, 3 x 8 by 2 x 8, and not the 500 by 400 of the entry, while name
    // and position do come from the entry.
    EXPECT_TRUE(map->getContentSize().equals(quillon::Size(24, 16)));

    quillon::Node* placeholder = fromElement(
        GameMapReader::getInstance(), "<GameMap Name=\"b\"><Scale ScaleX=\"2\"/><FileData Path=\"bad.tmx\"/></GameMap>");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(dynamic_cast<quillon::TMXTiledMap*>(placeholder), nullptr);
    EXPECT_EQ(placeholder->getName(), "b");
    // The placeholder takes the entry's name but not its scale of 2.
    EXPECT_EQ(placeholder->getScaleX(), 1.0f);
    // Fatal, because at(0) below needs a child to be there.
    ASSERT_EQ(placeholder->getChildrenCount(), 1);
    auto* label = dynamic_cast<quillon::Label*>(placeholder->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Some error of gid are in TMX Layer 'ground'");

    // Missing, outside the resources, or a file that is no map: a plain node without a map.
    write("junk.tmx", "not a map");
    for (const char* path : {"none.tmx", "../good.tmx", "junk.tmx"}) {
        const std::string xmlText = std::string("<GameMap Name=\"x\"><FileData Path=\"") + path + "\"/></GameMap>";
        quillon::Node* node = fromElement(GameMapReader::getInstance(), xmlText.c_str());
        // junk.tmx does exist, so this covers a file that cannot be parsed as well as one that is
        // not found. A node comes back each time, so the entry keeps its name in the scene.
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(dynamic_cast<quillon::TMXTiledMap*>(node), nullptr) << path;
        EXPECT_EQ(node->getName(), "x") << path;
    }
}

TEST_F(NodeReaders2DTest, audioTableAndComponent) {
    const auto* options = fromXml<qwb::ComAudioOptions>(
        ComAudioReader::getInstance(),
        "<SimpleAudio Name=\"theme\" Loop=\"True\" Volume=\"80.9\"><FileData Type=\"PlistSubImage\" Path=\"a.ogg\"/>"
        "</SimpleAudio>");
    EXPECT_EQ(options->name()->str(), "theme");
    EXPECT_TRUE(options->loop());
    EXPECT_FALSE(options->enabled());
    // The volume is cut to a whole number and not rounded: 80.9 gives 80, and the 0.8 below gives
    // 0.
    EXPECT_EQ(options->volume(), 80);
    EXPECT_EQ(options->fileNameData()->resourceType(), 0);
    ASSERT_NE(options->nodeOptions(), nullptr);
    EXPECT_EQ(fromXml<qwb::ComAudioOptions>(ComAudioReader::getInstance(), "<SimpleAudio Volume=\"0.8\"/>")->volume(), 0);
    // The flag is true for "True" with a capital T, as above, and not for "true".
    EXPECT_FALSE(fromXml<qwb::ComAudioOptions>(ComAudioReader::getInstance(), "<SimpleAudio Loop=\"true\"/>")->loop());
    // table() is the one left by the call just above. A sound is made as a component, so asking
    // this reader for a node gives null.
    EXPECT_EQ(ComAudioReader::getInstance()->createNodeFromOptions(table()), nullptr);

    // A sheet frame is no sound: the component has no file but its name and loop flag.
    builder.Clear();
    auto frame = qwb::CreateResourceDataDirect(builder, "a.ogg", "", 1);
    // The arguments are, in order, no common options, the name, enabled off, loop on, volume 0 and
    // the file. CreateString runs while the arguments are evaluated, before the table is started,
    // so nothing is nested.
    builder.Finish(qwb::CreateComAudioOptions(builder, 0, builder.CreateString("fx"), false, true, 0, frame));
    ComAudio* audio = ComAudioReader::getInstance()->createComponentFromOptions(table());
    ASSERT_NE(audio, nullptr);
    // The component is still made when its file is refused, so a caller gets an empty file name
    // here and not a null component.
    EXPECT_EQ(audio->getFile(), "");
    EXPECT_TRUE(audio->isLoop());
    EXPECT_EQ(audio->getName(), "fx");
}

TEST_F(NodeReaders2DTest, boneAndSkeletonTables) {
    // The table keeps the fraction; it is lost only when the node is made, as the 37 further down
    // shows.
    const auto* bone = fromXml<qwb::BoneNodeOptions>(BoneNodeReader::getInstance(), "<BoneNode Length=\"37.9\"/>");
    EXPECT_FLOAT_EQ(bone->length(), 37.9f);
    ASSERT_NE(bone->blendFunc(), nullptr);
    EXPECT_EQ(bone->blendFunc()->src(), 1);
    EXPECT_EQ(bone->blendFunc()->dst(), 771);
    const auto* srcOnly =
        fromXml<qwb::BoneNodeOptions>(BoneNodeReader::getInstance(), "<BoneNode><BlendFunc Src=\"770\"/></BoneNode>");
    EXPECT_EQ(srcOnly->blendFunc()->src(), 770);
    EXPECT_EQ(srcOnly->blendFunc()->dst(), 771);

    // The same element gives the same bytes to both readers; only the class makes the node.
    const char* element = "<BoneNode Name=\"arm\" Length=\"37.9\"><Position X=\"3\" Y=\"4\"/></BoneNode>";
    fromXml<flatbuffers::Table>(BoneNodeReader::getInstance(), element);
    // A copy, because the next fromXml clears the buffer that both pointers lead into.
    const std::vector<uint8_t> boneBytes(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
    // The bone has to be made now, while its table is still in the builder.
    auto* made = dynamic_cast<timeline::BoneNode*>(BoneNodeReader::getInstance()->createNodeFromOptions(table()));
    fromXml<flatbuffers::Table>(SkeletonNodeReader::getInstance(), element);
    // Equal bytes mean that the tables agree in layout as well as in values, so the table alone
    // does not tell a bone from a skeleton.
    EXPECT_EQ(boneBytes, std::vector<uint8_t>(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()));
    auto* skeleton = dynamic_cast<timeline::SkeletonNode*>(SkeletonNodeReader::getInstance()->createNodeFromOptions(table()));
    // The list needs one element type, so the skeleton is cast up to BoneNode. A failed
    // dynamic_cast stays null through this cast and is caught by the first check in the loop.
    for (timeline::BoneNode* node : {made, static_cast<timeline::BoneNode*>(skeleton)}) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getName(), "arm");
        EXPECT_EQ(node->getPosition(), quillon::Vec2(3, 4));
        // The node gets a whole number: 37.9 becomes 37.
        EXPECT_EQ(node->getDebugDrawLength(), 37.0f);
        EXPECT_EQ(node->getBlendFunc().src, 1u);
        EXPECT_EQ(node->getBlendFunc().dst, 771u);
    }
    // A skeleton is a BoneNode too and would pass the loop above, so this check is the one that
    // shows the bone reader makes no skeleton.
    EXPECT_EQ(dynamic_cast<timeline::SkeletonNode*>(made), nullptr);
}

// Armature data sits in a manager that outlives a single test, so it is removed after each one and
// the next test reads the file again.
class ArmatureNodeReaderTest : public NodeReaders2DTest {
protected:
    void TearDown() override {
        // This has to run before the base TearDown: the full path is looked up through the file
        // utilities, which the base destroys.
        ArmatureDataManager::getInstance()->removeArmatureFileInfo(
            quillon::FileUtils::getInstance()->fullPathForFilename("armature/walker.json"));
        NodeReaders2DTest::TearDown();
    }
    // A looping movement may still be blending in or already be in its body, so either state
    // counts as looping.
    static bool loops(Armature* armature) {
        const int type = armature->getAnimation()->getLoopType();
        return type == LOOP_BLEND_IN || type == LOOP_BODY;
    }
};

TEST_F(ArmatureNodeReaderTest, flagsAndNames) {
    ArmatureNodeReader* reader = ArmatureNodeReader::getInstance();
    const auto* bare = fromXml<qwb::ArmatureNodeOptions>(reader, "<ArmatureNode/>");
    // The builder writes its false values, so they are not read as the table's true.
    EXPECT_FALSE(bare->isLoop());
    EXPECT_FALSE(bare->isAutoPlay());
    EXPECT_EQ(bare->currentAnimationName()->str(), "");
    EXPECT_EQ(bare->fileData()->path()->str(), "");
    const auto* set = fromXml<qwb::ArmatureNodeOptions>(
        reader, "<ArmatureNode IsLoop=\"True\" IsAutoPlay=\"true\" CurrentAnimationName=\"walk\">"
                "<FileData Type=\"Normal\" Path=\"a/b.json\" Plist=\"x.plist\"/></ArmatureNode>");
    EXPECT_TRUE(set->isLoop());
    // The lower-case "true" reads as false, while "True" for IsLoop in the same element is taken.
    EXPECT_FALSE(set->isAutoPlay());
    EXPECT_EQ(set->fileData()->type(), 0);
    EXPECT_EQ(set->fileData()->path()->str(), "a/b.json");
    builder.Clear();
    // No field is added, so the getters fall back to the schema's defaults, which are true for
    // both flags. A writer that means false therefore has to store it.
    builder.Finish(qwb::ArmatureNodeOptionsBuilder(builder).Finish());
    EXPECT_TRUE(flatbuffers::GetRoot<qwb::ArmatureNodeOptions>(builder.GetBufferPointer())->isLoop());
    EXPECT_TRUE(flatbuffers::GetRoot<qwb::ArmatureNodeOptions>(builder.GetBufferPointer())->isAutoPlay());

    // The name starts after the last slash of either kind and ends before the extension. In
    // "a.b/hero" the dot belongs to the folder, so nothing is cut from "hero".
    for (const char* path : {"armature/hero.QwJson", "dir\\hero.qwb", "hero", "a.b/hero", "x\\y/hero.json"}) {
        EXPECT_EQ(reader->armatureNameFromPath(path), "hero") << path;
    }
}

TEST_F(ArmatureNodeReaderTest, theArmatureIsBuiltFromItsFileAndPlaysOrShowsItsMovement) {
    ArmatureNodeReader* reader = ArmatureNodeReader::getInstance();
    quillon::FileUtils* files = quillon::FileUtils::getInstance();
    // Taken before the first load, so the later checks count just the folders added in this test.
    const size_t searchPaths = files->getSearchPaths().size();
    auto* playing = dynamic_cast<Armature*>(fromElement(
        reader, "<ArmatureNode Name=\"w\" IsLoop=\"False\" IsAutoPlay=\"True\" CurrentAnimationName=\"walk\">"
                "<Position X=\"30\" Y=\"20\"/><FileData Path=\"armature/walker.json\"/></ArmatureNode>"));
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->getName(), "w");
    EXPECT_EQ(playing->getPosition(), quillon::Vec2(30, 20));
    // A bone of this name shows that the data file was read and the armature built from it.
    EXPECT_NE(playing->getBone("head"), nullptr);
    EXPECT_EQ(playing->getAnimation()->getCurrentMovementID(), "walk");
    EXPECT_TRUE(playing->getAnimation()->isPlaying());
    // Playing by itself and looping are separate flags: the walk has started, but with
    // IsLoop="False" it does not repeat.
    EXPECT_FALSE(loops(playing));

    auto* posed = dynamic_cast<Armature*>(fromElement(
        reader, "<ArmatureNode CurrentAnimationName=\"idle\"><FileData Path=\"armature/walker.json\"/></ArmatureNode>"));
    ASSERT_NE(posed, nullptr);
    EXPECT_EQ(posed->getAnimation()->getCurrentMovementID(), "idle");
    // Without IsAutoPlay the movement is still selected but held paused on frame 0, so the
    // armature shows the first pose of "idle".
    EXPECT_TRUE(posed->getAnimation()->isPause());
    EXPECT_EQ(posed->getAnimation()->getCurrentFrameIndex(), 0);

    // The data file's folder joins the search paths once, however many entries name it.
    EXPECT_EQ(files->getSearchPaths().size(), searchPaths + 1);

    // A table without the flags plays looped.
    builder.Clear();
    // The file table and the string are created before the options builder is opened, because
    // FlatBuffers allows neither while a table is under construction.
    auto file = qwb::CreateArmatureFileDataDirect(builder, 0, "armature/walker.json");
    auto name = builder.CreateString("walk");
    qwb::ArmatureNodeOptionsBuilder bare(builder);
    bare.add_fileData(file);
    bare.add_currentAnimationName(name);
    // Neither flag was added, so both read as true, unlike an XML entry without them, which stores
    // false.
    builder.Finish(bare.Finish());
    auto* looping = dynamic_cast<Armature*>(reader->createNodeFromOptions(table()));
    ASSERT_NE(looping, nullptr);
    EXPECT_TRUE(loops(looping));

    // Missing or outside the resources: an empty armature with its options.
    for (const char* path : {"armature/none.json", "../armature/walker.json"}) {
        const std::string xmlText = std::string("<ArmatureNode Name=\"e\"><FileData Path=\"") + path + "\"/></ArmatureNode>";
        // A refused path still yields an Armature, where the particle and map readers fall back to
        // another kind of node; it just has no bones.
        auto* empty = dynamic_cast<Armature*>(fromElement(reader, xmlText.c_str()));
        ASSERT_NE(empty, nullptr) << path;
        EXPECT_EQ(empty->getName(), "e") << path;
        EXPECT_TRUE(empty->getBoneDic().empty()) << path;
    }
    // The refused paths add no folder, and the third load of the walker file adds none either.
    EXPECT_EQ(files->getSearchPaths().size(), searchPaths + 1);
}

}  // namespace
}  // namespace quillwork::testing
