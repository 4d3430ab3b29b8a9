// What controls show: per-state button content and layout, label text and sizing, image views
// and their frame animations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "tests/phone/graphics/PixelAssertions.h"

using namespace phone;
using phone::test::inkPixels;
using phone::test::pixelIs;

namespace {

// Checks what buttons, labels and image views show, by reading their properties and frames and by
// sampling pixels of snapshots. Every test gets a freshly reset main run loop on a virtual clock,
// so animation frames change when a test advances time and not by real waiting. The reset at the
// end keeps timers and the virtual clock from reaching the next test. Button and label tests
// change one object step by step, so later expectations depend on the settings made before them.
class ControlsContent : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(5000);
    }
    void TearDown() override { RunLoop::main().reset(); }
};

}  // namespace

TEST_F(ControlsContent, ButtonValuesComeFromTheStateOrFallBackToNormal) {
    Button b(Rect(0, 0, 100, 40));
    // The two images differ as objects, and the checks below compare pointers, so a darkened copy
    // counts as a different image.
    ImagePtr normal = Image::withColor(Color(1, 0, 0, 1), Size(10, 10));
    ImagePtr selected = Image::withColor(Color(0, 1, 0, 1), Size(12, 12));
    b.setTitle("开始", ControlStateNormal);
    b.setTitle("暂停", ControlStateSelected);
    b.setTitleColor(Color(0, 0, 1, 1), ControlStateHighlighted);
    b.setImage(normal);
    b.setImage(selected, ControlStateSelected);

    EXPECT_EQ(b.titleLabel()->text(), "开始");
    EXPECT_EQ(b.currentTitleColor(), Color::white()) << "a custom button's default title colour";
    b.setSelected(true);
    EXPECT_EQ(b.titleLabel()->text(), "暂停");
    EXPECT_EQ(b.imageView()->image(), selected);
    b.setHighlighted(true);  // selected | highlighted has nothing of its own
    // The state is now the combination of both flags. It matches neither the selected title nor an
    // entry for highlighted alone, so the lookup goes to the normal title and not to the selected
    // one.
    EXPECT_EQ(b.titleLabel()->text(), "开始");
    EXPECT_EQ(b.titleColorForState(ControlStateHighlighted), Color(0, 0, 1, 1));
    EXPECT_NE(b.imageView()->image(), normal) << "the pressed look darkens the normal image";
    b.setAdjustsImageWhenHighlighted(false);
    // With the adjustment off the button hands out the very image that was set, not a copy of it.
    EXPECT_EQ(b.imageView()->image(), normal);
    b.setHighlighted(false);
    b.setSelected(false);
    // Clearing the normal title removes the last fallback, so the current title is empty, while
    // the entry for the selected state stays.
    b.setTitle(std::nullopt, ControlStateNormal);
    EXPECT_EQ(b.currentTitle(), std::nullopt);
    EXPECT_EQ(b.titleForState(ControlStateSelected), "暂停");
}

