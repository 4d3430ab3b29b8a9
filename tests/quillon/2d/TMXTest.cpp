/*
 * Feeds map text to the TMX reader and checks three results in turn: the parsed TMXMapInfo, the
 * TMXTiledMap and TMXLayer nodes built from it, and the pixels those nodes draw. Text from the
 * builders in the support header goes through createWithXML, with dir as the folder for relative
 * names, while tests about paths write real files and use create. Refused input shows up as a null
 * result or a null tile array, together with exact log text or entries in the shared reports list.
 * That list is cleared just before the step whose reports count, and a LogLines object lives only
 * around the call whose log is wanted.
 */
#include <gtest/gtest.h>

#include "TMXTestSupport.h"
#include "TextTestSupport.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLTMXLayer.h"
#include "quillon/2d/QLTMXTiledMap.h"
#include "quillon/2d/QLTMXXMLParser.h"
#include "quillon/base/qlCArray.h"
#include "quillon/renderer/QLTextureAtlas.h"

namespace quillon::testing {
namespace {

// Gives each test the same two-tile image, so a layer only has to name GID 1 or 2 to be told apart
// by colour.
class TMXTest : public TextSceneTest {
protected:
    // The base SetUp has to come first, because the image is made with what it prepares.
    void SetUp() override {
        TextSceneTest::SetUp();
        // Two 8 x 8 tiles: GID 1 red, GID 2 blue.
        image("tiles.png", 16, 8, "-fill red -draw 'rectangle 0,0 7,7' -fill blue -draw 'rectangle 8,0 15,7'");
    }
    // Null when the reader or the map refuses the text, so callers check the result before they
    // use it. Image names in the text are relative to dir.
    TMXTiledMap* mapFrom(const std::string& text) { return TMXTiledMap::createWithXML(text, dir); }
    // Null both when no child has the tag and when the child is not a TMXLayer. The tag is the
    // layer's number among the visible layers, which is not its index among the children once a
    // layer has been skipped.
    TMXLayer* layer(TMXTiledMap* map, int tag) { return dynamic_cast<TMXLayer*>(map->getChildByTag(tag)); }
};

TEST_F(TMXTest, EveryDataEncodingGivesTheSameTiles) {
    // Six values for a 3 x 2 layer, with an empty cell (0) and GID 1 carrying its top bit, which
    // an encoding that reads signed or narrower numbers would spoil.
    const std::vector<uint32_t> gids = {1, 2, 0, 2, 1, 0x80000001u};
    const TMXData encodings[] = {TMXData::XML, TMXData::Base64, TMXData::Zlib, TMXData::Gzip};
    std::string body = tmxTileset("tiles.png", 1, 8, 8);
    // Layers L0 to L3 hold the same GIDs, each in the next encoding, so one list of expected
    // values serves them all.
    for (int i = 0; i < 4; ++i) body += tmxLayer("L" + std::to_string(i), 3, 2, gids, encodings[i]);
    TMXMapInfo* info = TMXMapInfo::createWithXML(tmxMap("orthogonal", 3, 2, 8, 8, body), dir);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getLayers().size(), 4);
    for (TMXLayerInfo* l : info->getLayers()) {
        SCOPED_TRACE(l->_name);
        ASSERT_NE(l->_tiles, nullptr);
        for (size_t i = 0; i < gids.size(); ++i) EXPECT_EQ(l->_tiles[i], gids[i]);  // GIDs keep their flag bits
    }
}

// A layer whose data can't be used stays in the list with a null _tiles, and the rest of the map
// is still read. The bad layers take indices 0 to 5 in the order they are joined below, and the
// good one is last, at 6.
TEST_F(TMXTest, DataThatIsNotExactlyTheLayersTilesGivesNoTileArray) {
    const std::string ts = tmxTileset("tiles.png", 1, 8, 8);
    // Declares 3 x 2 tiles, which is 24 bytes, but carries two GIDs, which is 8.
    const std::string shortData =
        "<layer name=\"short\" width=\"3\" height=\"2\"><data encoding=\"base64\">" + tmxBase64(tmxBytes({1, 2})) +
        "</data></layer>";
    // Declares one tile, 4 bytes, while the stream inflates to 12. The size is known before
    // inflating, so the mismatch is reported.
    const std::string longInflate = "<layer name=\"long\" width=\"1\" height=\"1\"><data encoding=\"base64\" "
                                    "compression=\"zlib\">" + tmxBase64(deflated(tmxBytes({1, 2, 3}), 15)) +
                                    "</data></layer>";
    // The payload is a valid GID 1 in base64, so only the compression name can be the cause of the
    // refusal.
    const std::string badCompression = "<layer name=\"lzma\" width=\"1\" height=\"1\"><data encoding=\"base64\" "
                                       "compression=\"lzma\">AQAAAA==</data></layer>";
    // The product is 10,000,000,000 tiles, more than 32 bits hold. This costs the layer its array
    // but does not refuse the map.
    const std::string huge = "<layer name=\"huge\" width=\"100000\" height=\"100000\"><data/></layer>";
    // A negative side makes the tile count -8, which must not turn into a huge unsigned size.
    const std::string negative = "<layer name=\"negative\" width=\"-4\" height=\"2\"><data/></layer>";
    const std::string csv = "<layer name=\"csv\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>";
    // After the base64 layers, an XML layer still reads its own tiles from its first slot.
    const std::string xml = tmxLayer("xml", 2, 1, {2, 1}, TMXData::XML);
    // The whole list is compared at the end, so entries from before this parse have to go.
    reports.clear();
    TMXMapInfo* info = TMXMapInfo::createWithXML(
        tmxMap("orthogonal", 3, 2, 8, 8, ts + shortData + longInflate + badCompression + huge + negative + csv + xml),
        dir);
    ASSERT_NE(info, nullptr);
    const auto& layers = info->getLayers();
    ASSERT_EQ(layers.size(), 7);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(layers.at(i)->_tiles, nullptr) << layers.at(i)->_name;
    ASSERT_NE(layers.at(6)->_tiles, nullptr);
    EXPECT_EQ(layers.at(6)->_tiles[0], 2u);
    EXPECT_EQ(layers.at(6)->_tiles[1], 1u);
    // Two of the six bad layers make a report, in the order of the layers: the long zlib stream,
    // then the unknown compression. The short, huge, negative and csv layers lose their tiles
    // without one.
    EXPECT_EQ(reports, (std::vector<std::string>{"inflatedLen should be equal to sizeHint!",
                                                 "TMX: unsupported compression method"}));
    EXPECT_EQ(TMXMapInfo::createWithXML("", dir), nullptr);
}

// Hidden B gets neither a node nor a number. C gets number 1 but no node, as it has no tile to
// find a tileset by, so D is number 2 although it is the second child.
TEST_F(TMXTest, LayersAreNumberedAmongTheVisibleOnesAndDrawFromOneTileset) {
    const std::string body = tmxTileset("tiles.png", 1, 8, 8) + tmxLayer("A", 2, 2, {1, 1, 1, 1}) +
                             tmxLayer("B", 2, 2, {1, 1, 1, 1}, TMXData::Base64, " visible=\"0\"") +
                             tmxLayer("C", 2, 2, {0, 0, 0, 0}) + tmxLayer("D", 4, 1, {2, 2, 2, 2});
    // Held only while the map is built. The answer is taken out before the delete, and the delete
    // comes before the asserts, since a failed ASSERT leaves the test at once.
    auto* log = new LogLines();
    TMXTiledMap* map = mapFrom(tmxMap("orthogonal", 4, 2, 8, 8, body));
    const bool warned = log->has("quillon: Warning: TMX Layer 'C' has no tiles");
    delete log;
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(warned);
    // The two children are A and D.
    EXPECT_EQ(map->getChildrenCount(), 2);
    ASSERT_NE(layer(map, 0), nullptr);
    EXPECT_EQ(layer(map, 0)->getLayerName(), "A");
    ASSERT_NE(layer(map, 2), nullptr);
    // The z order equals the tag, so the gap left by C appears in both.
    EXPECT_EQ(layer(map, 2)->getLocalZOrder(), 2);
    // Counts the numbered layers, so C is in it although it has no node.
    EXPECT_EQ(map->getLayerCount(), 3);
    // A is 2 x 2 tiles, 16 x 16 points, and D is 4 x 1, 32 x 8. The width comes from D and the
    // height from A.
    EXPECT_TRUE(map->getContentSize().equals(Size(32, 16)));  // the larger of the layers, not their sum
    map->setTag(7);
    EXPECT_EQ(map->getDescription(), "<TMXTiledMap | Tag = 7, Layers = 2");
    EXPECT_EQ(layer(map, 0)->getDescription(), "<TMXLayer | tag = 0, size = 8,8>");

    // Two tilesets: a layer goes to the last one that owns one of its GIDs.
    TMXMapInfo* info = TMXMapInfo::createWithXML(
        tmxMap("orthogonal", 2, 1, 8, 8,
               tmxTileset("tiles.png", 1, 8, 8) + tmxTileset("tiles.png", 101, 8, 8) + tmxLayer("low", 2, 1, {5, 100}) +
                   tmxLayer("high", 2, 1, {5, 0x80000065u})),
        dir);
    ASSERT_NE(info, nullptr);
    // 0x80000065 is GID 101 with a flip bit. In "high" that tile belongs to the second tileset
    // while GID 5 belongs to the first, and the later tileset wins.
    TMXTiledMap* two = mapFrom(tmxMap("orthogonal", 2, 1, 8, 8,
                                      tmxTileset("tiles.png", 1, 8, 8) + tmxTileset("tiles.png", 101, 8, 8) +
                                          tmxLayer("low", 2, 1, {1, 2}) + tmxLayer("high", 2, 1, {5, 0x80000065u})));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(layer(two, 0)->getTileSet()->_firstGid, 1u);
    EXPECT_EQ(layer(two, 1)->getTileSet()->_firstGid, 101u);
    EXPECT_EQ(layer(two, 1)->getTextureAtlas()->getTotalQuads(), 1);  // GID 5 lies below 101: not drawn
}

// One expected position: a map of w x h tiles of tw x th points, a tile given as column and row
// counted from the top, and the point where the tile's lower left corner belongs, with y upwards.
struct PlacementCase {
    const char* orientation;
    int w, h, tw, th;
    Vec2 tile, position;
};

TEST_F(TMXTest, TilesArePlacedByTheMapsOrientation) {
    // Orthogonal row 0 of 3 lies at (3 - 1 - 0) x 16 = 32. Isometric (0, 0) is the top of the
    // diamond: x = 32 x 3 = 96, y = 16 x 6 = 96. Hexagonal columns are 24 apart, three quarters of
    // a tile, and column 1 hangs half a tile lower, at 112 instead of 128. Staggered rows are half
    // a tile apart, and odd ones move 32 to the right.
    const PlacementCase cases[] = {
        {"orthogonal", 4, 3, 32, 16, Vec2(0, 0), Vec2(0, 32)},
        {"orthogonal", 4, 3, 32, 16, Vec2(3, 2), Vec2(96, 0)},
        {"isometric", 4, 4, 64, 32, Vec2(0, 0), Vec2(96, 96)},
        {"hexagonal", 5, 5, 32, 32, Vec2(1, 0), Vec2(24, 112)},
        {"hexagonal", 5, 5, 32, 32, Vec2(2, 0), Vec2(48, 128)},
        {"staggered", 4, 4, 64, 32, Vec2(0, 1), Vec2(32, 32)},
        {"staggered", 4, 4, 64, 32, Vec2(0, 2), Vec2(0, 16)},
    };
    // One image serves every case: cut at 64 x 32 it holds one tile, and at the smaller sizes
    // more, so GID 1 exists in all of them.
    image("big.png", 64, 32, "-fill red -draw 'rectangle 0,0 63,31'");
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + " " + std::to_string(int(c.tile.x)) + "," + std::to_string(int(c.tile.y)));
        // Exactly w x h entries, because a layer with any other count gets no tile array and then
        // no node.
        std::vector<uint32_t> gids(static_cast<size_t>(c.w * c.h), 1);
        TMXTiledMap* map = mapFrom(tmxMap(c.orientation, c.w, c.h, c.tw, c.th,
                                          tmxTileset("big.png", 1, c.tw, c.th) + tmxLayer("L", c.w, c.h, gids)));
        ASSERT_NE(map, nullptr);
        TMXLayer* l = layer(map, 0);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->positionForTile(c.tile), c.position);
    }
    // The capacity of a 10 x 10 layer's batch starts at 36 quads.
    TMXTiledMap* ten = mapFrom(tmxMap("orthogonal", 10, 10, 8, 8,
                                      tmxTileset("tiles.png", 1, 8, 8) + tmxLayer("L", 10, 10, {1})));
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->getChildrenCount(), 0);  // one GID for 100 tiles: no tile array
}

