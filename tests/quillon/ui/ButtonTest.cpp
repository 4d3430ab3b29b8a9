// Buttons and image views driven by touches in real frames: the zoom of a single-image button
// and its title, the pressed image and its animation, the gray and disabled looks, titles and
// their fonts, image view sizes, nine-slicing and cap insets, and clones.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "UIFixture.h"
#include "quillon/2d/QLLabel.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UIImageView.h"
#include "quillon/ui/UIScale9Sprite.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::kBlack;
using quillon::testing::kBlue;
using quillon::testing::kGreen;
using quillon::testing::kRed;
using quillon::testing::sizeIs;
using quillon::testing::UITest;

namespace {

// A font file rather than a font name: the title test hands it over and then reads the size back
// from the label's TTF configuration, so the file has to exist at this path.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ButtonTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The corners of the rectangle are inclusive, so 0,0 to 39,19 fills the whole 40 by 20
        // image.
        image("red.png", 40, 20, "-fill '#ff0000' -draw 'rectangle 0,0 39,19'");
        image("green.png", 40, 20, "-fill '#00ff00' -draw 'rectangle 0,0 39,19'");
        image("blue.png", 40, 20, "-fill '#0000ff' -draw 'rectangle 0,0 39,19'");
        image("square.png", 100, 100, "-fill '#0000ff' -draw 'rectangle 0,0 99,99'");
    }
    // A button centred at (60, 60).
    Button* button(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "") {
        // An empty name is passed on as empty instead of going through path(), so the button gets
        // no image for that state.
        Button* b = Button::create(normal.empty() ? "" : path(normal), pressed.empty() ? "" : path(pressed),
                                   disabled.empty() ? "" : path(disabled));
        b->setPosition(Vec2(60, 60));
        scene->addChild(b);
        step();
        return b;
    }
    // The images are found by index, so these three helpers hold as long as the normal, pressed
    // and disabled images stay the first three protected children in this order.
    static Node* normalImage(Button* b) { return b->getProtectedChildren().at(0); }
    static Node* pressedImage(Button* b) { return b->getProtectedChildren().at(1); }
    static Node* disabledImage(Button* b) { return b->getProtectedChildren().at(2); }
};

}  // namespace

