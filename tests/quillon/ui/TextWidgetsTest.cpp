// The text widgets: Text (font kind by file, fitting the label to a fixed size, the pressed
// scale, effects), rich text (one row, wrapped rows cut at characters, rows after an over-wide
// node, row placement, links: their underline, taps and where the address goes) and the
// bitmap-font and atlas texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillon/2d/QLLabel.h"
#include "quillon/base/QLUTF.h"
#include "quillon/platform/QLApplicationProtocol.h"
#include "quillon/ui/UIRichText.h"
#include "quillon/ui/UIScrollView.h"
#include "quillon/ui/UIText.h"
#include "quillon/ui/UITextAtlas.h"
#include "quillon/ui/UITextBMFont.h"
#include "tests/quillon/ui/UIFixture.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::sizeIs;
using quillon::testing::UITest;

namespace {

// Builds text widgets and checks the labels, sizes and touch results they produce, partly by
// direct getters and partly by reading pixels of the drawn frame. Rich text is laid out either by
// calling formatText directly or by stepping a frame with the widget in the scene; its placed
// nodes are then sorted back into rows by position, so that the tests can compare rows without
// knowing how they were built. Link tests take the tappable rectangles from the rich text after
// layout, shift them by the widget's position and send touches there, collecting the opened
// addresses in a handler or a recording application.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextWidgetsTest : public UITest {};

// The labels a rich text placed, grouped by row (same y), rows top first.
std::vector<std::vector<Node*>> richRows(RichText* text) {
    std::vector<Node*> nodes(text->getProtectedChildren().begin(), text->getProtectedChildren().end());
    // Sorting by descending y and then by x gives reading order, whatever order the nodes were
    // added in. The grouping below relies on it, since it compares a node only with the last row.
    std::stable_sort(nodes.begin(), nodes.end(), [](Node* a, Node* b) {
        if (a->getPositionY() != b->getPositionY()) return a->getPositionY() > b->getPositionY();
        return a->getPositionX() < b->getPositionX();
    });
    std::vector<std::vector<Node*>> rows;
    for (Node* n : nodes) {
        // Rows are told apart by exact equality of y, which holds as long as the nodes of a row
        // get the same y value.
        if (rows.empty() || rows.back().front()->getPositionY() != n->getPositionY()) rows.emplace_back();
        rows.back().push_back(n);
    }
    return rows;
}

std::string rowText(const std::vector<Node*>& row) {
    std::string s;
    // Nodes that are not labels, such as the plain boxes, add nothing, so a row of a box and a
    // label gives just the label's text.
    for (Node* n : row)
        if (auto* label = dynamic_cast<Label*>(n)) s += label->getString();
    return s;
}

// A node of exactly known size, so that row positions can be checked without depending on font
// metrics.
Node* box(float width, float height) {
    Node* node = Node::create();
    node->setContentSize(Size(width, height));
    return node;
}

// An application that only records the addresses it is asked to open.
class TextWidgetsRecordingApplication : public ApplicationProtocol {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void setAnimationInterval(float) override {}
    LanguageType getCurrentLanguage() override { return LanguageType::ENGLISH; }
    const char* getCurrentLanguageCode() override { return "en"; }
    Platform getTargetPlatform() override { return Platform::OS_IPHONE; }
    std::string getVersion() override { return ""; }
    // Keeps the address exactly as it arrives, so a test can compare it byte for byte, and opens
    // nothing.
    bool openURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// An address with everything a shell or a query would read: it must come back byte for byte.
const char* const kHostileUrl = "https://example.com/a?b=1&c='x';$(rm -rf ~)\"%00";

// Opaque red. The value reads the same from either end, so it means red with the bytes in RGBA or
// in ABGR order.
const uint32_t kRed = 0xFF0000FF;

}  // namespace

TEST_F(TextWidgetsTest, TheFontKindFollowsWhetherTheNameIsAFile) {
    Text* text = Text::create("Hello", kDejaVu, 20);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getLabelRenderer()->getLabelType(), Label::LabelType::TTF);
    EXPECT_EQ(text->getDescription(), "Label");
    EXPECT_EQ(text->getType(), Text::FontKind::TTF);
    EXPECT_EQ(text->getLabelRenderer()->getTTFConfig().fontSize, 20);
    text->setFontSize(30);
    EXPECT_EQ(text->getLabelRenderer()->getTTFConfig().fontSize, 30);
    text->enableGlow(Color4B::RED);
    EXPECT_EQ(text->getLabelEffectType(), LabelEffect::GLOW);