// The top three bits of a GID are horizontal (0x80000000), vertical (0x40000000) and diagonal
// (0x20000000). The tiles here are GID 1 with horizontal and diagonal, with diagonal alone, and
// with horizontal and vertical.
TEST_F(TMXTest, FlagBitsFlipAndTurnTiles) {
    TMXTiledMap* map = mapFrom(tmxMap("orthogonal", 3, 1, 8, 8,
                                      tmxTileset("tiles.png", 1, 8, 8) +
                                          tmxLayer("L", 3, 1, {0xA0000001u, 0x20000001u, 0xC0000001u})));
    ASSERT_NE(map, nullptr);
    TMXLayer* l = layer(map, 0);
    ASSERT_NE(l, nullptr);
    // A bare pointer into the atlas, so the count is asserted before a quad is read. Quads follow
    // the order of the tiles, which makes q[0] and q[2] the first and the third tile.
    const ColoredTexturedQuad* q = l->getTextureAtlas()->getQuads();
    ASSERT_EQ(l->getTextureAtlas()->getTotalQuads(), 3);
    // Horizontal + diagonal: a quarter turn clockwise keeps the tile in its own cell.
    EXPECT_NEAR(q[0].bottomLeft.position.x, 0, 0.01);
    // Tile 0 covers x from 0 to 8. A clockwise quarter turn takes its lower left corner to the
    // upper left and its upper right to the lower right, so both keep their x.
    EXPECT_NEAR(q[0].topRight.position.x, 8, 0.01);
    // Both flips without the diagonal: the texture is mirrored both ways.
    EXPECT_GT(q[2].bottomLeft.uv.u, q[2].bottomRight.uv.u);
    // In a plain quad u grows to the right and v is larger at the bottom. With both flips the two
    // comparisons are the other way round.
    EXPECT_LT(q[2].bottomLeft.uv.v, q[2].topLeft.uv.v);
}

