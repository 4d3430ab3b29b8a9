// The navigation bar on a navigation stack, and the status bar over the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "Look.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationBar.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ScrollView.h"
#include "phone/ui/ViewController.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "UIFixture.h"

using namespace phone;
using phone::testing::keepLook;

namespace {

// A plain white screen whose status bar wishes are public fields, so a test can change them while
// the page is showing.
class Page : public ViewController {
public:
    explicit Page(std::string title, bool hideStatusBar = false) : hide(hideStatusBar) { setTitle(std::move(title)); }
    void loadView() override {
        setView(std::make_shared<View>(Screen::main().bounds()));
        view()->setBackgroundColor(Color::white());
    }
    bool prefersStatusBarHidden() const override { return hide; }
    StatusBarStyle preferredStatusBarStyle() const override { return style; }
    bool hide;
    StatusBarStyle style = StatusBarStyle::Default;
};

class ScrollPage : public Page {
public:
    using Page::Page;
    // Replaces the base version, so the scroll view itself is the controller's view. Its content
    // is far taller than the screen.
    void loadView() override {
        auto scroll = std::make_shared<ScrollView>(Screen::main().bounds());
        scroll->setContentSize(Size(375, 2000));
        setView(scroll);
    }
    // The cast is unchecked and holds because loadView above installs a ScrollView; giving this
    // page another view would break it.
    ScrollView& scroll() { return static_cast<ScrollView&>(*view()); }
};

// Pixels in the rect (stored pixels) within `tolerance` (0..255) of the colour.
int pixelsNear(const Image& img, const Rect& r, const Color& c, double tolerance = 40) {
    // The ranges are half-open, so rects that share an edge count no pixel twice. Callers
    // rendering at scale 2 must pass doubled coordinates.
    int n = 0;
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
            Color p = img.pixelColor(x, y);
            // Every channel must be close by itself, and alpha is not compared. With the default
            // of 40, white accepts channels from 215 up, which lets in some of the softened edges
            // of glyphs.
            if (std::fabs(p.red - c.red) * 255 <= tolerance && std::fabs(p.green - c.green) * 255 <= tolerance &&
                std::fabs(p.blue - c.blue) * 255 <= tolerance)
                ++n;
        }
    return n;
}

// Puts a navigation stack with one page in the window. Tests change the stack or an item, lay the
// window out, then read the bar's frames, since those are only current after a layout.
class NavigationBarTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        // Runs first because the window used below belongs to the base fixture.
        UiScreensTest::SetUp();
        root = std::make_shared<Page>("设置");
        nav = std::make_shared<NavigationController>(root);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
    }
    NavigationBar& bar() { return *nav->navigationBar(); }
    // Null when the title view is not a label, as with a custom title view, so tests assert it
    // before use.
    Label* titleLabel() { return dynamic_cast<Label*>(bar().titleView()); }
    // A null target means window coordinates, the space that taps and rendered pictures use.
    Rect inWindow(View* v) { return v->convertRectToView(v->bounds(), nullptr); }
    // Taps the middle of the view as last laid out, so a layout must come before it.
    void tapView(View* v) {
        Rect r = inWindow(v);
        tap(Point(r.midX(), r.midY()));
    }

    std::shared_ptr<Page> root;
    std::shared_ptr<NavigationController> nav;
};

TEST_F(NavigationBarTest, ShowsTheTopTitleUnderTheStatusBarAndItsBackButtonPops) {
    EXPECT_EQ(bar().frame(), Rect(0, 20, 375, 44)) << "below the status bar's strip";
    // The bar starts at y 20, and its background reaches up by the same 20 to cover the strip
    // behind the status bar.
    EXPECT_EQ(bar().backgroundExtension(), 20);
    ASSERT_TRUE(titleLabel());
    EXPECT_EQ(titleLabel()->text(), "设置");
    EXPECT_EQ(bar().backButton(), nullptr) << "the root has no way back";

    auto detail = std::make_shared<Page>("详情");
    nav->pushViewController(detail, true);
    // The new title and back button are checked before the transition has run: the bar's content
    // changes at the push, not at its end.
    window->layoutIfNeeded();
    ASSERT_TRUE(titleLabel());
    EXPECT_EQ(titleLabel()->text(), "详情");
    // Half of 375: the title is centred on the screen although only its left side holds a button.
    EXPECT_DOUBLE_EQ(inWindow(titleLabel()).midX(), 187.5);
    ASSERT_TRUE(bar().backButton());
    EXPECT_EQ(bar().backButtonTitle(), "设置");
    // A little more than the transition, so the picture and the tap meet a settled bar.
    advance(NavigationController::kTransitionDuration + 0.01);

    keepLook(Window::renderScreen(), "navigation-bar-pushed");
    tapView(bar().backButton());
    advance(NavigationController::kTransitionDuration + 0.01);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(titleLabel()->text(), "设置");
    EXPECT_EQ(bar().backButton(), nullptr);

    // A title set later shows at once.
    root->setTitle("我的");
    window->layoutIfNeeded();
    EXPECT_EQ(titleLabel()->text(), "我的");
}

