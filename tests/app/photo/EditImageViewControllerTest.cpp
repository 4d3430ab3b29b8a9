// The crop editor by touches: where a photo lies at load, drags and pinches pushed back over the
// window, quarter turns, the cut handed to the delegate, and the copy of a large photo it shows.
#include <gtest/gtest.h>

#include "app/photo/EditImageViewController.h"
#include "phone/graphics/GraphicsContext.h"
#include "tests/app/photo/PhotoScreensFixture.h"
#include "tests/phone/graphics/PixelAssertions.h"

using zestrel::testing::PhotoScreensTest;

namespace {

constexpr double kEditW = 375;
constexpr double kEditY = (667 - 60 - kEditW - 64) / 2 + 64;  // 148

// Left half red, right half blue.
phone::ImagePtr halvesPhoto(int w, int h) {
    phone::GraphicsContext ctx(phone::Size(w, h), 1, true);
    ctx.setFillColor(phone::Color(1, 0, 0, 1));
    ctx.fillRect(phone::Rect(0, 0, w / 2.0, h));
    ctx.setFillColor(phone::Color(0, 0, 1, 1));
    ctx.fillRect(phone::Rect(w / 2.0, 0, w / 2.0, h));
    return ctx.makeImage();
}

struct CutCatcher : EditImageViewControllerDelegate {
    phone::ImagePtr cut;
    int calls = 0;
    void editImageViewController(EditImageViewController&, const phone::ImagePtr& image) override {
        cut = image;
        ++calls;
    }
};

class EditImageViewControllerTest : public PhotoScreensTest {
protected:
    std::shared_ptr<EditImageViewController> open(phone::ImagePtr photo) {
        editor = std::make_shared<EditImageViewController>();
        editor->originalImage = std::move(photo);
        editor->delegate = &catcher;
        nav = show(std::make_shared<phone::ViewController>());
        nav->setNavigationBarHidden(false);  // "下一步" is in the bar
        nav->pushViewController(editor, false);
        window->layoutIfNeeded();
        advance(0.1);
        return editor;
    }
    phone::Rect box() const { return editor->originalImageView()->frame(); }
    phone::Point centre() const { return phone::Point(kEditW / 2, kEditY + kEditW / 2); }
    CutCatcher catcher;
    std::shared_ptr<EditImageViewController> editor;
    std::shared_ptr<phone::NavigationController> nav;
};

TEST_F(EditImageViewControllerTest, APhotoCoversTheWindowAtLoadByItsShape) {
    struct Case {
        int w, h;
        phone::Rect frame;
    } cases[] = {
        {500, 500, phone::Rect(0, kEditY, kEditW, kEditW)},                          // fills the window exactly
        {800, 600, phone::Rect(-62.5, kEditY, 500, kEditW)},                    // kEditW high, wider
        {600, 800, phone::Rect(0, kEditY + kEditW / 2 - 250, kEditW, 500)},          // kEditW wide, higher
    };
    for (const Case& c : cases) {
        open(halvesPhoto(c.w, c.h));
        EXPECT_EQ(box(), c.frame) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(editor->kImageWHScale(), double(c.w) / c.h);
    }
    EXPECT_EQ(EditImageViewController::windowRect(), phone::Rect(0, kEditY, kEditW, kEditW));
    EXPECT_EQ(editor->topMask()->frame(), phone::Rect(0, 0, kEditW, kEditY));
    EXPECT_EQ(editor->bottomMask()->frame(), phone::Rect(0, kEditY + kEditW, kEditW, (667 - 60 - kEditW) / 2));
    EXPECT_EQ(editor->bottomBar()->frame(), phone::Rect(0, 667 - 60, kEditW, 60));
    EXPECT_EQ(editor->title(), "图片裁剪");
}

TEST_F(EditImageViewControllerTest, ADraggedCornerSnapsBackAndTheNextDragStartsAtItsFinger) {
    open(halvesPhoto(800, 600));
    drag(centre(), phone::Point(centre().x + 100, centre().y + 50));
    EXPECT_EQ(box(), phone::Rect(0, kEditY, 500, kEditW)) << "the top-left corner went back to the window's";
    // A second drag moves the photo by its own distance at most (the recognizer starts after a
    // few points), not by the way from where the last one ended (which would push it to -125).
    drag(phone::Point(100, 300), phone::Point(60, 300));
    EXPECT_LE(box().minX(), -20);
    EXPECT_GE(box().minX(), -40);
    EXPECT_EQ(box().minY(), kEditY);
    EXPECT_EQ(editor->lastPanPoint(), phone::Point(60, 300));
    // The pan point is the editor's own: a second editor starts with none.
    auto first = editor;
    open(halvesPhoto(800, 600));
    EXPECT_EQ(editor->lastPanPoint(), phone::Point(0, 0));
    EXPECT_EQ(first->lastPanPoint(), phone::Point(60, 300));
}

TEST_F(EditImageViewControllerTest, APinchTooSmallGrowsBackAndFourTurnsComeBackUpright) {
    open(halvesPhoto(800, 600));
    pinch(centre(), 200, 100);
    EXPECT_NEAR(box().size.width, 500, 1e-6);
    EXPECT_NEAR(box().size.height, kEditW, 1e-6);
    for (int turn = 1; turn <= 4; ++turn) {
        tapView(*editor->revolveButton());
        advance(0.4);
        EXPECT_EQ(editor->revolveCount(), turn);
        const phone::Rect b = box();
        EXPECT_TRUE(b.minX() <= 1e-6 && b.maxX() >= kEditW - 1e-6 && b.minY() <= kEditY + 1e-6 && b.maxY() >= kEditY + kEditW - 1e-6)
            << "turn " << turn << " leaves the window covered";
    }
    EXPECT_NEAR(editor->kImageWHScale(), 4.0 / 3, 1e-9);
    const phone::AffineTransform t = editor->originalImageView()->transform();
    EXPECT_NEAR(t.a, 1, 1e-9);
    EXPECT_NEAR(t.b, 0, 1e-9);
}

TEST_F(EditImageViewControllerTest, NextCutsTheWindowAtTwiceForTheDelegateAndLeaves) {
    open(halvesPhoto(500, 500));
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    tapView(*editor->nextButton());
    advance(0.5);
    ASSERT_EQ(catcher.calls, 1);
    ASSERT_TRUE(catcher.cut);
    EXPECT_EQ(catcher.cut->pixelWidth(), 750);
    EXPECT_EQ(catcher.cut->pixelHeight(), 750);
    EXPECT_EQ(catcher.cut->scale(), 1);
    // Neither the masks nor the grid: the photo's own colours up to its edges and across the
    // grid's lines (at a third of the width).
    EXPECT_TRUE(phone::test::pixelIs(*catcher.cut, 250, 2, phone::Color(1, 0, 0, 1), 4));
    EXPECT_TRUE(phone::test::pixelIs(*catcher.cut, 500, 250, phone::Color(0, 0, 1, 1), 4));
    EXPECT_TRUE(phone::test::pixelIs(*catcher.cut, 10, 747, phone::Color(1, 0, 0, 1), 4));
    EXPECT_EQ(editor->gridView()->superview(), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // A delegate that takes nothing: the editor leaves all the same.
    EditImageViewControllerDelegate silent;
    open(halvesPhoto(500, 500));
    editor->delegate = &silent;
    tapView(*editor->nextButton());
    advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    ASSERT_TRUE(editor->lastCut());
}

TEST_F(EditImageViewControllerTest, ALargePhotoIsShownByACopyOfTheScreensPixelsAndCutFromIt) {
    const phone::ImagePtr photo = halvesPhoto(2400, 1600);
    open(photo);
    const phone::ImagePtr shown = editor->originalImageView()->image();
    ASSERT_TRUE(shown);
    EXPECT_NE(shown, photo);
    EXPECT_EQ(shown->pixelWidth(), 1125);  // 562.5 points at @2x
    EXPECT_EQ(shown->pixelHeight(), 750);
    // Pinched larger, the photo gets a sharper copy, never more than the photo has.
    pinch(centre(), 100, 250);
    const phone::ImagePtr sharper = editor->originalImageView()->image();
    EXPECT_GT(sharper->pixelWidth(), 2000);
    EXPECT_LE(sharper->pixelWidth(), 2400);
    tapView(*editor->nextButton());
    advance(0.5);
    ASSERT_TRUE(catcher.cut);
    EXPECT_EQ(catcher.cut->pixelWidth(), 750);
    // The middle of the photo sits in the middle of the window: red left of it, blue right.
    EXPECT_TRUE(phone::test::pixelIs(*catcher.cut, 300, 375, phone::Color(1, 0, 0, 1), 4));
    EXPECT_TRUE(phone::test::pixelIs(*catcher.cut, 450, 375, phone::Color(0, 0, 1, 1), 4));
}

}  // namespace