// "automatic" derives the z from the tile's place, while a number is used as it is for each tile.
TEST_F(TMXTest, VertexZFollowsTheLayersProperty) {
    // Builds a full 10 x 10 map around one property value and asks its layer for the z of one
    // tile. The 9999 stands for a map or layer that could not be made, and no expected value
    // equals it.
    auto zFor = [&](const char* orientation, const char* value, Vec2 tile) {
        std::vector<uint32_t> gids(100, 1);
        const std::string props = std::string("<properties><property name=\"ql_vertexz\" value=\"") + value +
                                  "\"/></properties>";
        std::string layerText = tmxLayer("L", 10, 10, gids);
        // The first '>' ends the opening layer tag, so the properties become children of the layer
        // and come before its data.
        layerText.insert(layerText.find('>') + 1, props);
        TMXTiledMap* map = mapFrom(tmxMap(orientation, 10, 10, 8, 8, tmxTileset("tiles.png", 1, 8, 8) + layerText));
        return map && layer(map, 0) ? layer(map, 0)->getVertexZForPos(tile) : 9999;
    };
    // Isometric depth uses both coordinates: -(10 + 10 - (3 + 4)) = -13.
    EXPECT_EQ(zFor("isometric", "automatic", Vec2(3, 4)), -13);
    // Orthogonal depth uses the row alone: -(10 - 4) = -6, whatever the column.
    EXPECT_EQ(zFor("orthogonal", "automatic", Vec2(5, 4)), -6);
    EXPECT_EQ(zFor("orthogonal", "7", Vec2(1, 1)), 7);
    reports.clear();
    // Hexagonal maps have no automatic depth: the z stays 0 and a report is made.
    EXPECT_EQ(zFor("hexagonal", "automatic", Vec2(1, 1)), 0);
    EXPECT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "TMX Hexa zOrder not supported");
}