// Uses a bar without a controller, with two items set directly. The title comes from the item
// below: its own back item wins, then its title, and 返回 stands in when that title is empty or too
// long to show.
TEST(NavigationBarBackTitle, NamesTheItemBelowOrFallsBack) {
    struct Case {
        const char* below;
        const char* backItem;  // the below item's own back button title, or null
        const char* shown;
    } cases[] = {
        {"设置", nullptr, "设置"},
        {"", nullptr, "返回"},
        {"一个特别特别特别长的上一页标题", nullptr, "返回"},
        {"设置", "回去", "回去"},
    };
    for (const Case& c : cases) {
        NavigationBar bar(Rect(0, 0, 375, 44));
        auto below = std::make_shared<NavigationItem>(c.below);
        // Set on the item below, since a back item describes the way back to its own screen, not
        // the way out of it.
        if (c.backItem) below->setBackBarButtonItem(BarButtonItem::create(c.backItem, nullptr));
        bar.setItems({below, std::make_shared<NavigationItem>("上面")});
        bar.layoutIfNeeded();
        EXPECT_EQ(bar.backButtonTitle(), c.shown) << c.below;
        ASSERT_TRUE(bar.backButton());
        // The spoken label follows the shown text, so the fallback is what gets read out as well.
        EXPECT_EQ(bar.backButton()->accessibilityLabel(), c.shown);
    }
}

// Counters tell which handler ran, so a tap that reached the wrong item, or both, would show.
TEST_F(NavigationBarTest, ItemsSitAtTheEdgesTakeTapsAndReplaceTheBackButton) {
    int saves = 0, closes = 0;
    auto page = std::make_shared<Page>("编辑资料");
    auto save = BarButtonItem::create("保存", [&](BarButtonItem&) { ++saves; });
    auto close = BarButtonItem::create("关闭", [&](BarButtonItem&) { ++closes; });
    page->navigationItem()->setRightBarButtonItem(save);
    page->navigationItem()->setLeftBarButtonItem(close);
    // Pushed without animation, so the next layout already gives the final places.
    nav->pushViewController(page, false);
    window->layoutIfNeeded();

    EXPECT_EQ(bar().backButton(), nullptr) << "a left item takes the back button's place";
    ASSERT_EQ(bar().leftItemViews().size(), 1u);
    ASSERT_EQ(bar().rightItemViews().size(), 1u);
    View* left = bar().leftItemViews()[0];
    View* right = bar().rightItemViews()[0];
    EXPECT_DOUBLE_EQ(left->frame().minX(), NavigationBar::kEdgeMargin);
    EXPECT_DOUBLE_EQ(right->frame().maxX(), 375 - NavigationBar::kEdgeMargin);
    // The item fills the bar's full height, which gives a small title a tall area to tap.
    EXPECT_DOUBLE_EQ(right->frame().height(), NavigationBar::kHeight);

    tapView(right);
    tapView(left);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(closes, 1);
    save->setEnabled(false);
    window->layoutIfNeeded();
    // Looked up again after the layout, so the test does not rely on the bar keeping the same view
    // for the item.
    tapView(bar().rightItemViews()[0]);
    EXPECT_EQ(saves, 1) << "a disabled item does nothing";

    // Supplementing: back button first, the left item after it; hiding it leaves the item alone.
    page->navigationItem()->setLeftItemsSupplementBackButton(true);
    window->layoutIfNeeded();
    ASSERT_TRUE(bar().backButton());
    EXPECT_DOUBLE_EQ(bar().leftItemViews()[0]->frame().minX(),
                     bar().backButton()->frame().maxX() + NavigationBar::kItemSpacing);
    page->navigationItem()->setHidesBackButton(true);
    window->layoutIfNeeded();
    EXPECT_EQ(bar().backButton(), nullptr);
}

