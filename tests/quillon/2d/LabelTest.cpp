/*
 * Checks text from font file to pixels: FreeType fonts and their shared data, the atlas cache,
 * line layout, letter sprites, shader programs and distance maps. Labels take their atlas from
 * FontAtlasCache by configuration, so equal configurations share one and each user has to give it
 * back. Layout is done on demand, and the tests call getContentSize() or draw a frame when they
 * need it finished. Rendering is judged by counting inked pixels in regions of the frame, with
 * loose bounds that leave room for rasteriser differences.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "TextTestSupport.h"
#include "quillon/2d/QLDistanceField.h"
#include "quillon/2d/QLFontAtlas.h"
#include "quillon/2d/QLFontAtlasCache.h"
#include "quillon/2d/QLLabel.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteBatchNode.h"
#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLTexture2D.h"

namespace quillon::testing {
namespace {

class LabelTest : public TextSceneTest {
protected:
    // The event lives on the stack, which works because dispatching finishes before the function
    // returns. The data pointer is handed on as the event's user data; the atlas events use it to
    // say which atlas is meant.
    void dispatch(const char* name, void* data) {
        EventCustom event(name);
        event.setUserData(data);
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    Scene* sceneWith(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        return scene;
    }
};

// References are counted by hand here: every successful getFontAtlasTTF() is paired with one
// release, and the final count has to match the one taken at the start.
TEST_F(LabelTest, AtlasCacheSharesOneAtlasPerFontAndSettings) {
    // The key is the path, an optional "df" mark and the size with two decimals, so plain and
    // distance field glyphs of one size never share an atlas.
    EXPECT_EQ(FontAtlasCache::generateFontName("fonts/a.ttf", 24, false), "fonts/a.ttf24.00");
    EXPECT_EQ(FontAtlasCache::generateFontName("fonts/a.ttf", 24, true), "fonts/a.ttfdf24.00");
    // Counts are compared with this baseline, since the cache is static and other users may
    // already hold entries.
    const size_t before = FontAtlasCache::count();
    TTFConfig a(kLatinFont, 20), b(kLatinFont, 20), other(kLatinFont, 30);
    FontAtlas* first = FontAtlasCache::getFontAtlasTTF(&a);
    FontAtlas* second = FontAtlasCache::getFontAtlasTTF(&b);
    FontAtlas* third = FontAtlasCache::getFontAtlasTTF(&other);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    // An outline rules out a distance field: both requests share the outlined atlas.
    TTFConfig outlined(kLatinFont, 20, GlyphCollection::Dynamic, nullptr, false, 2);
    TTFConfig outlinedDF(kLatinFont, 20, GlyphCollection::Dynamic, nullptr, true, 2);
    EXPECT_FALSE(outlinedDF.distanceFieldEnabled);
    FontAtlas* o1 = FontAtlasCache::getFontAtlasTTF(&outlined);
    FontAtlas* o2 = FontAtlasCache::getFontAtlasTTF(&outlinedDF);
    EXPECT_EQ(o1, o2);
    // Five requests add three entries: size 20, size 30 and size 20 with an outline.
    EXPECT_EQ(FontAtlasCache::count(), before + 3);

    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(nullptr));
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(first));
    EXPECT_EQ(first->getReferenceCount(), 1u);  // one user left: the entry stays
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(second));
    // first and second are the same pointer, so two releases used up both references. A further
    // one finds no entry and returns false.
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(second));  // gone with its last user
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(third));
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(o1));
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(o2));
    EXPECT_EQ(FontAtlasCache::count(), before);
}

TEST_F(LabelTest, FontFileIsLoadedOncePerProcessAndSharedAcrossSizes) {
    // A copy of its own, so that the file can be taken away below.
    {
        std::ifstream in(kLatinFont, std::ios::binary);
        write("kept.ttf", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    const std::string kept = path("kept.ttf");
    FontFreeType* small = FontFreeType::create(kept, 10, GlyphCollection::Dynamic, nullptr);
    FontFreeType* large = FontFreeType::create(kept, 40, GlyphCollection::Dynamic, nullptr);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    // The count is of living fonts that use the data, not of loaded copies.
    EXPECT_EQ(FontFreeType::cachedFontDataUsers(kept), 2);
    // One face, a size each: each font keeps its own metrics and glyphs whatever the other did last.
    long w = 0, h = 0;
    Rect rect;
    int smallAdvance = 0, largeAdvance = 0;
    // The calls alternate between the sizes on purpose. With one face behind both fonts, a size
    // left set by the large one would show up in the small one's metrics.
    large->getGlyphBitmap(u'M', w, h, rect, largeAdvance);
    small->getGlyphBitmap(u'M', w, h, rect, smallAdvance);
    EXPECT_LT(small->getFontMaxHeight(), 20);
    EXPECT_GT(large->getFontMaxHeight(), 40);
    EXPECT_LT(large->getFontAscender(), large->getFontMaxHeight());
    EXPECT_GT(large->getFontAscender(), 30);
    // The sizes differ by a factor of four; three leaves room for advances rounded to whole
    // pixels.
    EXPECT_GT(largeAdvance, 3 * smallAdvance);
    // Kerning for this pair is negative, so the larger font has the lower value.
    EXPECT_LT(large->getHorizontalKerningForChars(u'A', u'V'), small->getHorizontalKerningForChars(u'A', u'V'));
    small->release();
    EXPECT_EQ(FontFreeType::cachedFontDataUsers(kept), 1);
    large->release();
    EXPECT_EQ(FontFreeType::cachedFontDataUsers(kept), 0);
    // The bytes outlive the last font: the next one reads nothing.
    std::remove(kept.c_str());
    FontFreeType* again = FontFreeType::create(kept, 20, GlyphCollection::Dynamic, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_GT(again->getFontMaxHeight(), 20);
    again->release();
    EXPECT_EQ(FontFreeType::create(path("missing.ttf"), 10, GlyphCollection::Dynamic, nullptr), nullptr);
}

TEST_F(LabelTest, TrueTypeKerningIsStoredAtTheLaterLetterAndNarrowsThePair) {
    FontFreeType* font = FontFreeType::create(kLatinFont, 40, GlyphCollection::Dynamic, nullptr);
    ASSERT_NE(font, nullptr);
    int count = 0;
    // The array has one entry per code unit and belongs to the caller, who frees it with delete[].
    // Entry i is the adjustment between letters i - 1 and i, so entry 0 has no pair and is 0.
    int* kernings = font->getHorizontalKerningForTextUTF16(u"AVA", count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(kernings[0], 0);
    EXPECT_LT(kernings[1], 0);
    EXPECT_EQ(kernings[1], font->getHorizontalKerningForChars(u'A', u'V'));
    delete[] kernings;
    int one = 0;
    // A single letter still gets an array, with one zero, so callers need no special case for it.
    int* single = font->getHorizontalKerningForTextUTF16(u"A", one);
    ASSERT_EQ(one, 1);
    EXPECT_EQ(single[0], 0);
    delete[] single;
    font->release();
    // The kerned pair is laid out narrower than the two letters' advances.
    Label* kerned = Label::createWithTTF("AV", kLatinFont, 40);
    Label* plain = Label::createWithTTF("AX", kLatinFont, 40);
    EXPECT_LT(kerned->getContentSize().width, plain->getContentSize().width);
}

TEST_F(LabelTest, TrueTypeLabelsDrawLatinAndChineseText) {
    Label* latin = Label::createWithTTF("Hello", kLatinFont, 24);
    Label* chinese = Label::createWithTTF("你好世界", kCJKFont, 24);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(chinese, nullptr);
    EXPECT_EQ(latin->getLabelType(), Label::LabelType::TTF);
    latin->setPosition(60, 75);
    chinese->setPosition(60, 25);
    Scene* scene = sceneWith(latin);
    scene->addChild(chinese);
    show(scene);
    EXPECT_GT(latin->getContentSize().width, 50);
    // Chinese glyphs are about as wide as the font size, so four of them at 24 measure close to
    // 96.
    EXPECT_NEAR(chinese->getContentSize().width, 4 * 24, 6);
    // The labels are centred at heights 75 and 25, so the two halves of the frame measure one
    // label each.
    EXPECT_GT(inkIn(0, 55, 200, 100), 80);
    EXPECT_GT(inkIn(0, 0, 200, 50), 150);
    // The Chinese text is centred at 60 and about 96 wide, so it ends near 108, well before column
    // 130.
    EXPECT_EQ(inkIn(130, 0, 200, 100), 0);  // nothing beyond the text's right edge
}

TEST_F(LabelTest, FreeTypeStaysUpWhileAFontLives) {
    Label* label = Label::createWithTTF("ab", kLatinFont, 20);
    ASSERT_NE(label, nullptr);
    // Forces a first layout, so the atlas and its face exist before FreeType is shut down.
    label->getContentSize();
    // The Director's reset shuts FreeType down; a living atlas keeps drawing new glyphs.
    FontFreeType::shutdownFreeType();
    // The new string needs glyphs the atlas has not drawn yet, so the face has to rasterise after
    // the shutdown.
    label->setString("xyz 新");
    label->getContentSize();
    FontLetterDefinition d;
    EXPECT_TRUE(label->getFontAtlas()->getLetterDefinition(u'z', d));
    EXPECT_GT(d.width, 0);
}

TEST_F(LabelTest, InitWithTTFFailsWhenTheFileIsNoFont) {
    write("not-a-font.ttf", "plain text, not a face");
    // A file that exists but holds no face fails in the same way as an absent one: the caller gets
    // nullptr and no half-built label.
    EXPECT_EQ(Label::createWithTTF("x", path("not-a-font.ttf"), 12), nullptr);
    EXPECT_EQ(Label::createWithTTF("x", path("absent.ttf"), 12), nullptr);
}

// A width of 0 means no limit. The name only labels failures in the trace.
struct LayoutCase {
    const char* name;
    const char* text;
    float width;
    bool byCharacter;
    int lines;
};

TEST_F(LabelTest, LinesBreakAtWordsOrCharactersAndCJKAnywhere) {
    const LayoutCase cases[] = {
        {"no width keeps one line", "one two three", 0, false, 1},
        {"newlines break", "a\nb\nc", 0, false, 3},
        {"a lone newline gives two lines", "\n", 0, false, 2},
        {"words wrap whole", "alpha beta gamma", 80, false, 3},
        {"a long word overflows its own line", "extraordinarily", 40, false, 1},
        {"by character it breaks", "extraordinarily", 40, true, 4},
        {"CJK wraps between any two", "一二三四五六", 50, false, 3},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // In UTF-8 the first byte of a multi-byte character has its high bit set, so this test
        // alone picks the CJK font for the Chinese row.
        Label* label = Label::createWithTTF(c.text, c.text[0] & 0x80 ? kCJKFont : kLatinFont, 16);
        ASSERT_NE(label, nullptr);
        // Height 0 leaves the box open downwards, so no line is clipped away.
        label->setDimensions(c.width, 0);
        label->setWrapByCharacter(c.byCharacter);
        EXPECT_EQ(label->getStringNumLines(), c.lines);
        // Widths are checked only where wrapping took place. The single overflowing word is wider
        // than its limit by design, and the half point allows for rounding.
        if (c.width > 0 && c.lines > 1) {
            for (float w : label->getLineWidths()) EXPECT_LE(w, c.width + 0.5f);
        }
    }
}

TEST_F(LabelTest, RightAlignmentAndVerticalClipping) {
    Label* label = Label::createWithTTF("ab\nabcdef", kLatinFont, 20, Size(180, 30), TextHAlignment::RIGHT,
                                        TextVAlignment::TOP);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(10, 10);
    show(sceneWith(label));
    ASSERT_EQ(label->getLineWidths().size(), 2u);
    // With fixed dimensions the content size is the box, not the extent of the text.
    EXPECT_EQ(label->getContentSize().width, 180);
    // Right-aligned: the ink of both lines ends at the box's right edge.
    EXPECT_GT(inkIn(150, 10, 190, 40), 20);
    // The box spans x from 10 to 190 and the text is short, so ink in the left half would mean
    // that alignment was ignored.
    EXPECT_EQ(inkIn(0, 0, 100, 100), 0);
    // The second line is clipped by the 30-point box; nothing is drawn below it.
    EXPECT_EQ(inkIn(0, 0, 200, 9), 0);
}

TEST_F(LabelTest, AtlasOpensNewPagesAndKeepsEveryGlyphInsideItsPage) {
    std::string text;
    // Encodes 260 consecutive ideographs as three-byte UTF-8. For 0x4E00 the bytes are E4, B8 and
    // 80.
    for (char16_t c = 0x4E00; c < 0x4E00 + 260; ++c) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    // At size 40 at most 12 glyphs fit across 512 texels, so a page holds no more than 144 and the
    // 260 must spill onto a second one.
    TTFConfig config(kCJKFont, 40);
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(&config);
    ASSERT_NE(atlas, nullptr);
    std::u16string units;
    ASSERT_TRUE(StringUtils::convertUTF8ToUTF16(text, units));
    // The result tells whether any glyph was added, which lets a caller skip work when the text
    // brings nothing new.
    EXPECT_TRUE(atlas->prepareLetterDefinitions(units));
    EXPECT_FALSE(atlas->prepareLetterDefinitions(units));  // nothing new the second time
    EXPECT_GE(atlas->getPageCount(), 2u);
    bool sawLaterPage = false;
    for (char16_t c : units) {
        FontLetterDefinition d;
        ASSERT_TRUE(atlas->getLetterDefinition(c, d));
        // u, v, width and height are compared in texels of a 512 by 512 page. A glyph crossing the
        // border would be cut off when sampled.
        EXPECT_LE(d.v + d.height, 512.0f);
        EXPECT_LE(d.u + d.width, 512.0f);
        ASSERT_NE(atlas->getTexture(d.textureId), nullptr);
        sawLaterPage |= d.textureId > 0;
    }
    EXPECT_TRUE(sawLaterPage);
    FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(LabelTest, SpaceIsValidWithoutImageAndMissingGlyphIsInvalid) {
    TTFConfig config(kLatinFont, 18);
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(&config);
    ASSERT_NE(atlas, nullptr);
    atlas->prepareLetterDefinitions(u" ");
    FontLetterDefinition space, untouched;
    // An arbitrary mark: a failed lookup must leave the caller's definition as it was.
    untouched.xAdvance = 77;
    EXPECT_TRUE(atlas->getLetterDefinition(u' ', space));
    // A space has nothing to draw but still moves the pen, so it must count as found; otherwise
    // words would run together.
    EXPECT_EQ(space.width, 0);
    EXPECT_GT(space.xAdvance, 0);
    // Q was never prepared, and a lookup does not rasterise on demand.
    EXPECT_FALSE(atlas->getLetterDefinition(u'Q', untouched));
    EXPECT_EQ(untouched.xAdvance, 77);
    FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(LabelTest, PurgeEventLeavesNoLabelHoldingTheFreedAtlas) {
    Label* label = Label::createWithTTF("Purge", kLatinFont, 26);
    ASSERT_NE(label, nullptr);
    label->setPosition(100, 50);
    show(sceneWith(label));
    // The twin is never added to the scene, so it can learn of the purge only through the event.
    Label* twin = Label::createWithTTF("Twin", kLatinFont, 26);
    FontAtlas* atlas = label->getFontAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(twin->getFontAtlas(), atlas);
    // Creates a letter sprite first, so the purge also meets a label whose letters were drawing
    // from the atlas.
    label->getLetter(1);

    const size_t before = FontAtlasCache::count();
    dispatch("__ql_PURGE_FONTATLAS", atlas);
    // Both labels gave the atlas back: it is gone, and neither still points at it.
    EXPECT_EQ(label->getFontAtlas(), nullptr);
    EXPECT_EQ(twin->getFontAtlas(), nullptr);
    // Two labels but one entry: the count falls by one once both references are back.
    EXPECT_EQ(FontAtlasCache::count(), before - 1);

    // Drawing before any reset event builds a fresh atlas from the configuration.
    step(1);
    EXPECT_NE(label->getFontAtlas(), nullptr);
    EXPECT_GT(ink(), 100);
    FontAtlas* rebuilt = label->getFontAtlas();
    // A reset naming the rebuilt atlas must leave the label usable, with an atlas and letters that
    // can be fetched again.
    dispatch("__ql_RESET_FONTATLAS", rebuilt);
    EXPECT_NE(label->getFontAtlas(), nullptr);
    EXPECT_NE(label->getLetter(1), nullptr);
}

TEST_F(LabelTest, TrueTypeAndSystemFontLabelsOfOneFileReadOneMapping) {
    Label* system = Label::createWithSystemFont("\xe4\xbd\xa0\xe5\xa5\xbd", "Helvetica", 20);  // the CJK system font
    Label* ttf = Label::createWithTTF("TrueType \xe4\xbd\xa0\xe5\xa5\xbd", kCJKFont, 20);
    ASSERT_NE(system, nullptr);
    ASSERT_NE(ttf, nullptr);
    system->setPosition(100, 40);
    ttf->setPosition(100, 80);
    Scene* scene = sceneWith(system);
    scene->addChild(ttf);
    show(scene);
    EXPECT_GT(ink(), 0);
    // The text layer's shaper and rasteriser map it; the engine's faces read the shaper's bytes.
    std::ifstream maps("/proc/self/maps");
    int mappings = 0;
    for (std::string line; std::getline(maps, line);) {
        // The size check comes first because the subtraction would wrap around for lines shorter
        // than the path.
        if (line.size() > kCJKFont.size() && line.compare(line.size() - kCJKFont.size(), kCJKFont.size(), kCJKFont) == 0)
            ++mappings;
    }
    EXPECT_GE(mappings, 1);
    // A higher count would mean that labels or faces map the font again for themselves.
    EXPECT_LE(mappings, 2);
}

TEST_F(LabelTest, TrueTypeLabelHasItsProgramFromTheStart) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    // Just made, before any draw, a label answers with its program state, and an effect given
    // straight after replaces it.
    Label* plain = Label::createWithTTF("Plain", kLatinFont, 30);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->getGLProgramState(), nullptr);
    EXPECT_EQ(plain->getGLProgram(), cache->getGLProgram(GLProgram::SHADER_NAME_LABEL_NORMAL));
    Label* outlined = Label::createWithTTF("Edge", kLatinFont, 30);
    ASSERT_NE(outlined, nullptr);
    // The program has to change in the call itself; waiting for the next draw would leave
    // getGLProgram() reporting the plain one.
    outlined->enableOutline(Color4B(255, 0, 0, 255), 3);
    EXPECT_EQ(outlined->getGLProgram(), cache->getGLProgram(GLProgram::SHADER_NAME_LABEL_OUTLINE));

    plain->setPosition(100, 50);
    Scene* scene = sceneWith(plain);
    scene->addChild(outlined);
    show(scene);
    EXPECT_GT(ink(), 0);
    EXPECT_EQ(plain->getGLProgram(), cache->getGLProgram(GLProgram::SHADER_NAME_LABEL_NORMAL));
    EXPECT_EQ(outlined->getGLProgram(), cache->getGLProgram(GLProgram::SHADER_NAME_LABEL_OUTLINE));

    // A program set from outside before the first draw is the one kept.
    Label* custom = Label::createWithTTF("Own", kLatinFont, 30);
    ASSERT_NE(custom, nullptr);
    // A label that picked its program only on first draw would overwrite this choice in the step
    // below.
    custom->setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    scene->addChild(custom);
    step(1);
    EXPECT_EQ(custom->getGLProgram(), cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
}

TEST_F(LabelTest, EffectsChooseTheirProgramsAndDraw) {
    Label* label = Label::createWithTTF("Glow", kLatinFont, 30);
    ASSERT_NE(label, nullptr);
    label->setPosition(100, 50);
    show(sceneWith(label));
    // Baseline for the comparisons below, taken before any effect is on.
    const int plain = ink();

    label->enableOutline(Color4B(255, 0, 0, 255), 0);  // size 0 without an outline: nothing
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::NORMAL);
    label->enableOutline(Color4B(255, 0, 0, 255), 3);
    EXPECT_EQ(label->getLabelEffectType(), LabelEffect::OUTLINE);
    // The outline is part of the font configuration, since outlined glyphs live in an atlas of
    // their own.
    EXPECT_EQ(label->getTTFConfig().outlineSize, 3);
    step(1);
    EXPECT_GT(ink(), plain);  // the red outline widens the strokes

    // The outline has to go first: it rules out a distance field, which the glow needs.
    label->disableEffect(LabelEffect::OUTLINE);
    label->enableGlow(Color4B(0, 255, 0, 255));
    EXPECT_TRUE(label->getTTFConfig().distanceFieldEnabled);
    EXPECT_EQ(label->getGLProgram(), GLProgramCache::getInstance()->getGLProgram(
                                         GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW));
    step(1);
    // Glyphs drawn from a distance field may cover a different number of pixels than the plain
    // ones, so half the baseline is enough.
    EXPECT_GT(ink(), plain / 2);
    // Removing the glow leaves the label on its distance field atlas, so it returns to that
    // atlas's normal program and not to LABEL_NORMAL.
    label->disableEffect(LabelEffect::GLOW);
    EXPECT_EQ(label->getGLProgram(), GLProgramCache::getInstance()->getGLProgram(
                                         GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL));

    label->enableShadow(Color4B(0, 0, 255, 255), Size(4, -4));
    step(1);
    const std::vector<uint8_t> px = frame->pixels();
    int blue = 0;
    // Pixels are four bytes each, red first. Requiring low red keeps the light text itself out of
    // the count, as its blue is high as well.
    for (size_t i = 0; i < px.size(); i += 4) blue += px[i + 2] > 128 && px[i] < 64;
    EXPECT_GT(blue, 20);
}

TEST_F(LabelTest, SystemFontLabelsDrawThroughOneTexture) {
    Label* label = Label::createWithSystemFont("系统 Font", "Helvetica", 20);
    label->setPosition(100, 50);
    show(sceneWith(label));
    EXPECT_EQ(label->getLabelType(), Label::LabelType::STRING_TEXTURE);
    ASSERT_NE(label->getTextSprite(), nullptr);
    EXPECT_GT(ink(), 100);
    // The whole text is one texture, so there are no single glyphs to hand out as sprites.
    EXPECT_EQ(label->getLetter(0), nullptr);
    // Setting the size it already has must not mark the label dirty, or each repeated call would
    // cost a new texture. The draw above cleared the earlier mark.
    label->setSystemFontSize(20);
    EXPECT_FALSE(label->isSystemFontDirty());
    label->setSystemFontSize(24);
    EXPECT_TRUE(label->isSystemFontDirty());
}

TEST_F(LabelTest, LettersAreSpritesWritingIntoTheLabelsAtlas) {
    // Indexes count the newline too: a, space, b, newline, c are 0 to 4.
    Label* label = Label::createWithTTF("a b\nc", kLatinFont, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLetter(3), nullptr);  // the newline
    EXPECT_EQ(label->getLetter(9), nullptr);
    Sprite* a = label->getLetter(0);
    ASSERT_NE(a, nullptr);
    // The sprite is kept per index, so a caller can hold on to it and animate it.
    EXPECT_EQ(label->getLetter(0), a);
    Sprite* space = label->getLetter(1);
    ASSERT_NE(space, nullptr);
    // The space gets a sprite so it can be moved like the others, but has no quad to write into an
    // atlas.
    EXPECT_EQ(space->getTextureAtlas(), nullptr);
    const Vec2 home = a->getPosition();
    // A moved letter keeps its offset only until the next layout, which puts it back to its
    // computed place.
    a->setPosition(home.x + 30, home.y);
    label->setString("a b\nd");
    label->getContentSize();  // lays the text out again
    EXPECT_EQ(a->getPosition(), home);
    label->setString("ab");
    label->getContentSize();
    EXPECT_EQ(label->getChildrenCount(), 2);  // the letters 0 and 1 stay, those beyond the text go
    // Index 4 was valid for the earlier text; the range is checked against the current one.
    EXPECT_EQ(label->getLetter(4), nullptr);
    EXPECT_EQ(label->getDescription(), "<Label | Tag = -1, Label = >ab");
}

TEST_F(LabelTest, DistanceMapIsSixTexelsLargerAndCentredOnTheEdge) {
    unsigned char one = 255;
    unsigned char* tiny = DistanceField::makeDistanceMap(&one, 1, 1);
    ASSERT_NE(tiny, nullptr);
    // The map is allocated with malloc and belongs to the caller, so it takes free() and not
    // delete[].
    std::free(tiny);

    std::vector<unsigned char> square(16 * 16, 0);
    for (int y = 4; y < 12; ++y) {
        for (int x = 4; x < 12; ++x) square[static_cast<size_t>(y * 16 + x)] = 255;
    }
    square.resize(16 * 40, 0);  // rows below the square, to reach far outside
    unsigned char* map = DistanceField::makeDistanceMap(square.data(), 16, 40);
    ASSERT_NE(map, nullptr);
    // The source is 16 wide with three texels added on each side. Output column x + 3 and row y +
    // 3 therefore belong to source texel (x, y).
    const int W = 22;
    // Output row 8 is source row 5, inside the square's rows 4 to 11. 128 stands for the edge,
    // with higher values inside.
    EXPECT_GT(map[8 * W + 8 + 3], 128);   // inside
    EXPECT_LT(map[8 * W + 0 + 3], 128);   // outside, four texels left of the edge
    // Output row 38 is source row 35, 24 rows below the square, where the value has bottomed out
    // at 0.
    EXPECT_EQ(map[38 * W + 3], 0);        // far outside
    std::free(map);
    // An empty dimension gives nullptr, so there is nothing to free.
    EXPECT_EQ(DistanceField::makeDistanceMap(square.data(), 0, 16), nullptr);
}

}  // namespace
}  // namespace quillon::testing
