// The sprite frame cache and its sheets: the four layouts, aliases, polygon meshes (checked
// before use), nine-patch insets, loading once, removal, and texture names kept below the
// sheet's folder.
#include <gtest/gtest.h>

#include <vector>

#include "SpriteTestSupport.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Builds the metadata dictionary around the layout number. The second argument is plist text
// already encoded as key and value, so more entries go in by concatenation, as in metadata(3,
// str("textureFileName", "hero.png")).
std::string metadata(int format, const std::string& more = "") {
    return dict("metadata", integer("format", format) + more);
}
std::string frames(const std::string& body) { return dict("frames", body); }
// With no names this still yields the key with an empty array, so a format-3 entry built without
// aliases has the key present rather than left out.
std::string aliases(const std::vector<std::string>& names) {
    std::string body = "<key>aliases</key><array>";
    for (const std::string& n : names) body += "<string>" + n + "</string>";
    return body + "</array>";
}
// A format-3 entry of a 10 x 10 picture at (x, 0).
std::string entry3(const std::string& name, int x, const std::string& more = aliases({})) {
    // The doubled braces are the plist's own rect notation: x = 10 gives "{{10,0},{10,10}}".
    const std::string rect = "{{" + std::to_string(x) + ",0},{10,10}}";
    return dict(name, str("spriteSize", "{10,10}") + str("spriteOffset", "{0,0}") + str("spriteSourceSize", "{10,10}") +
                          str("textureRect", rect) + boolean("textureRotated", false) + more);
}

// Each test writes its sheets as plist files, feeds them to the cache and looks the frames up by
// name. Most tests pass the fixture's texture along, so their sheets need not name one. The cache
// pointer is borrowed from the singleton and must be fetched again after destroyInstance.
class FrameCacheTest : public SpriteSceneTest {
protected:
    void SetUp() override {
        SpriteSceneTest::SetUp();
        image("sheet.png", 64, 64, "-fill red -draw 'rectangle 0,0 31,31'");
        texture = director->getTextureCache()->addImage(path("sheet.png"));
        ASSERT_NE(texture, nullptr);
        cache = SpriteFrameCache::getInstance();
    }
    // Writing the same name again replaces the file on disk. Some tests rely on this to tell
    // whether the cache reads a sheet a second time.
    void sheet(const std::string& name, const std::string& body) { write(name, plist(body)); }
    SpriteFrame* cached(const std::string& name) { return cache->getSpriteFrameByName(name); }
    Texture2D* texture = nullptr;
    SpriteFrameCache* cache = nullptr;
};

}  // namespace