// Covers both kinds of title: a label gives way to the buttons around it, while a custom view
// keeps the size it came with.
TEST_F(NavigationBarTest, TitleStaysBetweenTheItemsAndTitleViewsKeepTheirSize) {
    auto page = std::make_shared<Page>("一个放不下的非常非常非常非常非常长的标题文字");
    page->navigationItem()->setRightBarButtonItem(BarButtonItem::create("完成", nullptr));
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    Rect title = titleLabel()->frame();
    EXPECT_GE(title.minX(), bar().backButton()->frame().maxX());
    // The spacing belongs to the title's side of the gap; the 1e-9 allows for rounding in the
    // sums.
    EXPECT_LE(title.maxX(), bar().rightItemViews()[0]->frame().minX() - NavigationBar::kItemSpacing + 1e-9);

    auto custom = std::make_shared<View>(Rect(0, 0, 100, 30));
    page->navigationItem()->setTitleView(custom);
    window->layoutIfNeeded();
    EXPECT_EQ(bar().titleView(), custom.get());
    // Centred both ways: (375 - 100) / 2 = 137.5 and (44 - 30) / 2 = 7.
    EXPECT_EQ(custom->frame(), Rect(137.5, 7, 100, 30));
}

TEST_F(NavigationBarTest, HidingSlidesTheBarAwayAndTheStatusBarChoiceMovesIt) {
    nav->setNavigationBarHidden(true, true);
    // The controller reports hidden as soon as it is told, while the bar's own hidden flag is
    // checked only after the slide has run.
    EXPECT_TRUE(nav->isNavigationBarHidden());
    advance(NavigationController::kHideShowBarDuration / 2);
    // The presentation value is what is on screen in mid-animation. Position is the bar's centre:
    // 42 at rest (20 + 22), and -22 once the bar is wholly above the screen, so the bounds below
    // catch a bar that has not moved or has gone too far.
    double y = std::get<Point>(bar().layer()->presentationValueForKeyPath("position")).y;
    EXPECT_LT(y, 20 + 22.0);
    EXPECT_GT(y, -23.0);
    // Brings the total to one and a half durations, well past the end.
    advance(NavigationController::kHideShowBarDuration);
    window->layoutIfNeeded();
    EXPECT_TRUE(bar().isHidden());

    nav->setNavigationBarHidden(false);
    window->layoutIfNeeded();
    EXPECT_FALSE(bar().isHidden());
    EXPECT_EQ(bar().frame(), Rect(0, 20, 375, 44));

    // A top screen that hides the status bar has the bar at the very top.
    nav->pushViewController(std::make_shared<Page>("全屏", true), false);
    window->layoutIfNeeded();
    EXPECT_EQ(bar().frame(), Rect(0, 0, 375, 44));
    // With no status bar strip above it, the background has nothing more to cover.
    EXPECT_EQ(bar().backgroundExtension(), 0);
}

// The room for the bar is made in one of two ways, and not both: the scroll view's inset, or the
// content's frame.
TEST_F(NavigationBarTest, TranslucentBarInsetsTheScrollViewAndAnOpaqueOneMovesTheContentDown) {
    auto list = std::make_shared<ScrollPage>("列表");
    nav->pushViewController(list, false);
    window->layoutIfNeeded();
    EXPECT_EQ(list->view()->frame(), Rect(0, 0, 375, 667));
    // 64 is the 20 point strip plus the 44 point bar. The offset of -64 goes with it; an inset
    // alone would leave the first row under the bar.
    EXPECT_EQ(list->scroll().contentInset().top, 64);
    EXPECT_EQ(list->scroll().contentOffset().y, -64) << "the first row starts below the bar";

    nav->setNavigationBarHidden(true);
    window->layoutIfNeeded();
    // Hiding the bar takes back the whole 64, the strip's 20 included, and the offset returns with
    // it.
    EXPECT_EQ(list->scroll().contentInset().top, 0);
    EXPECT_EQ(list->scroll().contentOffset().y, 0);

    nav->setNavigationBarHidden(false);
    bar().setTranslucent(false);
    // Marks the stack's own view, so that its content is placed again for the opaque bar.
    nav->view()->setNeedsLayout();
    window->layoutIfNeeded();
    // The view now starts below the bar and is 667 - 64 = 603 high, so an inset would push the
    // rows down twice.
    EXPECT_EQ(list->view()->frame(), Rect(0, 64, 375, 603));
    EXPECT_EQ(list->scroll().contentInset().top, 0);
}

