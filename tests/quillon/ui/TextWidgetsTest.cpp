// The text widgets: Text (font kind by file, fitting the label to a fixed size, the pressed
// scale, effects), rich text (one row, wrapped rows cut at characters, rows after an over-wide
// node, row placement) and the bitmap-font and atlas texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillon/2d/QLLabel.h"
#include "quillon/base/QLUTF.h"
#include "quillon/ui/UIRichText.h"
#include "quillon/ui/UIText.h"
#include "quillon/ui/UITextAtlas.h"
#include "quillon/ui/UITextBMFont.h"
#include "tests/quillon/ui/UIFixture.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::sizeIs;
using quillon::testing::UITest;

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextWidgetsTest : public UITest {};

// The labels a rich text placed, grouped by row (same y), rows top first.
std::vector<std::vector<Node*>> richRows(RichText* text) {
    std::vector<Node*> nodes(text->getProtectedChildren().begin(), text->getProtectedChildren().end());
    std::stable_sort(nodes.begin(), nodes.end(), [](Node* a, Node* b) {
        if (a->getPositionY() != b->getPositionY()) return a->getPositionY() > b->getPositionY();
        return a->getPositionX() < b->getPositionX();
    });
    std::vector<std::vector<Node*>> rows;
    for (Node* n : nodes) {
        if (rows.empty() || rows.back().front()->getPositionY() != n->getPositionY()) rows.emplace_back();
        rows.back().push_back(n);
    }
    return rows;
}

std::string rowText(const std::vector<Node*>& row) {
    std::string s;
    for (Node* n : row)
        if (auto* label = dynamic_cast<Label*>(n)) s += label->getString();
    return s;
}

Node* box(float width, float height) {
    Node* node = Node::create();
    node->setContentSize(Size(width, height));
    return node;
}

}  // namespace

TEST_F(TextWidgetsTest, TheFontKindFollowsWhetherTheNameIsAFile) {
    Text* text = Text::create("Hello", kDejaVu, 20);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getLabelRenderer()->getLabelType(), Label::LabelType::TTF);
    EXPECT_EQ(text->getDescription(), "Label");
    EXPECT_EQ(text->getType(), Text::Type::TTF);
    EXPECT_EQ(text->getLabelRenderer()->getTTFConfig().fontSize, 20);
    text->setFontSize(30);
    EXPECT_EQ(text->getLabelRenderer()->getTTFConfig().fontSize, 30);
    text->enableGlow(Color4B::RED);
    EXPECT_EQ(text->getLabelEffectType(), LabelEffect::GLOW);

    text->setFontName("Thonburi");
    EXPECT_EQ(text->getType(), Text::Type::SYSTEM);
    EXPECT_EQ(text->getLabelRenderer()->getLabelType(), Label::LabelType::STRING_TEXTURE) << "a system-font label again";
    Text* system = Text::create("Hi", "", 18);  // the game's empty name: the system font
    EXPECT_EQ(system->getType(), Text::Type::SYSTEM);
    system->enableGlow(Color4B::RED);
    EXPECT_EQ(system->getLabelEffectType(), LabelEffect::NORMAL) << "only TrueType text glows";
}

TEST_F(TextWidgetsTest, AFixedSizeScalesTheLabelToItAndPressingEnlargesIt) {
    Text* text = Text::create("Scale me", kDejaVu, 20);
    scene->addChild(text);
    step();
    Size natural = text->getContentSize();
    EXPECT_TRUE(sizeIs(natural, text->getLabelRenderer()->getContentSize().width,
                       text->getLabelRenderer()->getContentSize().height));
    // The same text again leaves everything as it was.
    EXPECT_FALSE(text->isLabelRendererDirty());
    text->setString("Scale me");
    EXPECT_FALSE(text->isLabelRendererDirty());

    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(200, 50));
    step();
    Label* label = text->getLabelRenderer();
    Size measured = label->getContentSize();
    EXPECT_FLOAT_EQ(label->getScaleX(), 200 / measured.width);
    EXPECT_FLOAT_EQ(label->getScaleY(), 50 / measured.height);
    EXPECT_EQ(label->getPosition(), Vec2(100, 25));

    text->setTouchEnabled(true);
    text->setTouchScaleChangeEnabled(true);
    text->setAnchorPoint(Vec2::ZERO);
    text->setPosition(Vec2(0, 0));
    step();
    press(50, 20);
    EXPECT_FLOAT_EQ(label->getScaleX(), 200 / measured.width + 0.5f);
    release(50, 20);
    EXPECT_FLOAT_EQ(label->getScaleX(), 200 / measured.width);
}

