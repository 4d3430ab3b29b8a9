// The web page screen: its layout, the pages it may show, loading, refusing and failing; and
// the blur transition of presented screens.
#include "app/Foundation/ZRHTMLViewController.h"

#include <gtest/gtest.h>

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRBlurEffectAnimatedTransition.h"
#include "app/Foundation/ZRNavigationController.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/VisualEffectView.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/support/ApiDouble.h"

using zestrel::testing::ApiDouble;
using zestrel::testing::ShellTest;

namespace {

// Each link is tapped through its id. The relative one resolves against the address the page came
// from, so it stays on an accepted origin, while the other two must be refused, one for its host
// and one for its scheme alone.
const char* const kFaqPage = R"(<html><head><title>常见问题</title></head><body>
    <h1>常见问题</h1><p>如何打卡？每天点一下。</p>
    <p><a id="answer" href="/faq/answer.html">下一页</a></p>
    <p><a id="outside" href="https://elsewhere.example/x.html">别处</a></p>
    <p><a id="plain" href="http://www.zestrel.example/faq.html">明文</a></p></body></html>)";

}  // namespace

// Serves the pages from the API double and names that server in the settings as an extra origin,
// so that plain http from it is accepted while the https rule holds for the others. The blur tests
// at the end use only the window and leave `nav` and `screen` null.
class ZRHTMLViewControllerTest : public ShellTest {
protected:
    // The order matters: the settings are saved before they are replaced, and the double is
    // started before its base URL is put into them.
    void SetUp() override {
        ShellTest::SetUp();
        saved = ZRAppConfig::settings();
        api.start();
        api.page("/faq/index.html", kFaqPage);
        api.page("/faq/answer.html", "<title>答案</title><p>第二页的答案。</p>");
        ZRAppSettings s = saved;
        s.productionServer = "https://api.zestrel.example";
        s.productWebURL = "https://www.zestrel.example";
        s.makerWebURL = "https://www.wexfordlyn.example/about";
        s.extraWebPageOrigins = {api.baseURL()};
        ZRAppConfig::setSettings(s);
    }
    // The load is stopped while the screen still exists, and the screen goes before the server it
    // loads from. The saved settings are put back because they are shared by the whole process.
    // The null checks serve the tests that never call open().
    void TearDown() override {
        if (screen && screen->webView()) screen->webView()->stopLoading();
        nav.reset();
        screen.reset();
        api.stop();
        ZRAppConfig::setSettings(saved);
        ShellTest::TearDown();
    }

    // Pushes the screen for `url` over a first screen, as the settings screen does.
    void open(const std::string& url) {
        auto first = std::make_shared<phone::ViewController>();
        nav = std::make_shared<ZRNavigationController>(first);
        window->setRootViewController(nav);
        screen = std::make_shared<ZRHTMLViewController>();
        screen->pageTitle = "常见问题";
        screen->targetUrl = url;
        nav->pushViewController(screen, true);
        // Lets the push animation finish, so that frames and taps meet the screen in its final
        // place.
        advance(0.6);
    }
    // Waits up to 20 s for `done`, then moves the clock half a second so that animations started
    // by the load can end. The result is what `done` gave in the wait; it is not asked again after
    // the extra half second.
    bool settle(const std::function<bool()>& done) {
        bool ok = phone::RunLoop::main().runUntil(done, 20);
        advance(0.5);
        return ok;
    }
    std::string toast() const {
        return zestrel::testing::shownToastText();
    }
    // The element's rectangle is in the coordinates of the scrolled content, so its middle is
    // converted through the scroll view to window points before the tap. A missing element ends
    // only this helper, not the test that called it.
    void tapElement(const std::string& selector) {
        phone::WebView* web = screen->webView();
        auto rect = web->rectOfElement(selector);
        ASSERT_TRUE(rect) << selector;
        phone::Point p{rect->midX(), rect->midY()};
        p = web->scrollView().convertPointToView(p, window.get());
        tap(p);
    }

    ApiDouble api;
    ZRAppSettings saved;
    std::shared_ptr<ZRNavigationController> nav;
    std::shared_ptr<ZRHTMLViewController> screen;
};