TEST_F(NavigationBarTest, TintColoursTheButtonsAndBarTintTheBackground) {
    auto page = std::make_shared<Page>("分享");
    page->navigationItem()->setRightBarButtonItem(
        std::make_shared<BarButtonItem>(BarButtonSystemItem::Action, nullptr));
    nav->pushViewController(page, false);
    // The colours lie far apart: their green channels are about 26 and 223, well beyond the
    // tolerance of 40, so the background is not counted as tint.
    const Color tint(0.9, 0.1, 0.1, 1), barColor = Color::fromRGB255(255, 223, 72);
    bar().setTintColor(tint);
    bar().setBarTintColor(barColor);
    window->layoutIfNeeded();

    ImagePtr img = Window::renderScreen(2);
    keepLook(img, "navigation-bar-tinted");
    // Turns points into the stored pixels of a picture rendered at scale 2.
    auto px = [](const Rect& r) { return Rect(r.x() * 2, r.y() * 2, r.width() * 2, r.height() * 2); };
    // A low floor rather than an exact count, because glyph edges blend into the background.
    EXPECT_GT(pixelsNear(*img, px(inWindow(bar().backButton())), tint), 20) << "the back chevron and title";
    EXPECT_GT(pixelsNear(*img, px(inWindow(bar().rightItemViews()[0])), tint), 20) << "the share glyph";
    EXPECT_TRUE(phone::test::pixelIs(*img, 2 * 300, 2 * 50, barColor)) << "between the title and the button";
    // Point (100, 3) lies above the bar's frame, so this colour can only come from the
    // background's extension.
    EXPECT_TRUE(phone::test::pixelIs(*img, 2 * 100, 2 * 3, barColor)) << "behind the status bar";
}

// Two sources are tried in turn: the controller in charge, through a push and then a presentation,
// and the application's own flag.
TEST_F(NavigationBarTest, StatusBarFollowsTheDecidingControllerAndTheApplicationFlag) {
    Application& app = Application::shared();
    EXPECT_TRUE(app.isStatusBarVisible());
    EXPECT_EQ(app.statusBarFrame(), Rect(0, 0, 375, 20));

    auto full = std::make_shared<Page>("全屏", true);
    nav->pushViewController(full, false);
    EXPECT_FALSE(app.isStatusBarVisible()) << "the navigation stack's top decides";
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(app.isStatusBarVisible());

    auto modal = std::make_shared<Page>("弹出", true);
    modal->style = StatusBarStyle::LightContent;
    root->presentViewController(modal, false);
    EXPECT_FALSE(app.isStatusBarVisible()) << "a full-screen presentation decides";
    // Nothing is told of the change, yet the next line expects the answer to follow, so the page's
    // wish must be read afresh on each query.
    modal->hide = false;
    EXPECT_TRUE(app.isStatusBarVisible());
    EXPECT_EQ(app.visibleStatusBarStyle(), StatusBarStyle::LightContent);
    // Black behind the strip makes the white glyphs countable.
    modal->view()->setBackgroundColor(Color::black());
    ImagePtr light = Window::renderScreen(2);
    keepLook(light, "status-bar-light");
    EXPECT_GT(pixelsNear(*light, Rect(0, 0, 750, 40), Color::white()), 50) << "light content on black";
    // The band just below the strip holds no white, which ties the pixels counted above to the
    // status bar and shows that the modal covers the white page under it.
    EXPECT_EQ(pixelsNear(*light, Rect(0, 40, 750, 200), Color::white()), 0);
    // Hands control back to a page that wants the status bar, so the flag alone hides it below.
    root->dismissViewControllerAnimated(false);

    // The answers change at once, although a slide is asked for.
    app.setStatusBarHidden(true, StatusBarAnimation::Slide);
    EXPECT_FALSE(app.isStatusBarVisible());
    EXPECT_EQ(app.statusBarFrame(), Rect::zero());
    // The bar's place depends on the strip's height, so the stack is marked for another layout
    // before its frame is read.
    nav->view()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(bar().frame().y(), 0) << "the bar moves up when the strip goes";
}

}  // namespace
