// The scroll, list and page view readers: their XML additions to the layout block, the tables
// applied (direction, bounce and inner size; a list's direction and gravity from its texts), and
// the old JSON and binary JSON-like keys with their defaults.
#include <gtest/gtest.h>

#include "quillon/editor-support/quillwork/WidgetReader/QLLayoutReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLListViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLPageViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLScrollViewReader.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UIScrollView.h"
#include "tests/quillon/editor-support/quillwork/WidgetReader/WidgetReaderFixture.h"

namespace quillwork::testing {
namespace {

using ScrollView = quillon::ui::ScrollView;
using ListView = quillon::ui::ListView;
using Direction = ScrollView::Direction;
using Gravity = ListView::Gravity;

class ViewReadersTest : public WidgetReaderFixture {};

TEST_F(ViewReadersTest, scrollViewXmlAndTable) {
    struct Case {
        const char* xml;
        int direction;
        bool bounce;
        float innerWidth, innerHeight;
    };
    // Direction and bounce texts must match exactly, so "vertical" gives 0 and "true" gives false.
    // The inner size falls back separately for each measure: a width of 640 alone still gets the
    // default height of 300.
    const Case cases[] = {
        {"<ScrollView/>", 0, false, 200, 300},
        {R"(<ScrollView ScrollDirectionType="Vertical_Horizontal" IsBounceEnabled="True"/>)", 3, true, 200, 300},
        {R"(<ScrollView ScrollDirectionType="vertical" IsBounceEnabled="true"><InnerNodeSize Width="640"/></ScrollView>)", 0,
         false, 640, 300},
        {R"(<ScrollView ScrollDirectionType="Horizontal"><InnerNodeSize Width="1" Height="900"/></ScrollView>)", 2, false, 1,
         900},
    };
    // Every expectation is read before the next round, since fromXml reuses one builder and the
    // options pointer dies with it.
    for (const Case& c : cases) {
        const auto* options = fromXml<qwb::ScrollViewOptions>(ScrollViewReader::getInstance(), c.xml);
        EXPECT_EQ(options->direction(), c.direction) << c.xml;
        EXPECT_EQ(options->bounceEnable(), c.bounce) << c.xml;
        EXPECT_EQ(options->innerNodeSize()->x(), c.innerWidth) << c.xml;
        EXPECT_EQ(options->innerNodeSize()->y(), c.innerHeight) << c.xml;
        EXPECT_EQ(options->colorVector()->y(), -0.5f) << c.xml;  // the layout block is there too
    }

    auto* view = fromXmlWidget<ScrollView, qwb::ScrollViewOptions>(ScrollViewReader::getInstance(),
        R"(<ScrollView ScrollDirectionType="Vertical" IsBounceEnabled="True" ComboBoxIndex="1" ClipAble="True">
           <InnerNodeSize Width="100" Height="500"/><SingleColor R="9"/><Size X="100" Y="200"/></ScrollView>)");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDirection(), Direction::VERTICAL);
    EXPECT_TRUE(view->isBounceEnabled());
    EXPECT_TRUE(view->isClippingEnabled());
    // The element gives only the red channel; green and blue come out as 0.
    EXPECT_EQ(view->getBackGroundColor(), quillon::Color3B(9, 0, 0));
    EXPECT_TRUE(view->getContentSize().equals(quillon::Size(100, 200)));
    // The inner container is taller than the view, 500 against 200, and keeps its own size beside
    // the content size checked above.
    EXPECT_TRUE(view->getInnerContainerSize().equals(quillon::Size(100, 500)));

    // A table without direction and bounce turns both off, whatever the view had.
    builder.Clear();
    auto common = qwb::CreateNodeOptions(builder);
    // Only the common options are filled in. An XML element could not show this case, because its
    // table carries an inner size and the layout values even when nothing is given.
    builder.Finish(qwb::CreateScrollViewOptions(builder, common));
    // The view is still vertical and bouncing from the first table; setting the bounce again makes
    // the starting state plain. Both must be switched off by the nearly empty table, not merely
    // left alone.
    view->setBounceEnabled(true);
    ScrollViewReader::getInstance()->applyOptions(
        view, asTable(flatbuffers::GetRoot<qwb::ScrollViewOptions>(builder.GetBufferPointer())));
    EXPECT_EQ(view->getDirection(), Direction::NONE);
    EXPECT_FALSE(view->isBounceEnabled());
}

TEST_F(ViewReadersTest, listViewDirectionAndGravityComeFromItsTexts) {
    const auto* bare = fromXml<qwb::ListViewOptions>(ListViewReader::getInstance(), R"(<ListView ItemMargin="7.5"/>)");
    EXPECT_EQ(bare->itemMargin(), 7);
    // The number stays 0 for a list, as its direction is carried by the text checked next.
    EXPECT_EQ(bare->direction(), 0);
    ASSERT_NE(bare->directionType(), nullptr);  // empty texts are written
    EXPECT_EQ(bare->directionType()->str(), "");
    EXPECT_EQ(bare->innerNodeSize()->y(), 300);

    // The direction text decides which alignment is looked at. Empty means horizontal, and
    // VerticalType then sets the gravity, with top as the default. "Vertical" uses HorizontalType
    // instead, with left as the default. Another text, such as "Horizontal" in the last row,
    // matches neither and leaves both the direction and the gravity as they were, so its
    // Align_Bottom is not applied.
    struct Case {
        const char* attributes;
        Direction direction;
        Gravity gravity;
    };
    // The list starts vertical and centred vertically, so "unchanged" shows.
    const Case cases[] = {
        {"", Direction::HORIZONTAL, Gravity::TOP},
        {R"(VerticalType="Align_Bottom")", Direction::HORIZONTAL, Gravity::BOTTOM},
        {R"(VerticalType="Align_Middle")", Direction::HORIZONTAL, Gravity::CENTER_VERTICAL},
        {R"(DirectionType="Vertical")", Direction::VERTICAL, Gravity::LEFT},
        {R"(DirectionType="Vertical" HorizontalType="Align_HorizontalCenter")", Direction::VERTICAL,
         Gravity::CENTER_HORIZONTAL},
        {R"(DirectionType="Horizontal" VerticalType="Align_Bottom")", Direction::BOTH, Gravity::CENTER_VERTICAL},
    };
    for (const Case& c : cases) {
        const std::string xmlText = std::string("<ListView ItemMargin=\"7.5\" ") + c.attributes + "/>";
        const auto* options = fromXml<qwb::ListViewOptions>(ListViewReader::getInstance(), xmlText.c_str());
        // A new list for each case, so that a direction or gravity from the previous one cannot
        // pass for "unchanged".
        ListView* list = ListView::create();
        list->setDirection(Direction::BOTH);
        list->setGravity(Gravity::CENTER_VERTICAL);
        ListViewReader::getInstance()->applyOptions(list, asTable(options));
        EXPECT_EQ(list->getDirection(), c.direction) << xmlText;
        EXPECT_EQ(list->getGravity(), c.gravity) << xmlText;
        // The margin is a whole number in the table, so 7.5 from the element arrives as 7.
        EXPECT_EQ(list->getItemsMargin(), 7.0f) << xmlText;
    }
}

TEST_F(ViewReadersTest, aPageViewTableIsALayoutTable) {
    const char* element = R"(<PageView ClipAble="True" ComboBoxIndex="2" Scale9Enable="True"><Size X="8" Y="9"/>
        <FileData Type="PlistSubImage" Path="f" Plist="s.plist"/><CColor R="3"/></PageView>)";
    // xmlBytes returns a copy, which is what allows two results from the one builder to be
    // compared. Equal bytes mean that a page view's table can be handled by the same code as a
    // layout's.
    EXPECT_EQ(xmlBytes(PageViewReader::getInstance(), element), xmlBytes(LayoutReader::getInstance(), element));
    // The page view and the layout reader each built the element once, and the same sheet is
    // listed twice: the list does not drop duplicates. This has to be checked before the next
    // call, which builds the element again.
    EXPECT_EQ(QwbSerializer::getInstance()->_textures.size(), 2u);  // once per element
    auto* pageView = fromXmlWidget<quillon::ui::PageView, qwb::PageViewOptions>(PageViewReader::getInstance(), element);
    ASSERT_NE(pageView, nullptr);
    EXPECT_TRUE(pageView->isClippingEnabled());
    EXPECT_TRUE(pageView->getContentSize().equals(quillon::Size(8, 9)));
}

TEST_F(ViewReadersTest, oldJsonAndBinaryKeys) {
    struct JsonCase {
        bool list;
        const char* json;
        Direction direction;
        float innerWidth;
    };
    // The default direction differs: vertical for a scroll view, horizontal for a list. Fractions
    // are cut, so 2.9 reads as 2 and 1.9 as 1. The large values test different limits: the long
    // row of sevens fits a float but not an int, -3e9 lies below the smallest 32-bit int of about
    // -2.1e9, and 1e300 does not even fit a float.
    const JsonCase jsonCases[] = {
        {false, "{}", Direction::VERTICAL, 200},
        {false, R"({"direction": 2.9, "innerWidth": 400})", Direction::HORIZONTAL, 400},
        {true, "{}", Direction::HORIZONTAL, 200},
        {true, R"({"direction": 1.9})", Direction::VERTICAL, 200},
        // past an int: no direction, read without converting a float that does not fit
        {false, R"({"direction": 17777777777777777777777777777777777})", Direction::NONE, 200},
        {true, R"({"direction": 17777777777777777777777777777777777})", Direction::NONE, 200},
        {true, R"({"direction": -3e9})", Direction::NONE, 200},
        {false, R"({"direction": 1e300})", Direction::NONE, 200},
    };
    for (const JsonCase& c : jsonCases) {
        // Both kinds are held as a ScrollView pointer, so one loop can cover them; the list flag
        // has to choose the widget and its reader together.
        ScrollView* view = c.list ? ListView::create() : ScrollView::create();
        readJson(c.list ? ListViewReader::getInstance() : ScrollViewReader::getInstance(), view, c.json);
        EXPECT_EQ(view->getDirection(), c.direction) << c.json;
        EXPECT_EQ(view->getInnerContainerSize().width, c.innerWidth) << c.json;
        EXPECT_EQ(view->getBackGroundColorType(), quillon::ui::Layout::BackGroundColorType::SOLID) << c.json;
        if (c.list) {
            // The flag guarantees that the object was created as a list, so the cast result is
            // used without a null check.
            EXPECT_EQ(dynamic_cast<ListView*>(view)->getGravity(), Gravity::TOP) << c.json;
        }
    }

    ListView* list = ListView::create();
    // The binary route keeps the margin's fraction, 4.5, where the XML table cuts it. No
    // innerWidth is given, so the inner container takes the default of 200 with the given height
    // of 90, although the list itself is only 50 wide.
    readBinary(ListViewReader::getInstance(), list,
               {{"ignoreSize", "0"}, {"width", "50"}, {"height", "40"}, {"innerHeight", "90"}, {"direction", "1"},
                {"bounceEnable", "1"}, {"gravity", "2"}, {"itemMargin", "4.5"}});
    EXPECT_EQ(list->getDirection(), Direction::VERTICAL);
    EXPECT_TRUE(list->isBounceEnabled());
    EXPECT_EQ(list->getGravity(), Gravity::CENTER_HORIZONTAL);
    EXPECT_EQ(list->getItemsMargin(), 4.5f);
    EXPECT_TRUE(list->getInnerContainerSize().equals(quillon::Size(200, 90)));
}

}  // namespace
}  // namespace quillwork::testing
