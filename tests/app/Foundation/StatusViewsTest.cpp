// The status toast, the loading overlay and the empty-state poster.
#include <gtest/gtest.h>

#include <thread>

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRHTMLViewController.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRPosterView.h"
#include "app/Foundation/ZRZestrelLoadingView.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/ImageNamed.h"
#include "tests/app/Foundation/ShellFixture.h"

using zestrel::testing::ShellTest;

class StatusViewsTest : public ShellTest {};

TEST_F(StatusViewsTest, ToastShowsOnTheFrontNormalWindowForItsTimeThenGoes) {
    // This window is made key after the fixture's and is above it, so a choice by key or topmost
    // window would pick it. The toast goes by the window level.
    auto alertWindow = std::make_shared<phone::Window>();
    alertWindow->setWindowLevel(phone::Window::kLevelAlert);
    alertWindow->makeKeyAndVisible();
    auto& hud = *ZRHUD::sharedView();
    // Joined at once, so the request is already waiting when the main queue is run below.
    std::thread([] { ZRHUD::showWithStatus("网络有点问题哦…"); }).join();
    EXPECT_EQ(hud.superview(), nullptr);  // queued on the main queue
    advance(0);
    ASSERT_EQ(hud.superview(), window.get());  // not the alert level window
    EXPECT_EQ(hud.statusLabel()->text(), "网络有点问题哦…");
    const phone::Size text = hud.statusLabel()->frame().size;
    // The box follows the measured text, with 74 points added to its width and 42 to its height.
    EXPECT_EQ(hud.hudView()->frame().size, phone::Size(text.width + 74, text.height + 42));
    EXPECT_EQ(hud.hudView()->frame().center(), hud.bounds().center());
    // Its full-screen view takes the touches meant for the screen beneath.
    EXPECT_EQ(window->hitTest({10, 10}), &hud);

    // The toast takes 0.3 seconds to appear, 1.5 to stay and 0.3 to fade, 2.1 together. At 2.0 it
    // is still fading, and at 2.2 it is gone.
    advance(0.3 + 1.5 + 0.2);
    EXPECT_EQ(hud.superview(), window.get());
    advance(0.2);
    EXPECT_EQ(hud.superview(), nullptr);
    // The fade ends at zero opacity, so it has to be set back, or the next toast on this shared
    // view would be invisible.
    EXPECT_EQ(hud.alpha(), 1);
}

TEST_F(StatusViewsTest, LongTextsWrapAndALaterTextReplacesTheFirst) {
    auto& hud = *ZRHUD::sharedView();
    ZRHUD::showWithStatus("想要修改体重，就去打张体重卡吧！这一行文字比较长，要换行");
    advance(0);
    EXPECT_LE(hud.statusLabel()->frame().width(), ZRHUD::kMaxTextWidth);
    // A height above 30 shows that the text took more than one line.
    EXPECT_GT(hud.statusLabel()->frame().height(), 30);
    advance(1);
    ZRHUD::showWithStatus("短");
    advance(0);
    EXPECT_EQ(hud.statusLabel()->text(), "短");
    // The box is measured again for the new text and does not keep the width of the long one.
    EXPECT_LT(hud.hudView()->frame().width(), 166 + 74);
    // The first call's dismissal ends first and takes the toast away, whatever it shows.
    advance(0.3 + 1.5 + 0.3 - 1);
    // This is 2.1 seconds after the first call but just 1.1 after the second, so the later text
    // gets less than its own full time.
    EXPECT_EQ(hud.superview(), nullptr);
}

// Eleven characters are one too many for a line of the toast: they go six over five, not ten
// over one.
TEST_F(StatusViewsTest, ToastTextOfTwoLinesBreaksThemEvenly) {
    auto& hud = *ZRHUD::sharedView();
    ZRHUD::showWithStatus("该网页无法在应用内打开");
    advance(0);
    phone::Label& label = *hud.statusLabel();
    const phone::Size size = label.frame().size;
    // Measured with a width no text will reach, which gives the size of the whole text on one
    // line.
    const phone::Size oneLine = label.sizeThatFits({1e6, 9999});
    ASSERT_GT(oneLine.width, ZRHUD::kMaxTextWidth);
    // Narrowing the label to even out the lines must not cost a further line.
    EXPECT_EQ(size.height, label.sizeThatFits({ZRHUD::kMaxTextWidth, 9999}).height) << "as many lines as at the widest";
    EXPECT_GT(size.height, oneLine.height);
    // Six of the eleven characters set the width of the longer line; the 1 leaves room for
    // rounding.
    EXPECT_LE(size.width, 6 * oneLine.width / 11 + 1);
    EXPECT_GT(label.sizeThatFits({size.width - 2, 9999}).height, size.height) << "nothing narrower keeps two lines";
    EXPECT_EQ(hud.hudView()->frame().size, phone::Size(size.width + 74, size.height + 42));
    // Runs past the toast's 2.1 seconds, so the shared view has left the window before the test
    // ends.
    advance(2.2);
}