// Properties go to the element that is open as their parent. "early" comes before the group and
// reaches the map, "kind" reaches the group and "x" the object. After the group has closed no
// parent takes them, so each "p" is only logged.
TEST_F(TMXTest, ObjectsPropertiesAndPointsAreReadInEnginePoints) {
    const std::string body = tmxTileset("tiles.png", 1, 8, 8, "") +
                             "<property name=\"early\" value=\"x\"/>"
                             "<objectgroup name=\"things\">"
                             "<property name=\"kind\" value=\"loot\"/>"
                             "<object name=\"chest\" x=\"32\" y=\"64\" width=\"32\" height=\"16\">"
                             "<property name=\"x\" value=\"override\"/>"
                             "</object>"
                             "<object name=\"path\" x=\"12.9\" y=\"0\">"
                             "<polygon points=\"0,0  32,0 32,32\"/><polyline points=\"5\"/>"
                             "</object>"
                             "</objectgroup>"
                             "<properties><property name=\"p\" value=\"first\"/><property name=\"p\" value=\"second\"/></properties>";
    std::string text = tmxMap("orthogonal", 10, 10, 8, 32, body);
    auto* log = new LogLines();
    TMXMapInfo* info = TMXMapInfo::createWithXML(text, dir);
    const std::string logged = log->text();
    delete log;
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getObjectGroups().size(), 1);
    TMXObjectGroup* group = info->getObjectGroups().at(0);
    EXPECT_EQ(group->getGroupName(), "things");
    EXPECT_EQ(group->getProperty("kind").asString(), "loot");
    ASSERT_EQ(group->getObjects().size(), 2u);
    const ValueMap& chest = group->getObjects()[0].asValueMap();
    EXPECT_EQ(chest.at("x").asString(), "override");  // a property replaces a computed key
    EXPECT_FLOAT_EQ(chest.at("y").asFloat(), 240);    // 10 x 32 - 64 - 16, y upwards
    EXPECT_FLOAT_EQ(chest.at("width").asFloat(), 32);
    // The key is there although the object has no gid attribute, since at() would throw on a
    // missing key, but its value is null.
    EXPECT_TRUE(chest.at("gid").isNull());
    const ValueMap& path = group->getObjects()[1].asValueMap();
    // The fraction is cut off, not rounded: 12.9 becomes 12.
    EXPECT_FLOAT_EQ(path.at("x").asFloat(), 12);
    // The text is split at each single space, so "0,0  32,0 32,32" gives "0,0", an empty piece,
    // "32,0" and "32,32".
    const ValueVector& points = path.at("points").asValueVector();
    ASSERT_EQ(points.size(), 4u);  // two spaces give an empty point
    EXPECT_TRUE(points[1].asValueMap().empty());
    // The last point is at index 3, not 2, because of the empty one at index 1.
    EXPECT_EQ(points[3].asValueMap().at("y").asInt(), 32);
    const ValueVector& line = path.at("polylinePoints").asValueVector();
    ASSERT_EQ(line.size(), 1u);
    // "5" has no comma, so the point gets an x and no y key at all, rather than a y of 0.
    EXPECT_EQ(line[0].asValueMap().count("y"), 0u);
    EXPECT_EQ(info->getProperties().at("early").asString(), "x");
    EXPECT_NE(logged.find("TMX tile map: Parent element is unsupported. Cannot add property named 'p'"),
              std::string::npos);
}