TEST_F(ControlsContent, ButtonPlacesImageAndTitleByAlignmentAndInsets) {
    auto b = std::make_shared<Button>(Rect(0, 0, 200, 40));
    b->setImage(Image::withColor(Color(1, 0, 0, 1), Size(20, 20)));
    b->setTitle("Go");
    b->layoutIfNeeded();
    // The title's width depends on the font, so it is measured once and the expected positions are
    // built from it.
    double tw = b->titleLabel()->frame().width();
    ASSERT_GT(tw, 5);
    Rect img = b->imageView()->frame();
    EXPECT_NEAR(img.x(), 100 - (20 + tw) / 2, 1e-9) << "the pair is centred";
    // The 20-point image is centred in the 40-point height: (40 - 20) / 2 = 10.
    EXPECT_EQ(img.y(), 10);
    EXPECT_NEAR(b->titleLabel()->frame().x(), img.maxX(), 1e-9);

    b->setImageEdgeInsets(EdgeInsets(0, 10, 0, 0));  // a centred image moves by half
    b->layoutIfNeeded();
    // A left inset of 10 shrinks the space from one side only, so its centre, and the image with
    // it, moves by 5.
    EXPECT_NEAR(b->imageView()->frame().x(), img.x() + 5, 1e-9);

    // The image inset is cleared first, otherwise it would add to the content inset tested next.
    b->setImageEdgeInsets(EdgeInsets());
    b->setContentHorizontalAlignment(ContentHorizontalAlignment::Right);
    b->setContentEdgeInsets(EdgeInsets(0, 0, 0, 15));
    b->layoutIfNeeded();
    // The right edge is 200 - 15 = 185. The title ends there and the image ends where the title
    // starts.
    EXPECT_NEAR(b->titleLabel()->frame().maxX(), 185, 1e-9);
    EXPECT_NEAR(b->imageView()->frame().maxX(), 185 - tw, 1e-9);

    Size fit = b->sizeThatFits(Size());
    // The wanted width is image, title and the right inset together; the empty size passed in does
    // not limit it.
    EXPECT_NEAR(fit.width, 20 + tw + 15, 1e-9);
    EXPECT_EQ(fit.height, 20);
}

TEST_F(ControlsContent, ButtonDrawsItsBackgroundImageStretched) {
    auto b = std::make_shared<Button>(Rect(0, 0, 40, 20));
    b->setBackgroundImage(Image::withColor(Color(0, 0, 1, 1)));
    b->setBackgroundImage(Image::withColor(Color(1, 0, 0, 1)), ControlStateDisabled);
    ImagePtr img = b->snapshotImage(1, false);
    // An image made from a colour alone is one point in size, so a blue pixel at (35, 15) appears
    // only if the image is stretched over the button.
    EXPECT_TRUE(pixelIs(*img, 35, 15, Color(0, 0, 1, 1)));
    b->setHighlighted(true);
    img = b->snapshotImage(1, false);
    EXPECT_TRUE(pixelIs(*img, 35, 15, Color(0, 0, 0.7, 1), 3)) << "darkened while pressed";
    b->setEnabled(false);
    img = b->snapshotImage(1, false);
    // Highlighted was not switched off before disabling. Plain red shows that the disabled image
    // wins and carries no darkening.
    EXPECT_TRUE(pixelIs(*img, 35, 15, Color(1, 0, 0, 1)));
}

TEST_F(ControlsContent, LabelSizesAndAttributes) {
    Label label(Rect(0, 0, 100, 100));
    EXPECT_EQ(label.sizeThatFits(Size(100, 100)), Size(0, 0));
    label.setText("这是一段会换行的中文说明文字");
    label.setFont(Font::systemFont(14));
    // A height of 0 does not squeeze the result; the label still reports the size its text needs.
    Size one = label.sizeThatFits(Size(100, 0));
    EXPECT_GT(one.width, 100) << "one line ignores the width";
    // The width is a whole number of points, rounded up so that the text is not cut by a fraction.
    EXPECT_EQ(one.width, std::ceil(one.width));
    label.setNumberOfLines(2);
    Size two = label.sizeThatFits(Size(100, 0));
    EXPECT_LE(two.width, 100);
    EXPECT_GT(two.height, one.height * 1.5);
    label.setNumberOfLines(0);
    // Fourteen characters of about 14 points each need roughly 196 points: two lines at a width of
    // 100, but about four at 60.
    EXPECT_GT(label.sizeThatFits(Size(60, 0)).height, two.height) << "any number of lines";

    // Attributed text keeps its ranges and takes the label's font and colour elsewhere.
    AttributedString s("12 km");
    TextAttributes red;
    red.color = Color(1, 0, 0, 1);
    // The range covers "12" only. Index 3 below is the "k", which has no attributes of its own and
    // so shows what the label fills in.
    s.addAttributes(red, TextRange{0, 2});
    label.setAttributedText(s);
    EXPECT_EQ(label.text(), "12 km");
    AttributedString shown = label.displayedText();
    EXPECT_EQ(*shown.attributesAt(0).color, Color(1, 0, 0, 1));
    EXPECT_EQ(*shown.attributesAt(3).color, Color::black());
    EXPECT_EQ(shown.attributesAt(3).font->pointSize(), 14);
    label.setText("plain");
    // Setting plain text drops the attributed text, so the red range cannot return on the new
    // string.
    EXPECT_FALSE(label.attributedText().has_value());
}