TEST_F(FrameCacheTest, EachLayoutGivesItsFrames) {
    struct Case {
        std::string sheet;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    // A sheet with no metadata dictionary is read as layout 0. The negative originalWidth is
    // deliberate: the expected size is (64, 32), so the sign must be dropped.
    sheet("f0.plist", frames(dict("zero", num("x", 1) + num("y", 2) + num("width", 3) + num("height", 4) +
                                              num("offsetX", 1) + num("offsetY", -1) + integer("originalWidth", -64) +
                                              integer("originalHeight", 32))));
    // The same entry goes into a format-1 and a format-2 sheet to show the one difference between
    // them: "rotated" is true in both, yet only format 2 is expected to give a rotated frame.
    const std::string twoStyle = str("frame", "{{2,4},{10,20}}") + boolean("rotated", true) + str("offset", "{1,2}") +
                                 str("sourceSize", "{12,24}");
    sheet("f1.plist", metadata(1) + frames(dict("one", twoStyle)));
    sheet("f2.plist", metadata(2) + frames(dict("two", twoStyle)));
    // Layout 3 takes the origin from textureRect but the size from spriteSize. The false size
    // {99,99} makes the sources distinguishable: the expected rect is (2, 4, 10, 20).
    sheet("f3.plist", metadata(3) + frames(dict("three", str("spriteSize", "{10,20}") + str("spriteOffset", "{3,4}") +
                                                            str("spriteSourceSize", "{16,24}") +
                                                            str("textureRect", "{{2,4},{99,99}}") +
                                                            boolean("textureRotated", true) + aliases({}))));
    const std::pair<const char*, Case> cases[] = {
        {"zero", {"f0.plist", Rect(1, 2, 3, 4), false, Vec2(1, -1), Size(64, 32)}},
        {"one", {"f1.plist", Rect(2, 4, 10, 20), false, Vec2(1, 2), Size(12, 24)}},
        {"two", {"f2.plist", Rect(2, 4, 10, 20), true, Vec2(1, 2), Size(12, 24)}},
        {"three", {"f3.plist", Rect(2, 4, 10, 20), true, Vec2(3, 4), Size(16, 24)}},
    };
    for (const auto& [name, c] : cases) {
        // A new capture for each case, so a warning raised by one layout cannot be counted against
        // another.
        LogLines log;
        cache->addSpriteFramesWithFile(path(c.sheet), texture);
        EXPECT_FALSE(log.has("originalWidth/Height not found")) << name;
        SpriteFrame* f = cached(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(f->getRectInPixels().equals(c.rect)) << name;
        EXPECT_EQ(f->isRotated(), c.rotated) << name;
        EXPECT_EQ(f->getOffsetInPixels(), c.offset) << name;
        EXPECT_TRUE(f->getOriginalSizeInPixels().equals(c.original)) << name;
        EXPECT_EQ(f->getTexture(), texture) << name;
    }

    // A zero originalWidth, with no originalHeight at all, brings the warning, but the frame is
    // still added.
    sheet("nosize.plist", frames(dict("flat", num("width", 3) + num("height", 4) + integer("originalWidth", 0))));
    LogLines log;
    cache->addSpriteFramesWithFile(path("nosize.plist"), texture);
    EXPECT_TRUE(log.has("addSpriteFramesWithDictionary : quillon: WARNING: originalWidth/Height not found"));
    EXPECT_NE(cached("flat"), nullptr);
}

TEST_F(FrameCacheTest, AliasesNameFramesAndTheFirstFrameOfANameStays) {
    sheet("a.plist", metadata(3) + frames(entry3("hero", 0, aliases({"a", "b"}))));
    // This sheet clashes twice with the first: its villain claims alias "a", which hero holds, and
    // it defines hero again with a new alias "c".
    sheet("b.plist", metadata(3) + frames(entry3("villain", 10, aliases({"a"})) + entry3("hero", 20, aliases({"c"}))));
    cache->addSpriteFramesWithFile(path("a.plist"), texture);
    SpriteFrame* hero = cached("hero");
    EXPECT_EQ(cached("a"), hero);
    EXPECT_EQ(cached("b"), hero);
    {
        LogLines log;
        cache->addSpriteFramesWithFile(path("b.plist"), texture);
        EXPECT_TRUE(log.has("quillon: WARNING: an alias with name a already exists"));
    }
    // Aliases and frames settle duplicates in opposite ways: the later sheet takes over an alias,
    // with a warning, while a frame name keeps its first frame.
    EXPECT_EQ(cached("a"), cached("villain"));
    EXPECT_EQ(cached("hero"), hero);  // not replaced by the later sheet's
    EXPECT_EQ(cached("c"), nullptr);  // nor its aliases registered
    EXPECT_EQ(cached("nobody"), nullptr);

    // Removing a sheet removes its names, whichever sheet added the frames; aliases stay.
    cache->removeSpriteFramesFromFile(path("b.plist"));
    EXPECT_EQ(cached("villain"), nullptr);
    EXPECT_EQ(cached("hero"), nullptr);
    {
        LogLines log;
        // The alias still points at the name "villain", whose frame is gone, so the lookup gives
        // null. The log line names the alias that was asked for, not its target.
        EXPECT_EQ(cached("a"), nullptr);
        EXPECT_TRUE(log.has("quillon: SpriteFrameCache: Frame 'a' not found"));
    }
    // A removed sheet is read again.
    cache->addSpriteFramesWithFile(path("b.plist"), texture);
    // Removal has to clear the sheet's loaded mark as well as its frames. Otherwise this second
    // load would be skipped and villain would stay missing.
    EXPECT_NE(cached("villain"), nullptr);
}

TEST_F(FrameCacheTest, ASheetIsReadOnceUnderTheNameItWasGiven) {
    sheet("once.plist", metadata(3) + frames(entry3("first", 0)));
    cache->addSpriteFramesWithFile("once.plist", texture);
    // The file gains a second frame between two loads under one name, so a missing "second" proves
    // that the later call did not read it again.
    sheet("once.plist", metadata(3) + frames(entry3("first", 0) + entry3("second", 10)));
    cache->addSpriteFramesWithFile("once.plist", texture);
    EXPECT_EQ(cached("second"), nullptr);
    cache->addSpriteFramesWithFile("./once.plist", texture);  // another name: read again
    EXPECT_NE(cached("second"), nullptr);

    // A sheet that was not there is not marked: it is read once it appears.
    cache->addSpriteFramesWithFile("late.plist", texture);
    sheet("late.plist", metadata(3) + frames(entry3("late", 0)));
    cache->addSpriteFramesWithFile("late.plist", texture);
    EXPECT_NE(cached("late"), nullptr);

    SpriteFrameCache::destroyInstance();
    // Destroying the singleton leaves the fixture's pointer dangling, so it is fetched again
    // before the next lookup. The new cache starts without the old frames.
    cache = SpriteFrameCache::getInstance();
    EXPECT_EQ(cached("late"), nullptr);
}

TEST_F(FrameCacheTest, TheSheetNamesItsTextureBelowItsOwnFolder) {
    image("sheets/hero.png", 32, 32, "-fill blue -draw 'rectangle 0,0 31,31'");
    // With neither metadata nor a texture argument, the texture name comes from the sheet's own:
    // sheets/hero.plist leads to sheets/hero.png. Only the frame's presence and texture are
    // checked here, since the entry has format-3 keys in a sheet that declares no format.
    sheet("sheets/hero.plist", frames(entry3("implicit", 0)));
    {
        LogLines log;
        cache->addSpriteFramesWithFile("sheets/hero.plist");
        EXPECT_TRUE(log.has("quillon: SpriteFrameCache: Trying to use file sheets/hero.png as texture"));
    }
    ASSERT_NE(cached("implicit"), nullptr);
    EXPECT_EQ(cached("implicit")->getTexture(), director->getTextureCache()->addImage("sheets/hero.png"));

    // textureFileName is resolved against the folder of the sheet, so "hero.png" means
    // sheets/hero.png. The frame must then share the texture already loaded for "implicit".
    sheet("sheets/named.plist", metadata(3, str("textureFileName", "hero.png")) + frames(entry3("named", 0)));
    cache->addSpriteFramesWithFile("sheets/named.plist");
    ASSERT_NE(cached("named"), nullptr);
    EXPECT_EQ(cached("named")->getTexture(), cached("implicit")->getTexture());

    // Names that leave the sheet's folder or the search paths are refused, and nothing loads.
    image("secret.png", 4, 4, "-fill white -draw 'point 0,0'");
    // The names climb out directly, climb out after first entering a folder, and give the full
    // path. The picture exists, so a refusal cannot be put down to a missing file.
    for (const std::string& name : {std::string("../secret.png"), std::string("a/../../secret.png"), path("secret.png")}) {
        // Each round rewrites the same sheet name. The refusal line can appear every time only if
        // a refused sheet is not marked as loaded.
        sheet("sheets/escape.plist", metadata(3, str("textureFileName", name)) + frames(entry3("escape", 0)));
        LogLines log;
        cache->addSpriteFramesWithFile("sheets/escape.plist");
        EXPECT_TRUE(log.has("refused")) << name;
        EXPECT_EQ(cached("escape"), nullptr) << name;
    }

    // A texture that does not load leaves the sheet unmarked; a missing sheet says so.
    sheet("later.plist", metadata(3, str("textureFileName", "later.png")) + frames(entry3("later", 0)));
    {
        LogLines log;
        cache->addSpriteFramesWithFile("later.plist");
        EXPECT_TRUE(log.has("quillon: SpriteFrameCache: Couldn't load texture"));
    }
    // Only the picture is added; the sheet on disk is unchanged. The second load succeeds because
    // the failed one left no mark.
    image("later.png", 16, 16, "-fill white -draw 'rectangle 0,0 15,15'");
    cache->addSpriteFramesWithFile("later.plist");
    EXPECT_NE(cached("later"), nullptr);
    LogLines log;
    cache->addSpriteFramesWithFile("nowhere.plist");
    EXPECT_TRUE(log.has("quillon: SpriteFrameCache: can not find nowhere.plist"));
}

TEST_F(FrameCacheTest, PolygonMeshesAreBuiltOnlyFromListsThatFitTogether) {
    // Texture coordinates are divided by this metadata size, not by the real 64 x 64 texture: 256
    // / 512 and 128 / 256 both give 0.5.
    const std::string size = str("size", "{512,256}");
    auto polygon = [](const std::string& name, const std::string& lists) {
        return dict(name, str("spriteSize", "{100,200}") + str("spriteOffset", "{0,0}") +
                              str("spriteSourceSize", "{100,200}") + str("textureRect", "{{0,0},{100,200}}") +
                              boolean("textureRotated", false) + aliases({}) + lists);
    };
    // Three x y pairs in each of the first two lists, then one triangle whose indices must stay
    // below the vertex count of 3.
    const std::string good = str("vertices", "100 40 0 0 0 200") + str("verticesUV", "256 128 0 0 0 256") +
                             str("triangles", "0 1 2");
    sheet("poly.plist",
          metadata(3, size) + frames(polygon("mesh", good) +
                                     polygon("shortUV", str("vertices", "100 40 0 0 0 200") + str("verticesUV", "1 2 3") +
                                                            str("triangles", "0 1 2")) +
                                     polygon("badIndex", str("vertices", "100 40 0 0 0 200") +
                                                             str("verticesUV", "0 0 0 0 0 0") + str("triangles", "0 1 3")) +
                                     polygon("noTriangles", str("vertices", "100 40 0 0 0 200") +
                                                                str("verticesUV", "0 0 0 0 0 0"))));
    // The same valid lists without a metadata size: there is nothing to scale the texture
    // coordinates by, so no mesh can be built.
    sheet("nosize.plist", metadata(3) + frames(polygon("unsized", good)));
    LogLines log;
    cache->addSpriteFramesWithFile(path("poly.plist"), texture);
    cache->addSpriteFramesWithFile(path("nosize.plist"), texture);

    SpriteFrame* mesh = cached("mesh");
    ASSERT_TRUE(mesh && mesh->hasPolygonInfo());
    const PolygonInfo& info = mesh->getPolygonInfo();
    EXPECT_EQ(info.triangles.vertexCount, 3);
    EXPECT_EQ(info.triangles.indexCount, 3);
    // The sheet counts y downwards from the top and the mesh counts it upwards, so the vertex
    // (100, 40) in a picture 200 high lands at y = 200 - 40 = 160.
    EXPECT_EQ(info.triangles.vertices[0].position, Vec3(100, 160, 0));
    EXPECT_FLOAT_EQ(info.triangles.vertices[0].uv.u, 0.5f);
    EXPECT_FLOAT_EQ(info.triangles.vertices[0].uv.v, 0.5f);
    EXPECT_TRUE(info.rect.equals(Rect(0, 0, 100, 200)));
    // A sprite of the frame draws its mesh.
    EXPECT_EQ(Sprite::createWithSpriteFrame(mesh)->getPolygonInfo().triangles.vertexCount, 3);

    // In turn: three UV numbers for six vertex numbers, index 3 with only vertices 0 to 2, no
    // triangle list, and no sheet size. Each frame stays usable as a plain rect; it loses only its
    // mesh.
    for (const char* name : {"shortUV", "badIndex", "noTriangles", "unsized"}) {
        ASSERT_NE(cached(name), nullptr) << name;
        EXPECT_FALSE(cached(name)->hasPolygonInfo()) << name;
        EXPECT_TRUE(log.has(std::string("the polygon of frame ") + name + " does not fit together")) << name;
    }
}

TEST_F(FrameCacheTest, IntegerListsReadEveryPieceBetweenSingleSpaces) {
    // An empty piece reads as 0, so a double space, an empty text and a trailing space each add a
    // zero: "7 8 " gives 7, 8, 0. A piece with trailing letters keeps its leading number, as 12x
    // gives 12.
    const std::pair<std::string, std::vector<int>> cases[] = {
        {"1  2", {1, 0, 2}}, {"", {0}}, {"7 8 ", {7, 8, 0}}, {"-3 12x 4", {-3, 12, 4}}};
    for (const auto& [text, expected] : cases) {
        std::vector<int> list;
        SpriteFrameCache::readIntegerList(text, list);
        EXPECT_EQ(list, expected) << "'" << text << "'";
    }
}

TEST_F(FrameCacheTest, NinePatchFramesRecordTheirInsetsOnTheTexture) {
    // The border markers: black on the top row from x 5 to 10 and the left column from y 4 to 9.
    image("patch.png", 16, 16,
          "-fill white -draw 'rectangle 1,1 14,14' -fill black -draw 'line 5,0 10,0' -draw 'line 0,4 0,9'");
    Texture2D* patch = director->getTextureCache()->addImage(path("patch.png"));
    ASSERT_NE(patch, nullptr);
    // The frame covers the whole 16 x 16 picture, so the marker lines on its outer row and column
    // lie on the frame's own border.
    const std::string whole = str("spriteSize", "{16,16}") + str("spriteOffset", "{0,0}") +
                              str("spriteSourceSize", "{16,16}") + str("textureRect", "{{0,0},{16,16}}") +
                              boolean("textureRotated", false) + aliases({});
    // Both entries use the same marked picture and differ only in name. ".9.png" has nothing
    // before the suffix, so it does not count as a nine-patch and its insets stay zero.
    sheet("patch.plist", metadata(3) + frames(dict("btn.9.png", whole) + dict(".9.png", whole)));
    cache->addSpriteFramesWithFile(path("patch.plist"), patch);
    // Insets are kept on the texture and looked up by frame, so the query goes to the texture the
    // sheet was loaded with.
    const Rect insets = patch->getSpriteFrameCapInset(cached("btn.9.png"));
    EXPECT_GT(insets.size.width, 0);
    EXPECT_GT(insets.size.height, 0);
    EXPECT_TRUE(patch->getSpriteFrameCapInset(cached(".9.png")).equals(Rect::ZERO));
}

TEST_F(FrameCacheTest, AnUnknownLayoutIsReportedAndAddsNothing) {
    sheet("future.plist", metadata(4) + frames(entry3("later", 0)));
    cache->addSpriteFramesWithFile("future.plist", texture);
    EXPECT_EQ(cached("later"), nullptr);
    // Asserted rather than expected, because the next line reads the first report and must not run
    // on an empty list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("format is not supported"), std::string::npos);
}