TEST_F(TMXTest, ExternalTilesetsAreReadOneLevelDeepAndOnlyInsideTheResources) {
    // The file names itself as a nested tileset. A reader that followed the name would never
    // finish.
    write("maps/ext.tsx", "<tileset name=\"outside\" tilewidth=\"8\" tileheight=\"8\" spacing=\"2\">"
                          "<tileset source=\"ext.tsx\"/>"
                          "<image source=\"tiles.png\"/>"
                          "<tile id=\"1\"><properties><property name=\"solid\" value=\"yes\"/></properties></tile>"
                          "</tileset>");
    image("maps/tiles.png", 16, 8, "-fill red -draw 'rectangle 0,0 15,7'");
    // From maps/, one ".." reaches the resource root and the second goes above it, so escape.tsx
    // is refused by its path, whether or not such a file exists.
    write("maps/m.tmx", tmxMap("orthogonal", 2, 1, 8, 8,
                               "<tileset firstgid=\"100\" source=\"ext.tsx\"/>"
                               "<tileset firstgid=\"200\" source=\"../../escape.tsx\"/>" +
                                   tmxLayer("L", 2, 1, {100, 101})));
    auto* log = new LogLines();
    // Reads from a file, so relative names start at the map's own folder, maps/, instead of at a
    // folder passed in.
    TMXMapInfo* info = TMXMapInfo::create(path("maps/m.tmx"));
    const std::string logged = log->text();
    delete log;
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets().size(), 1);  // the self-reference is not followed, the escape not read
    TMXTilesetInfo* ts = info->getTilesets().at(0);
    // The first GID comes from the element in the map; the name, spacing and image come from the
    // tileset file.
    EXPECT_EQ(ts->_firstGid, 100u);
    EXPECT_EQ(ts->_name, "outside");
    EXPECT_EQ(ts->_spacing, 2);
    EXPECT_EQ(ts->_sourceImage, path("maps/tiles.png"));
    // Tile ids in a tileset count from 0 while this table is keyed by GID: 100 + 1 = 101.
    EXPECT_EQ(info->getTileProperties().at(101).asValueMap().at("solid").asString(), "yes");
    EXPECT_NE(logged.find("tileset \"../../escape.tsx\" is outside the resource folders"), std::string::npos);
    // The refused second tileset does not stop the map from being built, as the layer uses GIDs of
    // the first alone.
    EXPECT_NE(TMXTiledMap::create(path("maps/m.tmx")), nullptr);
    EXPECT_EQ(TMXTiledMap::create(path("maps/none.tmx")), nullptr);
}

// The layout of map editor projects: maps in one folder, the tilesets and images they share in
// a sibling. A tileset file's image is relative to that file; nothing resolves above the resource
// root, and the names kept hold no "..".
TEST_F(TMXTest, TilesetsAndImagesFromAParentFolderStayInsideTheResources) {
    image("shared/red.png", 16, 8, "-fill red -draw 'rectangle 0,0 15,7'");
    image("shared/tiles/blue.png", 16, 8, "-fill blue -draw 'rectangle 0,0 15,7'");
    write("shared/tiles/blue.tsx", "<tileset name=\"blue\" tilewidth=\"8\" tileheight=\"8\"><image source=\"blue.png\"/>"
                                   "</tileset>");
    // From maps/level/, "../../" is the resource root and a third ".." leaves it. The layer's GID
    // 3 is the first of blue.tsx, between the red tileset at 1 and the refused image at 5.
    write("maps/level/m.tmx", tmxMap("orthogonal", 2, 1, 8, 8,
                                     tmxTileset("../../shared/red.png", 1, 8, 8) +
                                         "<tileset firstgid=\"3\" source=\"../../shared/tiles/blue.tsx\"/>" +
                                         tmxTileset("./../../../outside.png", 5, 8, 8) + tmxLayer("L", 2, 1, {3, 3})));
    auto* log = new LogLines();
    TMXMapInfo* info = TMXMapInfo::create(path("maps/level/m.tmx"));
    const std::string logged = log->text();
    delete log;
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets().size(), 3) << logged;
    EXPECT_EQ(info->getTilesets().at(0)->_sourceImage, path("shared/red.png"));
    EXPECT_EQ(info->getTilesets().at(1)->_sourceImage, path("shared/tiles/blue.png"));
    // The tileset itself is kept and only its image name is emptied, so the count above stays at
    // three.
    EXPECT_EQ(info->getTilesets().at(2)->_sourceImage, "");
    EXPECT_NE(logged.find("image \"./../../../outside.png\" is outside the resource folders"), std::string::npos);

    TMXTiledMap* map = TMXTiledMap::create(path("maps/level/m.tmx"));
    ASSERT_NE(map, nullptr);
    // Tiles of 8 points become 32 pixels wide, and with the anchor at zero the map starts in the
    // lower left corner, so (16, 16) is the centre of the first tile.
    map->setScale(4);
    map->setAnchorPoint(Vec2::ZERO);
    Scene* scene = Scene::create();
    scene->addChild(map);
    show(scene);
    EXPECT_TRUE(pixelIs(16, 16, kBlue));  // drawn from the shared tileset file's own image
}

// An infinite map keeps its layers in chunks, which the reader does not take: the map is refused
// in one log line, without the inflate check's report.
TEST_F(TMXTest, AnInfiniteMapIsRefusedClearly) {
    const std::string chunked =
        "<layer name=\"c\" width=\"2\" height=\"1\"><data encoding=\"base64\" compression=\"zlib\">"
        "<chunk x=\"0\" y=\"0\" width=\"16\" height=\"16\">" + tmxBase64(deflated(tmxBytes({1}), 15)) +
        "</chunk><chunk x=\"16\" y=\"0\" width=\"16\" height=\"16\">" + tmxBase64(deflated(tmxBytes({2}), 15)) +
        "</chunk></data></layer>";
    std::string infinite = tmxMap("orthogonal", 2, 1, 8, 8, tmxTileset("tiles.png", 1, 8, 8) + chunked);
    // Copied before the attribute goes in: the chunks alone have to be enough for the refusal,
    // since a map may lack the flag.
    const std::string withoutFlag = infinite;
    infinite.replace(infinite.find("<map "), 5, "<map infinite=\"1\" ");
    for (const std::string& text : {infinite, withoutFlag}) {
        reports.clear();
        auto* log = new LogLines();
        // The tileset and the map's size are sound in both texts, which leaves the chunks and the
        // flag as the reason for null.
        EXPECT_EQ(TMXTiledMap::createWithXML(text, dir), nullptr);
        const std::string logged = log->text();
        delete log;
        // The streamed part runs only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(reports.empty()) << reports.front();
        EXPECT_EQ(logged, "quillon: TMX: infinite maps (layer data in chunks) are not supported\n");
    }
}

