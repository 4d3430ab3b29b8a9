/*
 * Shows the kinds of text the engine draws, together with a tile map and a particle effect, in one
 * scene. Most of the assets are generated first: the helpers write pictures and descriptions into
 * the output folder, and the scene then loads them as ordinary files, so each write has to come
 * before its load. Generated assets pass through demoAsset, which marks the run as failed when one
 * is null.
 */
#include "DemoText.h"
#include "DemoAssets.h"

#include <cstdio>
#include <vector>

#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/Image.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLLabel.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLParticleSystemQuad.h"
#include "quillon/2d/QLTMXTiledMap.h"
#include "quillon/2d/QLTextFieldTTF.h"
#include "quillon/base/QLIMEDispatcher.h"
#include "tests/quillon/2d/BitmapFontTestSupport.h"
#include "tests/quillon/2d/TMXTestSupport.h"

using namespace quillon;

namespace {

// These are system fonts, not files the demo writes, so the TrueType labels made from them skip
// demoAsset: a null label is left out without failing the run.
const char* const kDemoLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDemoCJKFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

bool writeDemoFile(const std::string& path, const std::string& text) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
    return true;
}

// Digits 0-9 in 12 x 16 cells of a 120 x 16 image, drawn as seven-segment figures.
void writeCharMap(const std::string& path) {
    phone::GraphicsContext g(phone::Size(120, 16), 1.0, false);
    // Indexed by digit; each letter names a bar in the switch below. The bars share one colour, so
    // the order of the letters does not matter.
    static const char* segments[] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg",
                                     "abcdfg"};
    g.setFillColor(phone::Color(0.4, 1.0, 0.6));
    for (int d = 0; d < 10; ++d) {
        // Each figure is 8 wide with a margin of 2 on both sides of its cell: digit 3 covers 38 to
        // 46 in the cell from 36 to 48.
        const double x = d * 12 + 2;
        for (const char* s = segments[d]; *s; ++s) {
            switch (*s) {
                case 'a': g.fillRect(phone::Rect(x, 1, 8, 2)); break;
                case 'b': g.fillRect(phone::Rect(x + 6, 1, 2, 7)); break;
                case 'c': g.fillRect(phone::Rect(x + 6, 8, 2, 7)); break;
                case 'd': g.fillRect(phone::Rect(x, 13, 8, 2)); break;
                case 'e': g.fillRect(phone::Rect(x, 8, 2, 7)); break;
                case 'f': g.fillRect(phone::Rect(x, 1, 2, 7)); break;
                case 'g': g.fillRect(phone::Rect(x, 7, 8, 2)); break;
            }
        }
    }
    g.makeImage()->writeToFile(path);
}

// Two 16 x 16 tiles (grass, water) and the map that uses them, ten by four.
std::string writeTileMap(const std::string& folder) {
    phone::GraphicsContext g(phone::Size(32, 16), 1.0, false);
    g.setFillColor(phone::Color(0.25, 0.6, 0.25));
    g.fillRect(phone::Rect(0, 0, 16, 16));
    g.setFillColor(phone::Color(0.35, 0.75, 0.3));
    g.fillRect(phone::Rect(3, 3, 4, 4));
    g.setFillColor(phone::Color(0.15, 0.35, 0.8));
    g.fillRect(phone::Rect(16, 0, 16, 16));
    g.setFillColor(phone::Color(0.5, 0.7, 1.0));
    g.fillRect(phone::Rect(19, 6, 10, 2));
    g.makeImage()->writeToFile(folder + "/demo-tiles.png");
    std::vector<uint32_t> gids;
    for (int y = 0; y < 4; ++y) {
        // Tile 1 is grass and 2 is water, counted from the tileset's first id of 1. Row 0 has
        // water at x = 0 and 5, row 1 at x = 4 and 9, and row 3 is all water.
        for (int x = 0; x < 10; ++x) gids.push_back(((x + y) % 5 == 0 || y == 3) ? 2u : 1u);
    }
    return testing::tmxMap("orthogonal", 10, 4, 16, 16,
                           testing::tmxTileset("demo-tiles.png", 1, 16, 16) +
                               testing::tmxLayer("ground", 10, 4, gids, testing::TMXData::Zlib));
}

