/*
 * Writes small font descriptions and images into the test folder, loads them as bitmap fonts or
 * character maps, and checks the parsed values, the atlases and the drawn labels. A description
 * becomes a configuration, from which a font makes an atlas that labels take their letters from.
 * Configurations and atlases are cached by path, so a test that rewrites a file has to purge the
 * cache before it loads the file again. Refused input gives a null result, in some cases with a
 * message that the tests read from reports.
 */
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "quillon/2d/QLFontAtlas.h"
#include "quillon/2d/QLFontAtlasCache.h"
#include "quillon/2d/QLFontCharMap.h"
#include "quillon/2d/QLFontFNT.h"
#include "quillon/2d/QLLabel.h"
#include "quillon/renderer/QLTextureCache.h"

namespace quillon::testing {
namespace {

class BitmapFontTest : public TextSceneTest {
protected:
    void TearDown() override {
        // Drops the cached configurations before the rest is torn down, so that a later test using
        // a name such as f.fnt doesn't get one parsed here.
        FontFNT::purgeCachedData();
        TextSceneTest::TearDown();
    }
    // Parses straight from memory, past the file and the cache. The path still matters: the page
    // image is looked up beside it, so a test needs f.png in the folder. The explicit length lets
    // NUL bytes in the text reach the parser.
    BMFontConfiguration* parse(const std::string& text) {
        return BMFontConfiguration::createWithData(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                                   path("f.fnt"));
    }
    Scene* sceneWith(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        return scene;
    }
};

TEST_F(BitmapFontTest, TextAndBinaryFilesGiveTheSameFontAndBothDraw) {
    // The text has seven different characters, the space among them, hence seven glyphs. Both
    // files are written from the same input and differ only in format.
    const auto glyphs = writeBitmapFont(dir, "text", "AVWa Tg", 24, false);
    writeBitmapFont(dir, "binary", "AVWa Tg", 24, true);
    ASSERT_EQ(glyphs.size(), 7u);
    BMFontConfiguration* text = loadCachedConfiguration(path("text.fnt"));
    BMFontConfiguration* binary = loadCachedConfiguration(path("binary.fnt"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(binary, nullptr);
    // The same pointer shows that the second call was answered from the cache.
    EXPECT_EQ(loadCachedConfiguration(path("text.fnt")), text);  // parsed once
    EXPECT_EQ(text->getFontSize(), 24);
    EXPECT_EQ(binary->getFontSize(), 0);  // the binary format has no size
    EXPECT_EQ(text->getCommonHeight(), binary->getCommonHeight());
    EXPECT_EQ(text->getPageImagePath(), path("text.png"));
    EXPECT_EQ(text->getCharacterSet()->size(), 7u);
    EXPECT_EQ(binary->getCharacterSet()->size(), 7u);
    // The advance is held against the writer's own record, while the offsets and widths are
    // compared between the two formats.
    for (const auto& g : glyphs) {
        const BMFontCharacter* t = text->getCharacter(g.id);
        const BMFontCharacter* b = binary->getCharacter(g.id);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(t->xAdvance, g.xadvance);
        EXPECT_EQ(t->xOffset, b->xOffset);
        EXPECT_EQ(t->yOffset, b->yOffset);
        EXPECT_EQ(t->rect.size.width, b->rect.size.width);
    }
    EXPECT_LT(text->getKerning('A', 'V'), 0);  // DejaVu kerns A and V together
    EXPECT_EQ(text->getKerning('A', 'V'), binary->getKerning('A', 'V'));

    Label* top = Label::createWithBMFont(path("text.fnt"), "AVa");
    Label* bottom = Label::createWithBMFont(path("binary.fnt"), "AVa");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->getLabelType(), Label::LabelType::BMFONT);
    EXPECT_FLOAT_EQ(top->getBMFontSize(), 24);
    // One label sits in the upper half and one in the lower, so the ink counted in each half
    // proves that each format draws by itself.
    top->setPosition(100, 75);
    bottom->setPosition(100, 25);
    Scene* scene = sceneWith(top);
    scene->addChild(bottom);
    show(scene);
    EXPECT_GT(inkIn(0, 50, 200, 100), 60);
    EXPECT_GT(inkIn(0, 0, 200, 50), 60);
    // Bitmap-font kerning is stored at the earlier letter of a pair.
    FontFNT* font = static_cast<FontFNT*>(top->getFontAtlas()->getFont());
    int count = 0;
    // Gives one entry per letter in a new array, which the caller has to delete. The pair's amount
    // is at A; V has no letter after it and gets 0.
    int* kernings = font->getHorizontalKerningForTextUTF16(u"AV", count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(kernings[0], text->getKerning('A', 'V'));
    EXPECT_EQ(kernings[1], 0);
    delete[] kernings;
}

// A bitmap-font label drawn at another size lays its letters out again at that size.
TEST_F(BitmapFontTest, ABitmapFontSizeAppliedLaysTheLabelOutAgainAtThatSize) {
    writeBitmapFont(dir, "sized", "AVWa Tg", 24, false);
    Label* label = Label::createWithBMFont(path("sized.fnt"), "AVa");
    ASSERT_NE(label, nullptr);
    const float width = label->getContentSize().width;
    ASSERT_GT(width, 0);
    // Going from 24 to 48 doubles the scale but only marks the layout as out of date. The width is
    // computed again when it is next asked for, so the dirty flag has to be checked before
    // getContentSize and is clear after it. The tolerance of 2 leaves room for rounding.
    label->applyBMFontSize(48);
    EXPECT_FLOAT_EQ(label->getBMFontSize(), 48);
    EXPECT_TRUE(label->isContentDirty());
    EXPECT_NEAR(label->getContentSize().width, 2 * width, 2);
    EXPECT_FALSE(label->isContentDirty());
}

TEST_F(BitmapFontTest, TextLinesAreReadByTheirBeginnings) {
    image("f.png", 64, 64, "");
    // The count of 99 is larger than the number of lines that follow and has no effect. Lines are
    // taken by their first word, in any order, so a char line may even come after the kernings.
    BMFontConfiguration* c = parse(
        "info face=\"x\" size=18 padding=1,2,3,4\n"
        "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
        "page id=0 file=\"f.png\"\n"
        "chars count=99\n"
        "char id=65 x=1.5 y=2 width=10 height=12 xoffset=-3 yoffset=4 xadvance=11\n"
        "char id=65 x=20 y=2 width=10 height=12 xoffset=0 yoffset=4 xadvance=9\n"
        "char id=65601 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6\n"
        "kernings count=1\n"
        "kerning first=65 second=66 amount=-2\n"
        "char id=90 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6");  // no newline: not read
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getFontSize(), 18);
    // Of the four padding numbers the first is the top and the last is the left.
    EXPECT_EQ(c->getPadding().top, 1);
    EXPECT_EQ(c->getPadding().left, 4);
    EXPECT_EQ(c->getCommonHeight(), 20);
    // Ids 65 and 65601 remain: the repeated 65 counts once, and the unfinished line for 90 isn't
    // read.
    EXPECT_EQ(c->getCharacterSet()->size(), 2u);
    EXPECT_EQ(c->getCharacter('Z'), nullptr);
    EXPECT_EQ(c->getCharacter('A')->xAdvance, 9);  // the later line wins
    // The list still starts with the first line for id 65, though the lookup by id answers with
    // the later one. Fractions such as 1.5 are kept.
    EXPECT_EQ(c->getCharacters()[0].rect.origin.x, 1.5f);
    EXPECT_EQ(c->getCharacters()[0].xOffset, -3);
    EXPECT_EQ(c->getKerning('A', 'B'), -2);
    // Kerning belongs to the ordered pair, so A before B says nothing of B before A.
    EXPECT_EQ(c->getKerning('B', 'A'), 0);

    // Ids above 65535 land in the atlas under their low 16 bits.
    loadCachedConfiguration(path("f.fnt"));
    write("f.fnt", "common lineHeight=20 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"f.png\"\n"
                   "char id=65601 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6\n");
    // Clears what the earlier lookup of this path left behind, so that the atlas is built from the
    // file just written.
    FontFNT::purgeCachedData();
    FontAtlas* atlas = FontAtlasCache::getFontAtlasFNT(path("f.fnt"));
    ASSERT_NE(atlas, nullptr);
    FontLetterDefinition d;
    // 65601 is 65536 + 65, so its low 16 bits are 65 and the glyph is found under the letter A.
    EXPECT_TRUE(atlas->getLetterDefinition(static_cast<char16_t>(65601 & 0xFFFF), d));
    EXPECT_EQ(d.xAdvance, 6);
    EXPECT_FALSE(atlas->prepareLetterDefinitions(u"xyz"));  // a bitmap font never grows
    // Gives back the reference that getFontAtlasFNT handed out.
    FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(BitmapFontTest, HostileDescriptionsAreRefusedWithoutReadingPastTheirEnd) {
    image("f.png", 64, 64, "");
    // A valid first line, so that the cases built on it can fail only at their page line.
    const std::string good = "common lineHeight=20 scaleW=64 scaleH=64 pages=1\n";
    struct Case {
        const char* name;
        std::string bytes;
        // Null where the case checks the refusal alone and not the message.
        const char* report;
    };
    std::string binaryCut = "BMF";
    binaryCut += '\3';
    // The length is given because the bytes contain NULs, and a string made from the bare literal
    // would end at the first one.
    binaryCut += std::string("\4\x40\0\0\0", 5) + std::string(10, 'x');  // a 64-byte block with 10 bytes left
    std::string version2 = "BMF";
    version2 += '\2';
    std::string longName = "BMF";
    longName += '\3';
    // The block's stated size of 4 is used up by the four letters, which leaves no room for the
    // terminator.
    longName += std::string("\3\4\0\0\0abcd", 9);  // a page name without its NUL
    const Case cases[] = {
        {"empty", "", "BMFontConfiguration::parseConfigFile | Open file error."},
        {"starts with NUL", std::string("\0abc\n", 5), nullptr},
        {"binary block past the end", binaryCut, nullptr},
        {"binary version 2", version2, "Only version 3 is supported"},
        {"page name without its end", longName, "Block size should be less then string"},
        {"two pages", "common lineHeight=20 scaleW=64 scaleH=64 pages=2\n", "QLBitfontAtlas: only supports 1 page"},
        {"page too large", "common lineHeight=20 scaleW=99999 scaleH=64 pages=1\n",
         "QLLabelBMFont: page can't be larger than supported"},
        {"page id 1", good + "page id=1 file=\"f.png\"\n", "LabelBMFont file could not be found"},
        {"page outside the folder", good + "page id=0 file=\"../f.png\"\n", nullptr},
        {"absolute page", good + "page id=0 file=\"/etc/passwd\"\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the one report expected below comes from this case.
        reports.clear();
        EXPECT_EQ(parse(c.bytes), nullptr);
        if (c.report) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0], c.report);
        }
    }
    // Keys missing from a line, and a line longer than 511 characters, read as what is there.
    BMFontConfiguration* partial =
        parse(good + "char id=66 x=3\n" + "char id=67 " + std::string(600, ' ') + "x=9\nkerning first=66\n");
    // The kerning line without its second id and amount doesn't make the whole description fail.
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->getCharacter('B')->rect.origin.x, 3);
    // The 600 spaces push x=9 beyond the part of the line that is read, so x stays 0.
    EXPECT_EQ(partial->getCharacter('C')->rect.origin.x, 0);
}

TEST_F(BitmapFontTest, CharacterMapsFillTheGridRowByRow) {
    // Fills one cell of 16×32: the first column of the second row, which the font below assigns to
    // the character 0.
    image("grid.png", 256, 128, "-fill white -draw 'rectangle 0,32 15,63'");
    Texture2D* texture = director->getTextureCache()->addImage(path("grid.png"));
    ASSERT_NE(texture, nullptr);
    // 256 / 16 gives 16 columns and 128 / 32 gives 4 rows, so starting at code 32 the 64 cells
    // hold the codes 32 to 95. The codes 31 and 96 just outside are checked below.
    FontCharMap* font = FontCharMap::create(texture, 16, 32, 32);
    ASSERT_NE(font, nullptr);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    FontLetterDefinition d;
    ASSERT_TRUE(atlas->getLetterDefinition(u'0', d));  // code 48: column 0 of row 1
    EXPECT_EQ(d.u, 0);
    EXPECT_EQ(d.v, 32);
    EXPECT_EQ(d.xAdvance, 16);
    EXPECT_TRUE(atlas->getLetterDefinition(95, d));
    EXPECT_FALSE(atlas->getLetterDefinition(96, d));
    EXPECT_FALSE(atlas->getLetterDefinition(31, d));
    int count = 0;
    // A character map has no kerning, so there is no array to delete.
    EXPECT_EQ(font->getHorizontalKerningForTextUTF16(u"ab", count), nullptr);
    // createFontAtlas hands its caller a reference, and this atlas didn't come through the cache.
    atlas->release();

    // Empty cells would make an unbounded grid: no font comes of them.
    EXPECT_EQ(FontCharMap::create(texture, 0, 32, 32)->createFontAtlas(), nullptr);
    // The cache passes the refusal on as null; here it is the height that is zero.
    EXPECT_EQ(FontAtlasCache::getFontAtlasCharMapFromTexture(texture, 16, 0, 32), nullptr);

    write("map.plist", plist(integer("version", 1) + str("textureFilename", "grid.png") + integer("itemWidth", 16) +
                             integer("itemHeight", 32) + integer("firstChar", 32)));
    write("bad.plist", plist(integer("version", 2) + str("textureFilename", "grid.png")));
    // Otherwise complete, so it is the texture's place outside the folder that gets it refused.
    write("escape.plist", plist(integer("version", 1) + str("textureFilename", "../grid.png") +
                                integer("itemWidth", 16) + integer("itemHeight", 32)));
    EXPECT_NE(FontCharMap::create(path("map.plist")), nullptr);
    EXPECT_EQ(FontCharMap::create(path("escape.plist")), nullptr);
    // The cache's three roads to a character map, each handing out one reference.
    for (FontAtlas* cached : {FontAtlasCache::getFontAtlasCharMapFromPlist(path("map.plist")),
                              FontAtlasCache::getFontAtlasCharMapFromFile(path("grid.png"), 16, 32, 32),
                              FontAtlasCache::getFontAtlasCharMapFromTexture(texture, 16, 32, 32)}) {
        ASSERT_NE(cached, nullptr);
        EXPECT_TRUE(cached->getLetterDefinition(33, d));
        EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(cached));
    }
    // Emptied first, as the maps loaded above may have left reports and exactly one is expected
    // from the wrong version.
    reports.clear();
    EXPECT_EQ(FontCharMap::create(path("bad.plist")), nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Unsupported version. Upgrade quillon version");

    Label* label = Label::createWithCharMap(path("map.plist"));
    ASSERT_NE(label, nullptr);
    // Four times the one white cell: 4 * 16 = 64 wide, and 4 * 16 * 32 = 2048 pixels of ink, of
    // which the check lets 40 be missing.
    label->setString("0000");
    label->setPosition(100, 50);
    show(sceneWith(label));
    EXPECT_EQ(label->getLabelType(), Label::LabelType::CHARMAP);
    EXPECT_EQ(label->getContentSize().width, 64);
    EXPECT_GT(ink(), 4 * 16 * 32 - 40);  // four white cells
}

}  // namespace
}  // namespace quillon::testing