// The tileset is filled in by hand, without a reader, so sizes that would make the column count or
// its divisor zero can be set directly.
TEST_F(TMXTest, TileRectanglesNeverDivideByZero) {
    TMXTilesetInfo ts;
    ts._tileSize = Size(32, 32);
    ts._spacing = 2;
    ts._margin = 1;
    ts._imageSize = Size(137, 64);
    ts._firstGid = 1;
    // GID 6 is index 5. The usable width 137 - 2 + 2 = 137, divided by a step of 34, gives 4
    // columns, so the tile is at column 1, row 1, and both coordinates are 1 x 34 + 1 = 35.
    EXPECT_TRUE(ts.getRectForGID(6).equals(Rect(35, 35, 32, 32)));
    // All three flag bits are set and must be masked off before the index is worked out.
    EXPECT_TRUE(ts.getRectForGID(6 | 0xE0000000u).equals(Rect(35, 35, 32, 32)));
    ts._imageSize = Size::ZERO;
    ts._spacing = ts._margin = 0;
    // Index 3 without a known image size stays in row 0, at x = 3 x 32 = 96.
    EXPECT_TRUE(ts.getRectForGID(4).equals(Rect(96, 0, 32, 32)));  // no columns yet: row 0
    // Size and spacing are now both zero, so the step between tiles, the divisor of the column
    // count, is zero as well.
    ts._tileSize = Size(0, 0);
    ts._imageSize = Size(100, 100);
    EXPECT_TRUE(ts.getRectForGID(3).equals(Rect(0, 0, 0, 0)));
}

TEST_F(TMXTest, AnOrthogonalMapDrawsItsTiles) {
    TMXTiledMap* map = mapFrom(tmxMap("orthogonal", 4, 2, 8, 8,
                                      tmxTileset("tiles.png", 1, 8, 8) +
                                          tmxLayer("L", 4, 2, {1, 2, 0, 1, 2, 1, 2, 0x80000002u})));
    ASSERT_NE(map, nullptr);
    // Each tile is drawn 32 pixels wide. Tile centres are therefore at x = 16, 48, 80 and 112, row
    // 0 at y = 48 and row 1 at y = 16, and x = 150 lies past the right edge at 128.
    map->setScale(4);
    map->setAnchorPoint(Vec2::ZERO);
    Scene* scene = Scene::create();
    scene->addChild(map);
    show(scene);
    // Row 0 is the top row: red, blue, empty, red; row 1: blue, red, blue, blue (flipped).
    EXPECT_TRUE(pixelIs(16, 48, kRed));
    EXPECT_TRUE(pixelIs(48, 48, kBlue));
    EXPECT_TRUE(pixelIs(80, 48, kBlack));
    EXPECT_TRUE(pixelIs(112, 48, kRed));
    EXPECT_TRUE(pixelIs(16, 16, kBlue));
    EXPECT_TRUE(pixelIs(48, 16, kRed));
    EXPECT_TRUE(pixelIs(112, 16, kBlue));
    EXPECT_TRUE(pixelIs(150, 50, kBlack));
}

// Checks which rows are drawn for two scroll positions. The alternating colours make a layer that
// is one row off fail at each sampled pixel.
TEST_F(TMXTest, AScrolledMapDrawsTheRowsInView) {
    std::vector<uint32_t> gids;
    for (int r = 0; r < 40; ++r) {
        for (int x = 0; x < 30; ++x) gids.push_back(r % 2 == 0 ? 1u : 2u);  // even rows red, odd blue
    }
    TMXTiledMap* map = mapFrom(tmxMap("orthogonal", 30, 40, 8, 8,
                                      tmxTileset("tiles.png", 1, 8, 8) + tmxLayer("L", 30, 40, gids)));
    ASSERT_NE(map, nullptr);
    map->setAnchorPoint(Vec2::ZERO);
    // The map is 40 x 8 = 320 points high, so moving it down by 200 hides the bottom 25 rows and
    // leaves rows above and below the view.
    map->setPosition(0, -200);
    Scene* scene = Scene::create();
    scene->addChild(map);
    show(scene);
    // Screen row y shows map row 40 - 1 - (y + 200) / 8.
    for (int y : {4, 12, 52, 92, 99}) {
        // Integer division finds the row from the bottom: y = 12 gives 212 / 8 = 26, so row 39 -
        // 26 = 13, which is odd and blue.
        const int row = 39 - (y + 200) / 8;
        EXPECT_TRUE(pixelIs(100, y, row % 2 == 0 ? kRed : kBlue)) << "screen row " << y;
    }
    // Now y = 4 is map height 304, row 1, and y = 25 is 325, above the 320 the map has. The rows
    // drawn have to be chosen anew after the move.
    map->setPosition(0, -300);  // the top rows come into view, the lower ones leave
    step(1);
    EXPECT_TRUE(pixelIs(100, 4, kBlue));  // row 1
    EXPECT_TRUE(pixelIs(100, 15, kRed));  // row 0
    EXPECT_TRUE(pixelIs(100, 25, kBlack));  // above the map's top edge
}