    // This name is no font file, so the widget must change its label's type, not just the font's
    // name.
    text->setFontName("Thonburi");
    EXPECT_EQ(text->getType(), Text::FontKind::SYSTEM);
    EXPECT_EQ(text->getLabelRenderer()->getLabelType(), Label::LabelType::STRING_TEXTURE) << "a system-font label again";
    Text* system = Text::create("Hi", "", 18);  // the game's empty name: the system font
    EXPECT_EQ(system->getType(), Text::FontKind::SYSTEM);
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
    // Setting an equal string must not mark the label dirty, or unchanged text would be fitted
    // again.
    text->setString("Scale me");
    EXPECT_FALSE(text->isLabelRendererDirty());

    // From here the custom size counts instead of the label's own, and the label is stretched to
    // fill it, each axis by its own factor.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(200, 50));
    step();
    Label* label = text->getLabelRenderer();
    Size measured = label->getContentSize();
    EXPECT_FLOAT_EQ(label->getScaleX(), 200 / measured.width);
    EXPECT_FLOAT_EQ(label->getScaleY(), 50 / measured.height);
    // The middle of the 200 x 50 widget.
    EXPECT_EQ(label->getPosition(), Vec2(100, 25));

    text->setTouchEnabled(true);
    text->setTouchScaleChangeEnabled(true);
    // With its corner at the origin the text covers (0, 0) to (200, 50), so the touch at (50, 20)
    // falls on it and inside the 120 pixel frame.
    text->setAnchorPoint(Vec2::ZERO);
    text->setPosition(Vec2(0, 0));
    step();
    press(50, 20);
    // Pressing adds 0.5 to the fitted scale and does not replace it, so the release has to bring
    // back the fitted value and not 1.
    EXPECT_FLOAT_EQ(label->getScaleX(), 200 / measured.width + 0.5f);
    release(50, 20);
    EXPECT_FLOAT_EQ(label->getScaleX(), 200 / measured.width);
}

TEST_F(TextWidgetsTest, RichTextStandsOnOneRowWhileIgnoringItsSize) {
    RichText* rich = RichText::create();
    for (const char* part : {"one ", "two ", "three"})
        rich->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, part, "", 18));
    // The widget is in no scene, so no frame would lay it out; the call does it at once.
    rich->formatText();
    auto rows = richRows(rich);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 3u);
    float x = 0, height = 0;
    for (Node* n : rows[0]) {
        // Each piece starts where the widths before it end. The zero anchor checked next makes the
        // position the left edge, without which this sum would not match.
        EXPECT_FLOAT_EQ(n->getPositionX(), x);
        EXPECT_EQ(n->getAnchorPoint(), Vec2::ZERO);
        x += n->getContentSize().width;
        height = std::max(height, n->getContentSize().height);
    }
    // The widget's size is the sum of the widths by the greatest height.
    EXPECT_TRUE(sizeIs(rich->getContentSize(), x, height));
}

TEST_F(TextWidgetsTest, WrappedRowsCutTextAtCharactersAndKeepEveryCharacter) {
    const std::string text = "The quick brown fox jumps over the lazy dog, 快速的棕色狐狸";
    // The widths give long rows, short rows and, at zero, no room at all. Even then layout has to
    // finish and place one character per row instead of looping or dropping text.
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
            // Joining the rows again shows a lost space, a doubled character or a cut inside a
            // multi-byte character, since each of these would differ from the source text.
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
            // The text has 52 characters; the bound leaves some room and does not demand the exact
            // count.
            EXPECT_GE(rows.size(), 40u) << "one character per row";
        }
    }
}

TEST_F(TextWidgetsTest, TextAfterANodeWiderThanTheRowStillPlacesACharacterThere) {
    RichText* rich = RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(Size(100, 200));
    // At 150 the box is wider than the whole 100 wide row, so no space is left beside it when the
    // text follows.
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
    // The box is at the row's left, so it is the first of the two nodes, and the text of the row
    // comes from the label alone.
    for (auto& row : rows)
        if (row.size() == 2 && row[0]->getContentSize().width == 150) sharesRow = rowText(row) == "a";
    EXPECT_TRUE(sharesRow);
}