// The failed page's toast: "~" after Chinese, in a shorter face, stays on a line of the text
// instead of alone under ten characters.
TEST_F(StatusViewsTest, ToastOfAFailedPageKeepsItsTildeWithTheText) {
    auto& hud = *ZRHUD::sharedView();
    ZRHUD::showWithStatus(ZRHTMLViewController::kLoadFailedMessage);
    advance(0);
    phone::Label& label = *hud.statusLabel();
    const double width = label.frame().width();
    // Lays out the shown text again at the label's width with its last characters cut off, and
    // counts the lines. The cut must not be longer than the text, since lengths are unsigned.
    const auto linesAt = [&](size_t cut) {
        phone::AttributedString text = label.displayedText();
        text = text.substring(phone::TextRange{0, text.length() - cut});
        return text.lineCount({width, 1e9});
    };
    ASSERT_EQ(linesAt(0), 2);
    // If two lines remain after three characters are cut, the last line held at least four, so the
    // mark is not alone there.
    EXPECT_EQ(linesAt(3), 2) << "the last line holds three characters or fewer";
    EXPECT_EQ(label.frame().height(), label.sizeThatFits({width, 9999}).height);
    advance(2.2);
}

TEST_F(StatusViewsTest, ToastWithoutAWindowStillRunsItsTiming) {
    // With its one window hidden, the toast has nowhere to go, yet its text is set and its steps
    // run as usual.
    window->setHidden(true);
    auto& hud = *ZRHUD::sharedView();
    ZRHUD::showWithStatus("没有窗口");
    advance(0);
    EXPECT_EQ(hud.superview(), nullptr);
    EXPECT_EQ(hud.statusLabel()->text(), "没有窗口");
    advance(2.2);
    EXPECT_EQ(hud.alpha(), 1);  // its dismissal ran and set it back
}

TEST_F(StatusViewsTest, LoadingOverlayTurnsAndSweepsUntilHidden) {
    auto loading = std::make_shared<ZRZestrelLoadingView>("正在搜索中...", true);
    // On a screen of 375 by 667 the circle of 133 is centred on (187.5, 333.5).
    EXPECT_EQ(loading->circleView()->frame(), phone::Rect(187.5 - 66.5, 333.5 - 66.5, 133, 133));
    EXPECT_EQ(loading->zestrelView()->frame().size, phone::Size(69, 69));
    EXPECT_EQ(loading->statusLabel()->frame(), phone::Rect(0, loading->circleView()->frame().maxY() + 22, 375, 20));
    EXPECT_EQ(loading->statusLabel()->textColor(), ColorHelper::rgbColorWithRed(178, 178, 178));
    // The picture is 69 points square, so its middle is 34.5. The colour starts 75 points to the
    // left of that and 75 below.
    EXPECT_EQ(loading->colorLayer()->position(), phone::Point(34.5 - 75, 34.5 + 75));
    loading->show();
    EXPECT_EQ(loading->superview(), window.get());
    // The animations wait until the overlay has appeared, which takes 0.3 seconds and one more
    // turn of the main queue.
    EXPECT_TRUE(loading->circleView()->layer()->animationKeys().empty());
    advance(0.3);
    advance(0);
    auto rotate = std::dynamic_pointer_cast<phone::BasicAnimation>(loading->circleView()->layer()->animationForKey("rotate"));
    auto sweep = std::dynamic_pointer_cast<phone::BasicAnimation>(loading->colorLayer()->animationForKey("position"));
    ASSERT_TRUE(rotate && sweep);
    EXPECT_EQ(rotate->repeatCount, phone::BasicAnimation::kRepeatForever);
    EXPECT_FALSE(sweep->removedOnCompletion);
    // The sweep runs 106 points right and up along the diagonal, from (-40.5, 109.5) to (65.5,
    // 3.5).
    EXPECT_EQ(std::get<phone::Point>(*sweep->toValue), phone::Point(34.5 - 75 + 106, 34.5 + 75 - 106));
    advance(10);
    EXPECT_FALSE(loading->colorLayer()->animationKeys().empty());  // still going
    loading->hide();
    // Hiding stops both animations at once, while the overlay itself leaves the window after the
    // 0.3 second fade.
    EXPECT_TRUE(loading->circleView()->layer()->animationKeys().empty());
    EXPECT_TRUE(loading->colorLayer()->animationKeys().empty());
    advance(0.3);
    advance(0);
    EXPECT_EQ(loading->superview(), nullptr);
}