TEST_F(TMXTest, ALayerBeyondOneAtlasGoesOnInAnother) {
    std::vector<uint32_t> gids(200 * 100, 1);
    // Indices 19800 to 19999 are the last tiles of the layer, so their quads fall into the second
    // atlas. The different colour shows that they are drawn there.
    for (int x = 0; x < 200; ++x) gids[static_cast<size_t>(99 * 200 + x)] = 2;  // the bottom row blue
    TMXTiledMap* map = mapFrom(tmxMap("orthogonal", 200, 100, 8, 8,
                                      tmxTileset("tiles.png", 1, 8, 8) + tmxLayer("L", 200, 100, gids, TMXData::Zlib)));
    ASSERT_NE(map, nullptr);
    TMXLayer* l = layer(map, 0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getTotalQuads(), 20000);
    // The layer's own total covers both atlases, while this atlas is full at its limit and holds
    // just the first part.
    EXPECT_EQ(l->getTextureAtlas()->getTotalQuads(), TextureAtlas::MAX_QUADS);
    map->setScale(1.0f / 8);  // one pixel a tile
    map->setAnchorPoint(Vec2::ZERO);
    Scene* scene = Scene::create();
    scene->addChild(map);
    show(scene);
    // At one pixel a tile, (0, 99) is the first tile of row 0 and (199, 0) is the very last tile
    // of the layer.
    EXPECT_TRUE(pixelIs(0, 99, kRed, 40));
    EXPECT_TRUE(pixelIs(199, 0, kBlue, 40));  // the last tiles, from the second atlas
}

// The tileset of a layer is found in one pass over its tiles: 20,000 tilesets none of which own
// the tiles of a 2048 x 2048 layer but the first were each a pass of four million tiles.
TEST_F(TMXTest, ALayerFindsItsTilesetAmongThousandsInOnePass) {
    std::string tilesets = tmxTileset("tiles.png", 1, 8, 8);
    // First GIDs run from 1001 to 20999 in steps of one, so i = 500 gives the tileset that starts
    // at 1500.
    for (int i = 1; i < 20000; ++i) tilesets += tmxTileset("tiles.png", 1000 + i, 8, 8);
    std::vector<uint32_t> gids(2048 * 2048, 0);
    // The one tile is the last of 4,194,304, so a search from the front meets it at the very end.
    // GID 2 is below 1001 and belongs to the first tileset.
    gids.back() = 2;
    const std::string big = tmxLayer("big", 2048, 2048, gids, TMXData::Zlib);
    // Flag bits aside, GID 1500 belongs to the tileset that starts at 1500, not to a later one.
    const std::string flipped = tmxLayer("flipped", 2, 1, {0, 1500u | 0x80000000u});
    TMXTiledMap* map = mapFrom(tmxMap("orthogonal", 2048, 2048, 8, 8, tilesets + big + flipped));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(layer(map, 0), nullptr);
    EXPECT_EQ(layer(map, 0)->getTileSet()->_firstGid, 1u);
    EXPECT_EQ(layer(map, 0)->getTotalQuads(), 1);
    ASSERT_NE(layer(map, 1), nullptr);
    EXPECT_EQ(layer(map, 1)->getTileSet()->_firstGid, 1500u);
}

// Every layer's tiles are held at once: the map's layers together are bounded as one layer is, and
// a map past that is refused whole with one line, before the layer's tiles are made.
TEST_F(TMXTest, TheLayersOfAMapHoldBoundedTilesTogether) {
    // Maps of count equal layers. An empty data element still gives a layer its full array, so
    // large layers cost hardly any text.
    auto layers = [](int count, int w, int h) {
        std::string body = tmxTileset("tiles.png", 1, 8, 8);
        for (int i = 0; i < count; ++i) {
            body += "<layer name=\"L" + std::to_string(i) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
                    std::to_string(h) + "\"><data/></layer>";
        }
        return tmxMap("orthogonal", w, h, 8, 8, body);
    };
    struct Case {
        int count, w, h;
        const char* refusedAt;  // null: the map is read
    };
    // Two layers of 8,388,608 tiles make exactly 16,777,216, and a third is over. One 4096 x 4096
    // layer fills the bound alone, so L1 is refused. With 65,536 tiles each, L0 to L255 fill it
    // and L256 is the first one past it.
    const Case cases[] = {
        {2, 4096, 2048, nullptr},  // exactly the bound
        {3, 4096, 2048, "L2"},
        {32, 4096, 4096, "L1"},
        {5000, 256, 256, "L256"},
    };
    static_assert(TMXMapInfo::kMaxMapTiles == int64_t(4096) * 4096, "the cases' sizes assume the bound");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.w) + " x " + std::to_string(c.h));
        auto* log = new LogLines();
        std::string text = layers(c.count, c.w, c.h);
        // After the refusal nothing more is read: a later chunk is not said as well.
        if (c.refusedAt) text.insert(text.rfind("</map>"), "<layer name=\"c\" width=\"1\" height=\"1\"><data><chunk/></data></layer>");
        TMXMapInfo* info = TMXMapInfo::createWithXML(text, dir);
        const std::string logged = log->text();
        delete log;
        if (!c.refusedAt) {
            ASSERT_NE(info, nullptr);
            for (TMXLayerInfo* l : info->getLayers()) EXPECT_NE(l->_tiles, nullptr);
            continue;
        }
        EXPECT_EQ(info, nullptr);
        // The whole log is compared, so the message has to come once, with the name of the first
        // layer that goes over and not the last.
        EXPECT_EQ(logged, std::string("quillon: TMX: with layer '") + c.refusedAt +
                              "' the map's layers hold more than 16777216 tiles together; the map is refused\n");
    }
}