TEST_F(TextWidgetsTest, RowsStackDownFromTheTopOfTheCustomSize) {
    RichText* rich = RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(Size(100, 100));
    Node* first = box(60, 30);
    // Two boxes of 60 need 120, more than the width of 100, so the second one wraps to a new row.
    Node* second = box(60, 20);
    rich->pushBackElement(RichElementCustomNode::create(0, Color3B::WHITE, 255, first));
    rich->pushBackElement(RichElementCustomNode::create(0, Color3B::WHITE, 255, second));
    rich->formatText();
    // The first row ends 30 below the top, 100 - 30 = 70, and the second 20 below that, 70 - 20 =
    // 50.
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

TEST_F(TextWidgetsTest, ALinkIsUnderlinedInItsColourAndATapOnItReportsTheAddress) {
    // Behind the text, a widget that takes the touches the links leave.
    Widget* under = Widget::create();
    under->ignoreContentAdaptWithSize(false);
    under->setContentSize(Size(120, 120));
    under->setAnchorPoint(Vec2::ZERO);
    under->setTouchEnabled(true);
    int underTaps = 0;
    under->addTouchEventListener([&](Ref*, Widget::TouchEventType e) { underTaps += e == Widget::TouchEventType::ENDED; });
    // Added before the rich text, so it lies behind it and receives only touches the rich text
    // does not keep.
    scene->addChild(under);

    RichText* rich = RichText::create();
    rich->setAnchorPoint(Vec2::ZERO);
    // Link rectangles are in the rich text's own space. The 5 and 50 added to them below are this
    // position.
    rich->setPosition(Vec2(5, 50));
    rich->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, "go ", "", 20));
    rich->pushBackElement(RichElementText::create(0, Color3B(255, 0, 0), 255, "here", "", 20, kHostileUrl));
    std::vector<std::string> opened;
    rich->setOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    scene->addChild(rich);
    step();
    ASSERT_EQ(rich->getLinkAreas().size(), 1u);
    const Rect area = rich->getLinkAreas()[0].rect;
    EXPECT_GT(area.origin.x, 10) << "after the plain run";

    // One row of red across the link's whole width, none of white across the plain run.
    auto fullRow = [&](int y, int fromX, int toX, uint32_t colour) {
        for (int x = fromX; x <= toX; ++x)
            if (!pixelIs(x, y, colour, 8)) return false;
        return true;
    };
    int underlines = 0, plainLines = 0;
    for (int y = 50; y < 50 + static_cast<int>(area.size.height); ++y) {
        // Staying a pixel inside both ends keeps softened edge pixels from breaking the row.
        underlines += fullRow(y, 5 + static_cast<int>(area.getMinX()) + 1, 5 + static_cast<int>(area.getMaxX()) - 1, kRed);
        plainLines += fullRow(y, 6, 5 + static_cast<int>(area.getMinX()) - 2, 0xFFFFFFFF);
    }
    // The bounds allow for the line's thickness. Rows through the letters do not count, because
    // gaps between the glyphs break them.
    EXPECT_GE(underlines, 1);
    EXPECT_LE(underlines, 3);
    // A solid row in the plain run would mean that text without a link was underlined too.
    EXPECT_EQ(plainLines, 0);
    look("rich-text-link");

    const float x = 5 + area.getMidX(), y = 50 + area.getMidY();
    tap(x, y);
    EXPECT_EQ(opened, (std::vector<std::string>{kHostileUrl}));
    EXPECT_EQ(underTaps, 0) << "the link keeps its touch";
    tap(10, y);  // the plain run: not a link, the widget behind gets it
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(underTaps, 1);
    // A link opens only if the touch also ends on it.
    press(x, y);  // pressed on the link, lifted elsewhere
    move(x, 100);
    release(x, 100);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(TextWidgetsTest, EveryPieceOfAWrappedLinkReportsItsAddressAndWithoutAHandlerTheApplicationOpensIt) {
    RichText* rich = RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    // 60 is too narrow for the whole text at this size, so the link is split into at least two
    // pieces, each with its own rectangle.
    rich->setContentSize(Size(60, 100));
    rich->setAnchorPoint(Vec2::ZERO);
    rich->setPosition(Vec2(10, 10));
    rich->pushBackElement(RichElementText::create(0, Color3B(255, 0, 0), 255, "a long link text", "", 16, kHostileUrl));
    scene->addChild(rich);
    step();
    // A copy, not a reference: the rebuild further down empties the widget's list, while the old
    // rectangles are still needed for the last tap.
    const auto areas = rich->getLinkAreas();
    ASSERT_GE(areas.size(), 2u);
    for (const auto& a : areas) EXPECT_EQ(a.url, kHostileUrl);

    // Constructing it makes it the current application, as the next line asserts. No handler is
    // set on the rich text, so the tap on the link goes to its openURL.
    TextWidgetsRecordingApplication application;
    ASSERT_EQ(ApplicationProtocol::getInstanceIfExists(), &application);
    const Rect second = areas[1].rect;
    // The second piece is tapped, since the first alone would not show that the later rows carry
    // the address.
    tap(10 + second.getMidX(), 10 + second.getMidY());
    EXPECT_EQ(application.opened, (std::vector<std::string>{kHostileUrl}));

    // Rebuilt without the link: nothing to tap any more.
    rich->removeElement(rich->getElements().at(0));
    rich->pushBackElement(RichElementText::create(0, Color3B(255, 0, 0), 255, "plain", "", 16));
    // Changing the elements only marks the layout as outdated; the frame rebuilds it and with it
    // the link areas.
    step();
    EXPECT_TRUE(rich->getLinkAreas().empty());
    // Taps where the old link was, to show that no stale rectangle still reacts.
    tap(10 + second.getMidX(), 10 + second.getMidY());
    EXPECT_EQ(application.opened.size(), 1u);
}

