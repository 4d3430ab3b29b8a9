/*
 * Drives the full-screen photo view with simulated taps and stepped time, first opened from a user
 * card's head image and then added straight to a root view. The first test is one continuous
 * session, so each zoom check starts from the scale and offset the previous step left. Closing is
 * judged by the photo leaving its parent's subviews, once enough time has been advanced.
 */
#include <gtest/gtest.h>

#include "app/photo/ZRPhotoScrollView.h"
#include "app/social/ZRUserPopupView.h"
#include "phone/ui/ViewController.h"
#include "tests/app/Foundation/ShellFixture.h"

namespace {
class ZRPhotoScrollViewTest : public zestrel::testing::ShellTest {
protected:
    // Looks at direct children only and returns a borrowed pointer, so a null result also serves
    // as the sign that the photo has closed.
    ZRPhotoScrollView* photoIn(phone::View& v) {
        for (auto& s : v.subviews()) {
            if (auto* p = dynamic_cast<ZRPhotoScrollView*>(s.get())) return p;
        }
        return nullptr;
    }
};
}  // namespace

TEST_F(ZRPhotoScrollViewTest, TheCardsHeadImageOpensFullScreenAndASingleTapSendsItBack) {
    auto root = std::make_shared<phone::ViewController>();
    window->setRootViewController(root);
    window->layoutIfNeeded();
    auto card = std::make_shared<ZRUserPopupView>();
    card->setSnUser(std::make_shared<ZRSNSUser>());
    root->view()->addSubview(card);
    advance(0.4);
    const phone::Rect head = card->headerIV()->convertRectToView(card->headerIV()->bounds(), card.get());
    // The same rectangle in window coordinates, which the tap needs; the one above is in the
    // card's own, which headerRect is compared with.
    const phone::Rect r = card->headerIV()->convertRectToView(card->headerIV()->bounds(), nullptr);
    tap(phone::Point(r.midX(), r.midY()));
    auto* photo = photoIn(*card);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->headerRect(), head);
    EXPECT_EQ(photo->imageView()->image(), card->headerIV()->image());
    advance(0.4);
    EXPECT_EQ(static_cast<phone::View*>(photo)->frame(), card->bounds());

    // A double tap zooms in around the point tapped: that point comes to the middle.
    const phone::Rect f = static_cast<phone::View*>(photo)->frame();
    const phone::Point at = card->convertPointToView(phone::Point(100, 200), nullptr);
    tap(at);
    advance(0.1);
    tap(at);
    advance(0.6);
    EXPECT_DOUBLE_EQ(photo->zoomScale(), ZRPhotoScrollView::kMaximumZoom);
    EXPECT_DOUBLE_EQ(photo->currentScale(), ZRPhotoScrollView::kMaximumZoom);
    // At 3x the tapped x of 100 lies at 300 in the content, and taking off half the width centres
    // it: a 375-point width gives an offset of 112.5.
    EXPECT_NEAR(photo->contentOffset().x, 100 * 3 - f.width() / 2, 0.5);
    EXPECT_NEAR(photo->contentOffset().y, 200 * 3 - f.height() / 2, 0.5);
    EXPECT_EQ(photo->zoomRectForScale(3, phone::Point(100, 200)),
              phone::Rect(100 - f.width() / 6, 200 - f.height() / 6, f.width() / 3, f.height() / 3));
    // A second one goes back to 1x; so does one after a pinch that ended at 2x.
    tap(at);
    advance(0.1);
    tap(at);
    advance(0.6);
    EXPECT_DOUBLE_EQ(photo->zoomScale(), 1);
    EXPECT_DOUBLE_EQ(photo->currentScale(), 1);
    // Setting the scale directly stands in for the pinch. At 2x the double tap must zoom out, not
    // on to the maximum, and the point passed has no effect on the final offset.
    photo->setZoomScale(2);
    EXPECT_DOUBLE_EQ(photo->currentScale(), 2);
    photo->doubleGesture(phone::Point(300, 500));
    advance(0.6);
    EXPECT_DOUBLE_EQ(photo->zoomScale(), 1);
    EXPECT_EQ(photo->contentOffset(), phone::Point(0, 0));
    tap(phone::Point(187, 333));
    advance(0.5);  // the tap waits out a second one
    advance(0.4);
    EXPECT_EQ(photoIn(*card), nullptr);
    // Only the photo goes; the card beneath stays on screen.
    EXPECT_EQ(card->superview(), root->view().get());
}

// The taps are there from the start: a view never given a picture still closes. A single tap
// closes a zoomed view as it stands.
TEST_F(ZRPhotoScrollViewTest, ASingleTapClosesAViewWithoutAPictureAndLeavesTheZoomAlone) {
    auto root = std::make_shared<phone::ViewController>();
    window->setRootViewController(root);
    window->layoutIfNeeded();
    auto empty = std::make_shared<ZRPhotoScrollView>(root->view()->bounds());
    empty->setHeaderRect(phone::Rect(10, 10, 40, 40));
    root->view()->addSubview(empty);
    EXPECT_FALSE(empty->headerImage());
    tap(phone::Point(187, 333));
    // Covers both the wait for a possible second tap and the closing that follows, 0.5 and 0.4 in
    // the test above.
    advance(0.9);
    EXPECT_FALSE(empty->superview());

    auto picture = phone::Image::withColor(phone::Color(0.2, 0.4, 0.9, 1), phone::Size(300, 300));
    // The local shared pointer keeps the view alive after it leaves the screen, so its superview
    // and zoom can still be read.
    auto zoomed = std::make_shared<ZRPhotoScrollView>(root->view()->bounds());
    zoomed->setHeaderImage(picture);
    EXPECT_EQ(zoomed->headerImage(), picture);
    root->view()->addSubview(zoomed);
    window->layoutIfNeeded();
    zoomed->setZoomScale(2);
    tap(phone::Point(187, 333));
    advance(0.9);
    EXPECT_FALSE(zoomed->superview());
    EXPECT_DOUBLE_EQ(zoomed->zoomScale(), 2);
}