// Lines a text takes at `width` in the label's font; and whether the last of them holds more than
// the text's last `chars` characters (BMP text: a character is one unit).
namespace {
// A nonzero cut drops that many characters from the end before counting. If the count stays the
// same, the last line held more than the cut. The cut must not exceed the text's length, because
// the unsigned subtraction would wrap.
int linesAt(const Label& label, double width, size_t cut = 0) {
    AttributedString text = label.displayedText();
    if (cut) text = text.substring(TextRange{0, text.length() - cut});
    // The height is unlimited, so the width alone decides the number of lines.
    return text.lineCount(Size(width, std::numeric_limits<double>::infinity()));
}
}  // namespace

// The narrowest width that keeps the text's lines: lines about even, the last no lone character.
// A last line in another font than the rest ("~" after Chinese) counts as the line it is.
TEST_F(ControlsContent, LabelBalancedWidthEvensOutItsLines) {
    const struct {
        const char* text;
        Font font;
        double maxWidth;
        int lines;
        size_t lastHoldsMoreThan;
    } cases[] = {
        {"加载失败，请重新加载~", Font::boldSystemFont(16), 166, 2, 3},
        {"暂时还没有闹钟提醒，去添加个打卡目标吧！", Font::systemFont(17), 315, 2, 6},
        {"该网页无法在应用内打开", Font::boldSystemFont(16), 166, 2, 3},
        {"想要修改体重，就去打张体重卡吧！这一行文字比较长，要换行", Font::boldSystemFont(16), 166, 3, 5},
        {"Loading failed, please try again~", Font::boldSystemFont(16), 166, 2, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label label;
        label.setText(c.text);
        label.setFont(c.font);
        // Zero lifts the limit on lines, so the label can wrap as often as the width demands.
        label.setNumberOfLines(0);
        const double width = label.balancedWidth(c.maxWidth);
        ASSERT_EQ(linesAt(label, c.maxWidth), c.lines);
        EXPECT_LE(width, c.maxWidth);
        EXPECT_EQ(width, std::floor(width));
        EXPECT_EQ(linesAt(label, width), c.lines);
        // The balanced width is whole points, so one point less is the next candidate, and it must
        // already need another line.
        EXPECT_GT(linesAt(label, width - 1), c.lines) << "nothing narrower keeps the lines";
        // For the first text the cut is 3: without its last three characters it must still take
        // two lines, so the second line holds at least four.
        EXPECT_EQ(linesAt(label, width, c.lastHoldsMoreThan), c.lines) << "the last line holds too little";
    }
    // A text of one line keeps its own width; no text has none.
    Label one;
    one.setText("短");
    one.setFont(Font::boldSystemFont(16));
    one.setNumberOfLines(0);
    // The huge size leaves the text unconstrained, so the balanced width of a single line is its
    // natural width.
    EXPECT_EQ(one.balancedWidth(166), one.sizeThatFits({1e6, 9999}).width);
    EXPECT_EQ(Label().balancedWidth(166), 0);
}

TEST_F(ControlsContent, LabelShrinksToFitItsWidthWhenAsked) {
    auto label = std::make_shared<Label>(Rect(0, 0, 60, 30));
    label->setText("WWWWWWWWWWWW");
    label->setFont(Font::systemFont(20));
    label->setLineBreakMode(LineBreakMode::Clipping);
    // Both pictures come from the same label, before and after the setting, so the size of the
    // text is the only difference.
    ImagePtr cut = label->snapshotImage(1, false);
    label->setAdjustsFontSizeToFitWidth(true);
    ImagePtr shrunk = label->snapshotImage(1, false);
    // Shrunk text leaves the rows near the top and bottom empty that the big one inks.
    EXPECT_GT(inkPixels(*cut, 0, 0, 60, 9), 0);
    EXPECT_EQ(inkPixels(*shrunk, 0, 0, 60, 9), 0);
    // Guards the check above, which a label that drew nothing would also pass.
    EXPECT_GT(inkPixels(*shrunk, 0, 0, 60, 30), 20);
}

TEST_F(ControlsContent, ImageViewAnimatesFramesOnTheRunLoopClock) {
    std::vector<ImagePtr> frames;
    for (double g : {0.1, 0.5, 0.9}) frames.push_back(Image::withColor(Color(g, g, g, 1)));
    ImagePtr still = Image::withColor(Color(1, 0, 0, 1));
    auto iv = std::make_shared<ImageView>(still);
    EXPECT_EQ(iv->frame(), Rect(0, 0, 1, 1));
    EXPECT_FALSE(iv->isUserInteractionEnabled());
    iv->setAnimationImages(frames);
    // Three frames share one second, about 0.333 s each. The checks fall at 0.4 (second frame),
    // 0.7 (third), 1.1 (first again) and 2.1, which is past both rounds.
    iv->setAnimationDuration(1.0);
    iv->setAnimationRepeatCount(2);
    iv->startAnimating();
    EXPECT_TRUE(iv->isAnimating());
    EXPECT_EQ(iv->displayedImage(), frames[0]);
    RunLoop::main().advance(0.4);
    EXPECT_EQ(iv->displayedImage(), frames[1]);
    EXPECT_EQ(iv->layer()->contents(), frames[1]) << "the layer shows the frame";
    RunLoop::main().advance(0.3);
    EXPECT_EQ(iv->displayedImage(), frames[2]);
    RunLoop::main().advance(0.4);
    EXPECT_EQ(iv->displayedImage(), frames[0]) << "second round";
    RunLoop::main().advance(1.0);
    EXPECT_FALSE(iv->isAnimating()) << "two rounds, then it stops";
    // Once the rounds are over the layer gets the still image back instead of keeping the last
    // frame.
    EXPECT_EQ(iv->layer()->contents(), still);

    // A repeat count of 0 runs until stopped: after more than ten rounds the view is still
    // animating.
    iv->setAnimationRepeatCount(0);
    iv->startAnimating();
    RunLoop::main().advance(10.2);
    EXPECT_TRUE(iv->isAnimating());
    iv->stopAnimating();
    EXPECT_EQ(iv->displayedImage(), still);
    iv.reset();
    RunLoop::main().advance(1.0);  // no timer left behind calling into a dead view
}

TEST_F(ControlsContent, ImageViewStartedInItsConstructorStillChangesFrames) {
    // A subclass may start its animation before any shared_ptr holds it.
    struct Playing : ImageView {
        explicit Playing(std::vector<ImagePtr> frames) : ImageView(Rect(0, 0, 2, 2)) {
            setAnimationImages(std::move(frames));
            setAnimationDuration(1.0);
            // No shared_ptr owns the object until make_shared returns, so a weak reference taken
            // from it here would be empty. The timer must still find the view later.
            startAnimating();
        }
    };
    std::vector<ImagePtr> frames;
    for (double g : {0.1, 0.5}) frames.push_back(Image::withColor(Color(g, g, g, 1)));
    // The constructor takes the vector by value, so its move empties a copy and the frames here
    // remain available for comparison.
    auto iv = std::make_shared<Playing>(frames);
    EXPECT_EQ(iv->layer()->contents(), frames[0]);
    // Two frames last 0.5 s each: 0.6 s falls in the second, and 1.1 s in the first of the next
    // round.
    RunLoop::main().advance(0.6);
    EXPECT_EQ(iv->layer()->contents(), frames[1]);
    RunLoop::main().advance(0.5);
    EXPECT_EQ(iv->layer()->contents(), frames[0]);
    iv.reset();
    RunLoop::main().advance(1.0);
}