TEST_F(TextWidgetsTest, ADragThatBeginsOnALinkScrollsItsScrollViewAndOpensNothing) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(100, 100));
    view->setPosition(Vec2(10, 10));
    // The content is four times as high as the view, which leaves room to scroll.
    view->setInnerContainerSize(Size(100, 400));
    RichText* rich = RichText::create();
    rich->setAnchorPoint(Vec2::ZERO);
    rich->setPosition(Vec2(10, 350));  // near the content's top, in view
    rich->pushBackElement(RichElementText::create(0, Color3B(255, 0, 0), 255, "link", "", 20, "https://example.com/"));
    int opened = 0;
    rich->setOpenUrlHandler([&](const std::string&) { ++opened; });
    view->addChild(rich);
    scene->addChild(view);
    step();
    ASSERT_EQ(rich->getLinkAreas().size(), 1u);
    // A point 5 units inside the link's lower left corner, turned into world space because the
    // rich text sits in the moving inner container.
    const Vec2 onLink = rich->convertToWorldSpace(rich->getLinkAreas()[0].rect.origin + Vec2(5, 5));
    const float startY = view->getInnerContainerPosition().y;
    press(onLink.x, onLink.y);
    step();
    // Six moves of 8 units with a frame after each, 48 in all, make this a drag and not a tap.
    for (int i = 1; i <= 6; ++i) {
        move(onLink.x, onLink.y + 8 * i);  // upwards: the view shows its top, so the content can rise
        step();
    }
    release(onLink.x, onLink.y + 48);
    step();
    EXPECT_NE(view->getInnerContainerPosition().y, startY) << "the view scrolled";
    // Once the scroll view has taken the drag, the release must not count as a tap on the link.
    EXPECT_EQ(opened, 0);
}

TEST_F(TextWidgetsTest, BitmapFontAndAtlasTexts) {
    TextBMFont* bm = TextBMFont::create();
    EXPECT_EQ(bm->getDescription(), "TextBMFont");
    // An empty file name must leave the widget usable, so the string set afterwards is still kept.
    bm->setFntFile("");  // ignored
    bm->setString("12");
    EXPECT_EQ(bm->getString(), "12");
    TextAtlas* atlas = TextAtlas::create();
    EXPECT_EQ(atlas->getDescription(), "TextAtlas");
    // The label exists and is centred even though no atlas has been given yet.
    EXPECT_EQ(atlas->getLabelRenderer()->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
}