TEST_F(ZRHTMLViewControllerTest, ShowsOnlyHttpsPagesOfTheAppsHostsAndTheExtraOrigins) {
    // The text after the last colon: a base URL ending in ":8080" gives "8080". The last two cases
    // then try port 18080 and https on port 8080, so each differs from the extra origin in one
    // part only, and both must be refused.
    const std::string port = api.baseURL().substr(api.baseURL().rfind(':') + 1);
    // The accepted cases show that the host is compared without regard to case, that a query or
    // fragment does not matter, and that port 443 counts as the https default. The refused ones
    // put an accepted host where it is not the host: as a prefix of a longer name, in the user
    // info, in the query, or before a backslash.
    const struct {
        std::string url;
        bool allowed;
    } cases[] = {
        {"https://www.zestrel.example/faq.html", true},
        {"https://WWW.Zestrel.Example/faq.html?x=1#top", true},
        {"https://api.zestrel.example:443/page", true},
        {"https://www.wexfordlyn.example/", true},
        {"http://www.zestrel.example/faq.html", false},  // not https
        {"https://elsewhere.example/", false},
        {"https://www.zestrel.example.elsewhere.example/", false},
        {"https://www.zestrel.example@elsewhere.example/", false},  // user info hides the host
        {"https://elsewhere.example/?u=https://www.zestrel.example", false},
        {"https://www.zestrel.example\\@elsewhere.example/", false},
        {"https://www.zestrel.example /", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
        {api.baseURL() + "/faq/index.html", true},  // the API double, named by the settings
        {"http://127.0.0.1:1" + port + "/faq/index.html", false},
        {"https://127.0.0.1:" + port + "/faq/index.html", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ZRHTMLViewController::isAllowedURL(c.url), c.allowed) << c.url;
}

TEST_F(ZRHTMLViewControllerTest, LaysOutTheBarTheBackButtonAndTheProgressBar) {
    open(api.baseURL() + "/faq/index.html");
    EXPECT_TRUE(screen->prefersStatusBarHidden());
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(screen->titleLab()->text(), "常见问题");
    EXPECT_EQ(screen->backBtn()->expandMargin(), 10);
    // The progress bar and the web view both start at y = 60, so the bar lies over the page's top
    // two points instead of pushing it down.
    EXPECT_EQ(screen->progressView()->frame(), phone::Rect(0, 60, 375, 2));
    EXPECT_EQ(screen->progressView()->progressBarView()->backgroundColor(), ColorHelper::zestrelColor());
    EXPECT_EQ(screen->webView()->frame().minY(), 60);
    EXPECT_EQ(screen->webView()->frame().maxY(), window->bounds().height());
    // The tracker stands between the web view and the screen.
    ASSERT_TRUE(screen->progressProxy());
    EXPECT_EQ(screen->webView()->delegate(), screen->progressProxy());
    EXPECT_EQ(screen->progressProxy()->webViewProxyDelegate, screen.get());
}

TEST_F(ZRHTMLViewControllerTest, LoadsThePageFollowsTheAppsLinksAndRefusesOthersWithAMessage) {
    open(api.baseURL() + "/faq/index.html");
    // Neither half is enough alone: a load that has not begun is not loading either, and a title
    // may be there while the rest still loads.
    ASSERT_TRUE(settle([&] { return !screen->webView()->isLoading() && !screen->webView()->title().empty(); }));
    EXPECT_EQ(screen->webView()->title(), "常见问题");
    EXPECT_DOUBLE_EQ(screen->progressView()->progress(), 1.0);
    EXPECT_TRUE(toast().empty());

    // A link away from the app's hosts, or to plain http, loads nothing.
    for (const char* link : {"#outside", "#plain"}) {
        // Drops the requests of the page load, so that the check for an empty list sees only what
        // the tap caused.
        api.clearRequests();
        tapElement(link);
        advance(0.1);
        EXPECT_EQ(toast(), ZRHTMLViewController::kRefusedMessage) << link;
        EXPECT_FALSE(screen->webView()->isLoading());
        EXPECT_TRUE(api.requests().empty());
        EXPECT_EQ(screen->webView()->currentURL(), api.baseURL() + "/faq/index.html");
        // Gives this toast time to leave, so that the second link cannot pass on the message left
        // by the first.
        advance(3);
    }

    tapElement("#answer");
    ASSERT_TRUE(settle([&] { return screen->webView()->title() == "答案"; }));
    EXPECT_EQ(screen->webView()->pageText().find("第二页") != std::string::npos, true);

    tap(screen->backBtn()->convertPointToView({5, 5}, window.get()));
    advance(0.6);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ZRHTMLViewControllerTest, AnAddressOutsideTheAppIsRefusedBeforeAnythingIsFetched) {
    open("http://elsewhere.example/");
    advance(0.1);
    EXPECT_EQ(toast(), ZRHTMLViewController::kRefusedMessage);
    EXPECT_FALSE(screen->webView()->isLoading());
    // A refused link leaves the current page's address in place, but here no page was ever loaded,
    // so the address stays empty.
    EXPECT_TRUE(screen->webView()->currentURL().empty());
}

TEST_F(ZRHTMLViewControllerTest, AFailedLoadShowsTheToastAndTheScreenStaysUntilBack) {
    // Set before the screen opens, since opening it starts the load.
    api.dropConnection("/faq/index.html");
    open(api.baseURL() + "/faq/index.html");
    ASSERT_TRUE(settle([&] { return !screen->webView()->isLoading(); }));
    EXPECT_EQ(toast(), ZRHTMLViewController::kLoadFailedMessage);
    EXPECT_EQ(nav->topViewController(), screen.get());
    // The button's touch area reaches 10 points past its bounds, so x = -8 lies outside the button
    // and still hits it.
    tap(screen->backBtn()->convertPointToView({-8, 5}, window.get()));  // in the grown touch area
    advance(0.6);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

namespace {

// A screen presented with the blur, as the home screen's "more" menu is.
class BlurredScreen : public phone::ViewController, public phone::TransitioningDelegate {
public:
    // The screen is its own transitioning delegate, so both the presentation and the dismissal ask
    // it for their animator.
    explicit BlurredScreen(bool withEffect) : withEffect_(withEffect) {
        setModalPresentationStyle(phone::ModalPresentationStyle::Custom);
        setTransitioningDelegate(this);
    }
    // The effect view must be the first subview, for that is what decides between the blur and the
    // plain fade. Without it `item` comes first and `effect` stays null.
    void viewDidLoad() override {
        if (withEffect_) {
            effect = std::make_shared<phone::VisualEffectView>(view()->bounds());
            view()->addSubview(effect);
        }
        item = std::make_shared<phone::View>(phone::Rect(20, 100, 100, 100));
        view()->addSubview(item);
    }
    std::shared_ptr<phone::AnimatedTransitioning> animationControllerForPresented(phone::ViewController&,
                                                                                  phone::ViewController&) override {
        return std::make_shared<ZRBlurEffectAnimatedTransition>();
    }
    std::shared_ptr<phone::AnimatedTransitioning> animationControllerForDismissed(phone::ViewController&) override {
        return std::make_shared<ZRBlurEffectAnimatedTransition>(true);
    }
    std::shared_ptr<phone::VisualEffectView> effect;
    std::shared_ptr<phone::View> item;

private:
    bool withEffect_;
};

// Reads the value on screen at this moment. alpha() would not do in mid-animation, as it gives the
// value that was set, not the one being shown.
double opacity(phone::View& v) { return std::get<double>(v.layer()->presentationValueForKeyPath("opacity")); }

}  // namespace

TEST_F(ZRHTMLViewControllerTest, BlurGrowsInWhileTheContentFadesAndGoesOnDismissal) {
    auto root = std::make_shared<phone::ViewController>();
    window->setRootViewController(root);
    auto menu = std::make_shared<BlurredScreen>(true);
    root->presentViewController(menu, true, nullptr);
    EXPECT_EQ(menu->view()->frame(), window->bounds());
    // Stops about halfway. The wide bounds of 0.1 and 0.9 prove that a change is under way without
    // tying the test to a timing curve.
    advance(0.25);
    EXPECT_GT(opacity(*menu->item), 0.1);
    EXPECT_LT(opacity(*menu->item), 0.9);
    EXPECT_GT(menu->effect->effectProgress(), 0.1);
    EXPECT_LT(menu->effect->effectProgress(), 0.9);
    EXPECT_DOUBLE_EQ(menu->view()->alpha(), 1);  // the screen itself does not fade
    advance(0.3);
    ASSERT_TRUE(menu->effect->effect());
    EXPECT_EQ(menu->effect->effect()->style, phone::BlurEffectStyle::Light);
    EXPECT_EQ(root->presentedViewController(), menu.get());

    bool dismissed = false;
    menu->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    advance(0.55);
    // A turn with no time passing, for work that the end of the animation leaves to the run loop.
    advance(0);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(menu->effect->effect());
    EXPECT_DOUBLE_EQ(menu->item->alpha(), 0);
}

TEST_F(ZRHTMLViewControllerTest, WithoutAnEffectViewFirstTheBlurTransitionIsAFade) {
    auto root = std::make_shared<phone::ViewController>();
    window->setRootViewController(root);
    auto menu = std::make_shared<BlurredScreen>(false);
    root->presentViewController(menu, true, nullptr);
    advance(0.25);
    // The reverse of the blur case: here the whole view fades and the item inside keeps its alpha
    // of 1.
    EXPECT_GT(opacity(*menu->view()), 0.1);
    EXPECT_LT(opacity(*menu->view()), 0.9);
    EXPECT_DOUBLE_EQ(menu->item->alpha(), 1);
    advance(0.3);
    // The plain pointer stays valid after the dismissal because `menu` still owns the view; a null
    // superview then shows that it was taken out of the window.
    phone::View* v = menu->view().get();
    menu->dismissViewControllerAnimated(true, nullptr);
    advance(0.55);
    advance(0);
    EXPECT_EQ(v->superview(), nullptr);
}