TEST_F(ButtonTest, ASingleImageButtonZoomsWhilePressedAndClicks) {
    Button* b = button("red.png");
    EXPECT_TRUE(sizeIs(b->getContentSize(), 40, 20));
    b->setTitleText("Go");
    int clicks = 0;
    b->addClickEventListener([&](Ref*) { ++clicks; });
    // 40 by 20 around (60, 60) covers 40 to 80 across and 50 to 70 up, which leaves (39, 70) just
    // off the corner. At 1.1 the image covers 38 to 82 and 49 to 71 and takes the pixel in.
    EXPECT_TRUE(pixelIs(39, 70, kBlack));
    press(60, 60);
    step();
    EXPECT_FLOAT_EQ(normalImage(b)->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(b->getTitleLabel()->getScaleX(), 1.1f);
    EXPECT_TRUE(pixelIs(39, 70, kRed));  // 22 to each side of the centre now
    look("button-pressed-zoom");
    release(60, 60);
    step();
    EXPECT_FLOAT_EQ(normalImage(b)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(b->getTitleLabel()->getScaleX(), 1.0f);
    EXPECT_EQ(clicks, 1);

    // The pressed scale is one plus the zoom, so 0 leaves it at 1. It is read before the release,
    // because afterwards it would be 1 whatever the zoom.
    b->setZoomScale(0);
    press(60, 60);
    EXPECT_FLOAT_EQ(normalImage(b)->getScale(), 1.0f);
    release(60, 60);
}

TEST_F(ButtonTest, APressedImageShowsInsteadAndAnimatesWhenAsked) {
    Button* b = button("red.png", "green.png");
    press(60, 60);
    step();
    EXPECT_TRUE(pixelIs(60, 60, kGreen));
    EXPECT_FALSE(normalImage(b)->isVisible());
    release(60, 60);
    step();
    EXPECT_TRUE(pixelIs(60, 60, kRed));

    // From here the pressed image grows over several frames. A scale strictly between 1 and 1.1
    // shows the growth is under way, and the later frames must stop at 1.1.
    b->setPressedActionEnabled(true);
    press(60, 60);
    step(2);  // a frame into the 0.05 s growth
    const float during = pressedImage(b)->getScale();
    EXPECT_GT(during, 1.0f);
    EXPECT_LT(during, 1.1f);
    step(4);
    EXPECT_FLOAT_EQ(pressedImage(b)->getScale(), 1.1f);
    release(60, 60);
    // No frame runs after the release: the scale drops back at once rather than shrinking over
    // time.
    EXPECT_FLOAT_EQ(pressedImage(b)->getScale(), 1.0f);
}

TEST_F(ButtonTest, DisabledShowsTheDisabledImageOrTheNormalOneInGray) {
    Button* grayed = button("red.png");
    grayed->setEnabled(false);
    step();
    // Pure red turns into equal channels of 0x36, that is 54 of 255, give or take 3. There is no
    // disabled image, so the gray has to come from the normal one.
    EXPECT_TRUE(quillon::testing::near(pixel(60, 60), 0x363636FF, 3));
    auto* normal = static_cast<Scale9Sprite*>(normalImage(grayed));
    EXPECT_EQ(normal->getState(), Scale9Sprite::State::GRAY);
    tap(60, 60);  // disabled: no touch
    // The next button takes the same spot, so the gray one must go first or the pixels below could
    // be its own.
    scene->removeChild(grayed);

    Button* withImage = button("red.png", "", "blue.png");
    withImage->setEnabled(false);
    step();
    EXPECT_TRUE(pixelIs(60, 60, kBlue));
    EXPECT_TRUE(disabledImage(withImage)->isVisible());
    withImage->setEnabled(true);
    step();
    EXPECT_TRUE(pixelIs(60, 60, kRed));
}

TEST_F(ButtonTest, TitleSizeFontAndColour) {
    Button* b = Button::create();
    EXPECT_EQ(b->getTitleLabel(), nullptr);
    b->setTitleText("");  // the same text: no label made
    EXPECT_EQ(b->getTitleLabel(), nullptr);
    EXPECT_EQ(b->getTitleColor(), Color3B::WHITE);
    // The size is cut, not rounded, to a whole number. It is kept although no label exists yet,
    // and the label made later shows the 12 in its configuration.
    b->setTitleFontSize(12.9f);
    EXPECT_EQ(b->getTitleFontSize(), 12);
    b->setTitleText("Start");
    // A button without an image is as large as its title.
    EXPECT_TRUE(sizeIs(b->getVirtualRendererSize(), b->getTitleLabel()->getContentSize().width,
                       b->getTitleLabel()->getContentSize().height));
    EXPECT_GT(b->getContentSize().width, 0);
    b->setTitleFontName(kDejaVu);
    EXPECT_EQ(b->getTitleFontName(), kDejaVu);
    EXPECT_EQ(b->getTitleLabel()->getTTFConfig().fontSize, 12);
    b->setTitleFontName("Thonburi");  // not a file: a system font
    EXPECT_EQ(b->getTitleFontName(), "Thonburi");
    b->setTitleColor(Color3B(10, 20, 30));
    EXPECT_EQ(b->getTitleColor(), Color3B(10, 20, 30));
}

// A title size no int holds, as a damaged scene gives, is cut to the int's range (NaN to 0)
// rather than converted undefined, and the title still lays out.
TEST_F(ButtonTest, TitleSizesPastAnIntAreCut) {
    // A float cannot hold INT_MAX and rounds it to 2147483648. The same happens to 2147483647.0f,
    // which is therefore already one past the largest int and has to be cut as well.
    struct Case {
        float size;
        float kept;
    } cases[] = {
        {std::nanf(""), 0},
        {3e9f, static_cast<float>(INT_MAX)},
        {2147483647.0f, static_cast<float>(INT_MAX)},
        {-3e9f, static_cast<float>(INT_MIN)},
    };
    for (const Case& c : cases) {
        Button* b = Button::create();
        b->setTitleFontSize(c.size);
        EXPECT_EQ(b->getTitleFontSize(), c.kept) << c.size;
        b->setTitleText("W");
        EXPECT_LE(b->getTitleLabel()->getContentSize().height, 8192) << c.size;
    }
}

TEST_F(ButtonTest, NineSlicingTurnsIgnoreSizeOffAndBackOn) {
    Button* b = button("red.png");
    b->setScale9Enabled(true);
    EXPECT_FALSE(b->isIgnoreContentAdaptWithSize());
    b->ignoreContentAdaptWithSize(true);  // refused while sliced
    EXPECT_FALSE(b->isIgnoreContentAdaptWithSize());
    // 80 by 40 around (60, 60) covers 20 to 100 and 40 to 80, so (25, 45) is red only when the
    // image really stretches.
    b->setContentSize(Size(80, 40));
    step();
    EXPECT_TRUE(pixelIs(25, 45, kRed));
    b->setScale9Enabled(false);
    EXPECT_TRUE(b->isIgnoreContentAdaptWithSize());
    EXPECT_TRUE(sizeIs(b->getContentSize(), 40, 20));
}

TEST_F(ButtonTest, ACloneLooksAndActsLikeItsModel) {
    Button* model = button("red.png", "green.png");
    model->setTitleText("A");
    model->setZoomScale(0.3f);
    auto* copy = dynamic_cast<Button*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTitleText(), "A");
    EXPECT_FLOAT_EQ(copy->getZoomScale(), 0.3f);
    EXPECT_TRUE(copy->isTouchEnabled());
    // The model leaves first, so the pixels below can come from the copy alone. The copy's
    // position is not set here; it has to arrive with the clone.
    scene->removeChild(model);
    scene->addChild(copy);
    step();
    EXPECT_TRUE(pixelIs(45, 60, kRed));  // beside the title
    press(60, 60);
    step();
    EXPECT_TRUE(pixelIs(45, 60, kGreen));
    release(60, 60);
}

TEST_F(ButtonTest, ImageViewTakesTheImageSizeUnlessItHasOne) {
    ImageView* natural = ImageView::create(path("square.png"));
    EXPECT_TRUE(sizeIs(natural->getContentSize(), 100, 100));
    EXPECT_FALSE(natural->isTouchEnabled());

    ImageView* sized = ImageView::create();
    sized->ignoreContentAdaptWithSize(false);
    // The size is set before the image is loaded, and loading must not overwrite it.
    sized->setContentSize(Size(30, 30));
    sized->loadTexture(path("square.png"));
    EXPECT_TRUE(sizeIs(sized->getContentSize(), 30, 30));
    sized->loadTexture("");  // ignored
    EXPECT_EQ(sized->getTextureFile(), path("square.png"));

    ImageView* unsized = ImageView::create();
    // Ignoring is off but no size was given, so the image's 100 by 100 is taken rather than
    // leaving the view empty.
    unsized->ignoreContentAdaptWithSize(false);
    unsized->loadTexture(path("square.png"));
    EXPECT_TRUE(sizeIs(unsized->getContentSize(), 100, 100));
}

TEST_F(ButtonTest, ImageViewSlicingAndInsets) {
    ImageView* v = ImageView::create(path("square.png"));
    // Insets larger than the 100 by 100 image shrink to one pixel at its middle: 100 / 2 = 50 in
    // both directions.
    v->setCapInsets(Rect(0, 0, 500, 500));
    EXPECT_TRUE(v->getCapInsets().equals(Rect(50, 50, 1, 1)));
    v->setScale9Enabled(true);
    EXPECT_FALSE(v->isIgnoreContentAdaptWithSize());
    v->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(v->isIgnoreContentAdaptWithSize());
    auto* renderer = static_cast<Scale9Sprite*>(v->getVirtualRenderer());
    EXPECT_TRUE(renderer->getCapInsets().equals(Rect(50, 50, 1, 1)));  // handed on once sliced
    v->setContentSize(Size(60, 40));
    v->setPosition(Vec2(60, 60));
    scene->addChild(v);
    step();
    EXPECT_TRUE(pixelIs(35, 45, kBlue));
    EXPECT_TRUE(pixelIs(25, 45, kBlack));
    v->setScale9Enabled(false);
    EXPECT_TRUE(v->isIgnoreContentAdaptWithSize());

    // The copy is made after slicing was switched off: it keeps the insets, but its size is the
    // image's again and not the 60 by 40.
    auto* copy = dynamic_cast<ImageView*>(v->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isScale9Enabled());
    EXPECT_TRUE(copy->getCapInsets().equals(Rect(50, 50, 1, 1)));
    EXPECT_TRUE(sizeIs(copy->getContentSize(), 100, 100));
}