// Writes the spark picture and the particle description beside it, and returns the description's
// path. The description names the picture without a folder, so the two have to stay together.
std::string writeSparks(const std::string& folder) {
    phone::GraphicsContext g(phone::Size(16, 16), 1.0, false);
    g.setFillColor(phone::Color(1, 1, 1, 1));
    g.fillEllipse(phone::Rect(2, 2, 12, 12));
    g.makeImage()->writeToFile(folder + "/demo-spark.png");
    auto real = [](const char* k, double v) { return "<key>" + std::string(k) + "</key><real>" + std::to_string(v) + "</real>"; };
    // Sparks shrink from 10 to 2 and turn from orange to a transparent red. One sent straight up
    // at 70 against a gravity of -60 has 70 - 60 x 1.2 = -2 left at the mean lifespan, so it fades
    // out near the top of its arc.
    const std::string body =
        "<key>maxParticles</key><integer>120</integer>" + real("particleLifespan", 1.2) +
        real("particleLifespanVariance", 0.4) + real("duration", -1) + "<key>emitterType</key><integer>0</integer>" +
        real("angle", 90) + real("angleVariance", 25) + real("speed", 70) + real("speedVariance", 20) +
        real("gravityy", -60) + real("startParticleSize", 10) + real("finishParticleSize", 2) +
        real("startColorRed", 1) + real("startColorGreen", 0.7) + real("startColorBlue", 0.2) +
        real("startColorAlpha", 1) + real("finishColorRed", 1) + real("finishColorGreen", 0.2) +
        real("finishColorBlue", 0.1) + real("finishColorAlpha", 0) + real("sourcePositionVariancex", 6) +
        "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>"
        "<key>textureFileName</key><string>demo-spark.png</string>";
    const std::string path = folder + "/demo-fire.plist";
    writeDemoFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
                            "</dict></plist>\n");
    return path;
}

}  // namespace

Scene* makeTextDemoScene(const Size& size, const std::string& folder) {
    auto* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 24, 40, 255)));
    const float h = size.height;

    // The argument is evaluated before the call, so the tile picture is already in the folder when
    // the map that names it is parsed.
    TMXTiledMap* map = demoAsset(TMXTiledMap::createWithXML(writeTileMap(folder), folder), "the tile map");
    if (map) {
        // The map is 10 x 16 = 160 wide, which leaves the same margin of 8 at the right as at the
        // bottom.
        map->setPosition(size.width - 168, 8);
        scene->addChild(map);
    }

    if (Label* ttf = Label::createWithTTF("TrueType 你好", kDemoCJKFont, 20)) {
        ttf->enableOutline(Color4B(200, 60, 40, 255), 2);
        // Anchored at the top left, as are the other labels in this column, so each offset from h
        // is the distance of a label's top edge from the top of the window: 8, 40, 66, 92 and 118.
        ttf->setAnchorPoint(Vec2(0, 1));
        ttf->setPosition(10, h - 8);
        scene->addChild(ttf);
    }
    if (Label* glow = Label::createWithTTF("Glow", kDemoLatinFont, 22)) {
        glow->enableGlow(Color4B(80, 255, 120, 255));
        glow->setAnchorPoint(Vec2(1, 1));
        glow->setPosition(size.width - 10, h - 8);
        scene->addChild(glow);
    }
    if (Label* system = Label::createWithSystemFont("System font, shadowed", "Helvetica", 16)) {
        system->enableShadow(Color4B(0, 0, 0, 255), Size(2, -2));
        system->setAnchorPoint(Vec2(0, 1));
        system->setPosition(10, h - 40);
        scene->addChild(system);
    }
    // The font is written with just the characters of this sample, so the label's text below has
    // to keep to them; a new character must be added here too.
    testing::writeBitmapFont(folder, "demo-bitmap", "Bitmap font 0123456789", 18, false, kDemoLatinFont);
    if (Label* bitmap = demoAsset(Label::createWithBMFont(folder + "/demo-bitmap.fnt", "Bitmap font 2017"), "the bitmap font")) {
        bitmap->setColor(Color3B(255, 220, 120));
        bitmap->setAnchorPoint(Vec2(0, 1));
        bitmap->setPosition(10, h - 66);
        scene->addChild(bitmap);
    }
    writeCharMap(folder + "/demo-digits.png");
    // The '0' is the character of the first cell and the others follow in code order: '7' is seven
    // cells along, at x = 84. The picture holds ten cells, so the string has to stay within 0-9.
    if (Label* digits = demoAsset(Label::createWithCharMap(folder + "/demo-digits.png", 12, 16, '0'), "the character map")) {
        digits->setString("0123456789");
        digits->setAnchorPoint(Vec2(0, 1));
        digits->setPosition(10, h - 92);
        // Pulses once a second. The scaling is about the top left anchor, so the 120 x 16 row
        // grows right and down, to 144 x 19.2.
        digits->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1.0f), nullptr)));
        scene->addChild(digits);
    }
    if (TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("Type here", "Helvetica", 16)) {
        field->setAnchorPoint(Vec2(0, 1));
        field->setPosition(10, h - 118);
        // Attached before anything is dispatched, because the dispatcher passes text to the
        // attached field and not to one named in the call.
        scene->addChild(field);
        // What a keyboard would type: the input method hands it to the attached field.
        field->attachWithIME();
        const std::string typed = "Typed: 中文 ok";
        // The length is in bytes, not characters: the two Chinese characters take three bytes each
        // in UTF-8, so these 12 characters are sent as 16.
        IMEDispatcher::getInstance()->dispatchInsertText(typed.c_str(), typed.size());
        IMEDispatcher::getInstance()->dispatchInsertText("\n", 1);
    }
    if (ParticleSystemQuad* fire = demoAsset(ParticleSystemQuad::create(writeSparks(folder)), "the particle effect")) {
        fire->setPosition(60, 24);
        scene->addChild(fire);
    }
    return scene;
}