// Each tile that is not empty becomes a quad: a file of kilobytes whose full 4096 x 4096 layer
// took seconds and gigabytes is refused before any layer is built, by what the visible layers
// draw together. Hidden layers and empty tiles cost no quads.
TEST_F(TMXTest, AMapDrawingTooManyTilesIsRefusedBeforeItsLayersAreBuilt) {
    static_assert(TMXTiledMap::kMaxDrawnTiles == 2048 * 1024, "the cases' sizes assume the bound");
    // 2048 x 1025 is 2,099,200 tiles, one row of 2048 above the bound of 2,097,152. A half layer
    // has 1,049,600 and is within it alone, but two of them reach the same 2,099,200.
    const std::vector<uint32_t> full(2048 * 1025, 1), half(1024 * 1025, 2);
    std::vector<uint32_t> sparse(2048 * 2048, 0);
    // One tile in 4096 is set, which gives 1024 quads out of four million cells.
    for (size_t i = 0; i < sparse.size(); i += 4096) sparse[i] = 1;
    const std::string ts = tmxTileset("tiles.png", 1, 8, 8);
    const std::string small = tmxLayer("small", 2, 1, {1, 2});
    struct Case {
        const char* name;
        std::string body;
        int layers;  // -1: refused
    };
    // The first two cases are refused with the same sum. The hidden case leaves "small" as its one
    // child, and the sparse case keeps both layers.
    const Case cases[] = {
        {"one full layer", ts + tmxLayer("full", 2048, 1025, full, TMXData::Zlib), -1},
        {"two half layers", ts + tmxLayer("a", 1024, 1025, half, TMXData::Zlib) + tmxLayer("b", 1024, 1025, half, TMXData::Zlib), -1},
        {"hidden", ts + tmxLayer("full", 2048, 1025, full, TMXData::Zlib, " visible=\"0\"") + small, 1},
        {"sparse", ts + tmxLayer("sparse", 2048, 2048, sparse, TMXData::Zlib) + small, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* log = new LogLines();
        TMXTiledMap* map = mapFrom(tmxMap("orthogonal", 2048, 2048, 8, 8, c.body));
        const std::string logged = log->text();
        delete log;
        if (c.layers < 0) {
            EXPECT_EQ(map, nullptr);
            EXPECT_EQ(logged, "quillon: TMX: the map's visible layers have 2099200 tiles that are not empty, more than "
                              "2097152; the map is refused\n");
            continue;
        }
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getChildrenCount(), c.layers);
    }
}

// Polygon points are moved by their group's offset, tile counts times the tile size: sizes far
// past an int clamp (NaN reads as 0) rather than overflow the conversion.
TEST_F(TMXTest, PolygonPointsOfAHugeOffsetClamp) {
    // Numbers are kept as text so that values such as "8e35" and "nan" reach the reader as
    // written.
    struct Case {
        const char* tileWidth;
        const char* tileHeight;
        const char* groupX;
        const char* groupY;
        const char* points;
        int x, y;
    };
    // The offset is clamped before the point is added, and the sum is clamped again: -8e35 becomes
    // INT32_MIN, and adding 3 gives INT32_MIN + 3, while INT32_MAX + 32 stays INT32_MAX. A NaN
    // width gives offset 0, so x stays 5. The last case is ordinary: 1 x 8 + 2 = 10 and -1 x 8 + 3
    // = -5.
    const Case cases[] = {
        {"8", "8e35", "0", "1", "3,32", 3, INT32_MAX},
        {"8e35", "8", "-1", "0", "3,32", INT32_MIN + 3, 32},
        {"8", "8e35", "0", "1e10", "0,0", 0, INT32_MAX},  // the offset is infinite
        {"nan", "8", "1", "0", "5,6", 5, 6},
        {"8", "8", "0", "0", "99999999999,-99999999999", INT32_MAX, INT32_MIN},
        {"8", "8", "1", "-1", "2,3", 10, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tileWidth) + " " + c.tileHeight + " " + c.groupX + " " + c.groupY + " " + c.points);
        // Written out here because tmxMap takes its tile sizes as int and could not carry these
        // values.
        const std::string text = std::string("<map version=\"1.0\" orientation=\"isometric\" width=\"4\" height=\"4\" "
                                             "tilewidth=\"") + c.tileWidth + "\" tileheight=\"" + c.tileHeight +
                                 "\"><objectgroup name=\"g\" x=\"" + c.groupX + "\" y=\"" + c.groupY +
                                 "\"><object x=\"0\" y=\"0\"><polygon points=\"" + c.points +
                                 "\"/></object></objectgroup></map>";
        TMXMapInfo* info = TMXMapInfo::createWithXML(text, dir);
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->getObjectGroups().size(), 1);
        const ValueVector& points =
            info->getObjectGroups().at(0)->getObjects()[0].asValueMap().at("points").asValueVector();
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].asValueMap().at("x").asInt(), c.x);
        EXPECT_EQ(points[0].asValueMap().at("y").asInt(), c.y);
    }
}

}  // namespace
}  // namespace quillon::testing