TEST_F(StatusViewsTest, PosterTypesFillPictureTextAndButton) {
    const double h = 22;
    ZRPosterView poster(100, h);
    // The second argument is the text's height. The picture takes 131 points and the gap 30, which
    // gives the 161 added to it.
    EXPECT_EQ(poster.frame(), phone::Rect(0, 100, 375, h + 161));
    EXPECT_TRUE(poster.addFriendBtn()->isHidden());
    // The button is centred at x = 110 and starts 30 below the text: 131 + 30 + 22 + 30 = 213.
    EXPECT_EQ(poster.addFriendBtn()->frame(), phone::Rect((375 - 155) / 2.0, 131 + 30 + h + 30, 155, 40));
    // Type 1 is 70 points taller than the others, the 30 point gap and the 40 point button,
    // although the button stays hidden until it is asked for.
    const struct {
        unsigned long type;
        const char* picture;
        const char* text;
        double height;
    } cases[] = {
        {0, "social_no_result_img_monkey.png", "网络有点问题哦…", h + 161},
        {1, "social_img_monkey.png", "一个人很孤单，找个朋友去狂欢？", h + 231},
        {5, "social_img_monkey.png", "啊，你还没有粉丝...", h + 161},
        {7, "social_no_result_img_monkey.png", "没找到耶，是不是打错了？", h + 161},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        poster.setPosterViewType(c.type);
        EXPECT_EQ(poster.posterImageView()->image(), phone::imageNamed(c.picture));
        EXPECT_EQ(poster.posterTextLabel()->text(), c.text);
        EXPECT_EQ(poster.frame().height(), c.height);
        EXPECT_TRUE(poster.addFriendBtn()->isHidden());
    }
    // Type 9 is the button alone: it moves to the top and the poster shrinks to its 40 points.
    poster.setPosterViewType(9);
    EXPECT_TRUE(poster.posterImageView()->isHidden());
    EXPECT_EQ(poster.frame().height(), 40);
    EXPECT_EQ(poster.addFriendBtn()->frame(), phone::Rect((375 - 155) / 2.0, 0, 155, 40));
    EXPECT_EQ(poster.addFriendBtn()->currentTitle(), std::optional<std::string>("创建自定义卡"));
    // Type 8 after 9 shows picture and text again, the button below them.
    poster.setPosterViewType(8);
    // The types share one set of views, so each must undo what the one before hid or moved. Here
    // the height is back to 22 + 231 = 253, the button's lower edge.
    EXPECT_FALSE(poster.posterImageView()->isHidden());
    EXPECT_FALSE(poster.posterTextLabel()->isHidden());
    EXPECT_EQ(poster.posterTextLabel()->text(), "哎呀，没有这张卡");
    EXPECT_EQ(poster.frame().height(), h + 231);
    EXPECT_FALSE(poster.addFriendBtn()->isHidden());
    // Another type only resets the height.
    poster.setPosterViewType(42);
    // The unknown type is stored all the same, and the text of type 8 stays, because no case
    // replaces it.
    EXPECT_EQ(poster.posterViewType(), 42u);
    EXPECT_EQ(poster.frame().height(), h + 161);
    EXPECT_EQ(poster.posterTextLabel()->text(), "哎呀，没有这张卡");
}

TEST_F(StatusViewsTest, PosterButtonTellsItsDelegate) {
    struct Delegate : ZRPosterViewDelegate {
        int taps = 0;
        void clickAddFriendsButtonShow() override { ++taps; }
    } delegate;
    auto poster = std::make_shared<ZRPosterView>(100, 22);
    window->addSubview(poster);
    poster->setPosterViewType(1);
    // Type 1 leaves the button hidden, so it has to be shown before a tap can reach it.
    poster->showAddFriendBtn();
    poster->setDelegate(&delegate);
    tap(poster->addFriendBtn()->convertPointToView(poster->addFriendBtn()->bounds().center(), nullptr));
    EXPECT_EQ(delegate.taps, 1);
    // The window keeps the poster beyond the end of this body, but the delegate is a local, so the
    // poster must let go of it here.
    poster->setDelegate(nullptr);
}
