// The add-card control: its stacked pictures, the tap that asks for a card, and the left swipe
// that fans the stack out and back.
#include <gtest/gtest.h>

#include "app/calendar/ZRCalendarRecordAddButton.h"
#include "phone/ui/ImageNamed.h"
#include "tests/app/Foundation/ShellFixture.h"

namespace {

class AddCardControlTest : public zestrel::testing::ShellTest, public ZRCalendarRecordAddButtonDelegate {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        control = std::make_shared<ZRCalendarRecordAddButton>(phone::Rect(320, 280, 40, 103));
        control->setDelegate(this);
        window->addSubview(control);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        control->setDelegate(nullptr);
        control.reset();
        ShellTest::TearDown();
    }
    void addButtonDidClick() override { ++clicks; }
    void addButtonDidSlide() override {
        ++slides;
        xsWhenSlid = xs();
    }
    std::vector<double> xs() const {
        return {control->button()->frame().x(), control->firstEdge()->frame().x(), control->secondEdge()->frame().x()};
    }
    // A quick stroke whose last step makes it a swipe; the finger lifts at once.
    void swipe(double dx) {
        const phone::Point from(control->frame().midX(), control->frame().midY());
        window->touchDown(0, from);
        for (int step = 1; step <= 3; ++step) {
            advance(0.03);
            window->touchMove(0, phone::Point(from.x + dx * step / 3, from.y));
        }
        window->touchUp(0, phone::Point(from.x + dx, from.y));
        advance(0);
    }

    std::shared_ptr<ZRCalendarRecordAddButton> control;
    int clicks = 0, slides = 0;
    std::vector<double> xsWhenSlid;
};

TEST_F(AddCardControlTest, TheTabStandsInFrontOfTwoStretchedCardEdges) {
    const double H = 103;
    auto* button = control->button();
    EXPECT_EQ(button->frame(), phone::Rect(0, 0, 32, H));
    EXPECT_EQ(button->leftImageView()->frame(), phone::Rect(0, (H - 57) / 2, 20, 57));
    EXPECT_EQ(button->rightImageView()->frame(), phone::Rect(16, 0, 12, H));
    EXPECT_EQ(control->firstEdge()->frame(), phone::Rect(18, 0, 16, H));
    EXPECT_EQ(control->secondEdge()->frame(), phone::Rect(24, 0, 16, H));
    // Back to front: the far edge, the near edge, the tab.
    ASSERT_EQ(control->subviews().size(), 3u);
    EXPECT_EQ(control->subviews()[0].get(), control->secondEdge());
    EXPECT_EQ(control->subviews()[1].get(), control->firstEdge());
    EXPECT_EQ(control->subviews()[2].get(), button);

    const struct {
        const phone::ImagePtr& image;
        const char* name;
        phone::EdgeInsets caps;
    } stretched[] = {
        {button->rightImageView()->image(), "pic_card_add_right", {16, 6, 16, 6}},
        {button->rightImageView()->highlightedImage(), "pic_card_add_click_right", {16, 6, 16, 6}},
        {control->firstEdge()->image(), "pic_card_add_layer", {8, 6, 8, 6}},
        {control->secondEdge()->image(), "pic_card_add_layer", {14, 6, 14, 6}},
    };
    for (const auto& s : stretched) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.image);
        EXPECT_EQ(s.image->capInsets(), s.caps);
        EXPECT_EQ(s.image->size(), phone::imageNamed(s.name)->size());
    }
    EXPECT_EQ(button->leftImageView()->image(), phone::imageNamed("pic_card_add_left"));
    EXPECT_EQ(button->leftImageView()->highlightedImage(), phone::imageNamed("pic_card_add_click_left"));
}

TEST_F(AddCardControlTest, HoldingTheTabPressesBothItsPicturesAndATapAsksForACard) {
    auto* button = control->button();
    const phone::Point p = button->convertPointToView(phone::Point(10, 50), nullptr);
    window->touchDown(0, p);
    advance(0.05);
    EXPECT_TRUE(button->leftImageView()->isHighlighted());
    EXPECT_TRUE(button->rightImageView()->isHighlighted());
    EXPECT_EQ(clicks, 0);
    window->touchUp(0, p);
    advance(0);
    EXPECT_FALSE(button->leftImageView()->isHighlighted());
    EXPECT_FALSE(button->rightImageView()->isHighlighted());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(slides, 0);
}

TEST_F(AddCardControlTest, ALeftSwipeFansTheStackOutTellsTheDelegateAndLetsItFallBack) {
    swipe(-70);
    EXPECT_EQ(clicks, 0);  // the swipe is no tap
    // Out: the front 5 points, the edges 3 and 2; the delegate hears of it when they are there.
    EXPECT_EQ(xs(), (std::vector<double>{-5, 15, 22}));
    advance(0.2);
    EXPECT_EQ(slides, 0);
    advance(0.06);
    EXPECT_EQ(slides, 1);
    EXPECT_EQ(xsWhenSlid, (std::vector<double>{-5, 15, 22}));
    EXPECT_EQ(xs(), (std::vector<double>{0, 18, 24}));  // on the way back
    advance(0.26);
    EXPECT_EQ(slides, 1);

    // A swipe the other way does nothing; a second left swipe fans out again.
    swipe(70);
    advance(0.6);
    EXPECT_EQ(slides, 1);
    EXPECT_EQ(xs(), (std::vector<double>{0, 18, 24}));
    swipe(-70);
    advance(0.6);
    EXPECT_EQ(slides, 2);
    EXPECT_EQ(xs(), (std::vector<double>{0, 18, 24}));
}

}  // namespace