TEST_F(TextWidgetsTest, RichTextStandsOnOneRowWhileIgnoringItsSize) {
    RichText* rich = RichText::create();
    for (const char* part : {"one ", "two ", "three"})
        rich->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, part, "", 18));
    rich->formatText();
    auto rows = richRows(rich);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 3u);
    float x = 0, height = 0;
    for (Node* n : rows[0]) {
        EXPECT_FLOAT_EQ(n->getPositionX(), x);
        EXPECT_EQ(n->getAnchorPoint(), Vec2::ZERO);
        x += n->getContentSize().width;
        height = std::max(height, n->getContentSize().height);
    }
    EXPECT_TRUE(sizeIs(rich->getContentSize(), x, height));
}

TEST_F(TextWidgetsTest, WrappedRowsCutTextAtCharactersAndKeepEveryCharacter) {
    const std::string text = "The quick brown fox jumps over the lazy dog, 快速的棕色狐狸";
    for (float width : {120.0f, 45.0f, 0.0f}) {
        SCOPED_TRACE(width);
        RichText* rich = RichText::create();
        rich->ignoreContentAdaptWithSize(false);
        rich->setContentSize(Size(width, 300));
        rich->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, text, "", 16));
        rich->formatText();
        auto rows = richRows(rich);
        std::string joined;
        for (size_t i = 0; i < rows.size(); ++i) {
            joined += rowText(rows[i]);
            float rowWidth = 0;
            for (Node* n : rows[i]) rowWidth += n->getContentSize().width;
            // A row is never wider than the width, unless it holds a single character.
            if (StringUtils::countUTF8Characters(rowText(rows[i])) > 1) {
                EXPECT_LE(rowWidth, width) << i;
            }
        }
        EXPECT_EQ(joined, text);
        if (width == 0) {
            EXPECT_GE(rows.size(), 40u) << "one character per row";
        }
    }
}

TEST_F(TextWidgetsTest, TextAfterANodeWiderThanTheRowStillPlacesACharacterThere) {
    RichText* rich = RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(Size(100, 200));
    rich->pushBackElement(RichElementCustomNode::create(0, Color3B::WHITE, 255, box(150, 20)));
    rich->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, "abc", "", 16));
    rich->formatText();
    auto rows = richRows(rich);
    ASSERT_GE(rows.size(), 2u);
    std::string joined;
    for (auto& row : rows) joined += rowText(row);
    EXPECT_EQ(joined, "abc");
    // The over-wide node starts a row; the first character shares it.
    bool sharesRow = false;
    for (auto& row : rows)
        if (row.size() == 2 && row[0]->getContentSize().width == 150) sharesRow = rowText(row) == "a";
    EXPECT_TRUE(sharesRow);
}

TEST_F(TextWidgetsTest, RowsStackDownFromTheTopOfTheCustomSize) {
    RichText* rich = RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(Size(100, 100));
    Node* first = box(60, 30);
    Node* second = box(60, 20);
    rich->pushBackElement(RichElementCustomNode::create(0, Color3B::WHITE, 255, first));
    rich->pushBackElement(RichElementCustomNode::create(0, Color3B::WHITE, 255, second));
    rich->formatText();
    EXPECT_FLOAT_EQ(first->getPositionY(), 70);
    EXPECT_FLOAT_EQ(second->getPositionY(), 50);
    EXPECT_TRUE(sizeIs(rich->getContentSize(), 100, 100));

    // Removing an element that is not there still rebuilds; switching to the current mode does not.
    EXPECT_FALSE(rich->isFormatTextDirty());
    rich->ignoreContentAdaptWithSize(false);
    EXPECT_FALSE(rich->isFormatTextDirty());
    rich->removeElement(RichElementNewLine::create(0, Color3B::WHITE, 255));
    EXPECT_TRUE(rich->isFormatTextDirty());
}

TEST_F(TextWidgetsTest, BitmapFontAndAtlasTexts) {
    TextBMFont* bm = TextBMFont::create();
    EXPECT_EQ(bm->getDescription(), "TextBMFont");
    bm->setFntFile("");  // ignored
    bm->setString("12");
    EXPECT_EQ(bm->getString(), "12");
    TextAtlas* atlas = TextAtlas::create();
    EXPECT_EQ(atlas->getDescription(), "TextAtlas");
    EXPECT_EQ(atlas->getLabelRenderer()->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
}
