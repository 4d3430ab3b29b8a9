// The web view wrapper (loads, base URLs inside the resource folder, the script scheme from
// local pages only, calls with JSON arguments) and the video view wrapper (the player over the
// GL view, its four playback events, the clip played to its end).
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/VideoPlayer.h"
#include "phone/services/WebView.h"
#include "phone/ui/UiState.h"
#include "phone/ui/Window.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLGLViewImpl.h"
#include "quillon/platform/ios/UIVideoViewWrapperIos.h"
#include "quillon/platform/ios/UIWebViewWrapper.h"
#include "tests/phone/foundation/TempDir.h"
#include "tests/phone/media/VideoClipTestSupport.h"

using namespace quillon;

namespace {

namespace fs = std::filesystem;

// Parent directories come first because an ofstream creates only the file. The unnamed stream is
// destroyed at the end of its statement, so the text is flushed and the file closed before a test
// asks for a load.
void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A Director whose GL view is a 320 x 480 EAGL view, and a resource folder of the test's own.
class PlatformViews : public ::testing::Test {
protected:
    // The resource folder and its root are in place before any view exists, and the GL view is
    // given to the Director before a test makes a wrapper, since wrappers put their views on it.
    void SetUp() override {
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(1000);
        savedRoots = phone::AppFolders::bundleRoots();
        // weakly_canonical accepts a path whose last part does not exist yet and resolves links in
        // the part that does. Expected file URLs are built from this string, so it has to be the
        // resolved form.
        resources = fs::weakly_canonical(dir.path() + "/bundle").string();
        fs::create_directories(resources);
        phone::AppFolders::setBundleRoots({resources});
        eaglView = QLEAGLView::viewWithFrame(phone::Rect(0, 0, 320, 480));
        ASSERT_NE(eaglView, nullptr);
        glView = GLViewImpl::createWithEAGLView(eaglView);
        Director::getInstance()->setOpenGLView(glView);
        window = std::make_shared<phone::Window>();
        window->makeKeyAndVisible();
        window->addSubview(eaglView);
    }
    // Goes from the outside in: the director is ended and given one more loop turn, then the pool
    // is cleared, all while the EAGL view and the window are still held. The shared UI state,
    // bundle roots and run loop are put back last so that the next test starts clear.
    void TearDown() override {
        if (Director* director = Director::getInstanceIfExists()) {
            director->end();
            director->mainLoop();
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
        eaglView->removeFromSuperview();
        eaglView.reset();
        window.reset();
        phone::UiState::shared().reset();
        phone::AppFolders::setBundleRoots(savedRoots);
        phone::RunLoop::main().reset();
    }
    // Returns false when the limit of 5 runs out before done() holds. Tests wrap it in
    // ASSERT_TRUE, so a load that never ends fails the test instead of hanging it.
    bool settle(const std::function<bool()>& done) { return phone::RunLoop::main().runUntil(done, 5); }

    // Declared first and so destroyed last, after the views and strings that refer to files in it.
    phone::testing::TempDir dir;
    std::string resources;
    std::vector<std::string> savedRoots;
    std::shared_ptr<QLEAGLView> eaglView;
    // A plain pointer that the fixture passes to the Director and does not delete.
    GLViewImpl* glView = nullptr;
    std::shared_ptr<phone::Window> window;
};

// Records the wrapper's four callbacks.
struct WebEvents {
    // URLs in the order they arrive. Tests use the sizes as counters, for example waiting for
    // finished.size() == 2 after a second load.
    std::vector<std::string> asked, finished, failed, calls;
    // The answer given to each question whether a load may start; setting it to false refuses
    // later navigations.
    bool allow = true;
    // The lambdas capture this, so the recorder must keep its address and stay alive for as long
    // as the wrapper can still call back.
    void install(UIWebViewWrapper& w) {
        w.setShouldStartLoading([this](std::string url) { asked.push_back(url); return allow; });
        w.setDidFinishLoading([this](std::string url) { finished.push_back(url); });
        w.setDidFailLoading([this](std::string url) { failed.push_back(url); });
        w.setOnJsCallback([this](std::string url) { calls.push_back(url); });
    }
};

// A folder is accepted with or without its trailing slash, relative or absolute, and comes out
// with exactly one slash and with spaces percent-encoded. "my pages/../../elsewhere" starts inside
// but climbs twice, to the resource folder and then above it, so judging by the leading text alone
// would wrongly accept it.
TEST_F(PlatformViews, BaseURLsStayInsideTheResourceFolder) {
    fs::create_directories(resources + "/my pages");
    struct Case {
        std::string base, want;
    };
    for (const Case& c : {
             Case{"", "about:blank"},  // HTML of no named folder gets no file base
             Case{"my pages", "file://" + resources + "/my%20pages/"},
             Case{"my pages/", "file://" + resources + "/my%20pages/"},
             Case{resources, "file://" + resources + "/"},
             Case{resources + "/", "file://" + resources + "/"},
             Case{"../", "about:blank"},
             Case{"my pages/../../elsewhere", "about:blank"},
             Case{"/etc", "about:blank"},
         }) {
        EXPECT_EQ(UIWebViewWrapper::makeBaseURLString(c.base), c.want) << c.base;
    }
}

TEST_F(PlatformViews, LoadsMakeTheViewOnTheGLViewAndReportTheirEnd) {
    writeFile(resources + "/pages/index.html", "<html><body><p id=hello>Hello</p></body></html>");
    auto wrapper = UIWebViewWrapper::webViewWrapper();
    WebEvents events;
    events.install(*wrapper);
    EXPECT_FALSE(wrapper->canGoBack());
    wrapper->setVisible(false);  // no view yet: nothing
    EXPECT_EQ(wrapper->uiWebView(), nullptr);

    // Data before the view exists is not dropped: the view is made first.
    wrapper->loadData("<p>data</p>", "text/html", "utf-8", "");
    // The checks below dereference the view, so a missing one has to end the test here.
    ASSERT_NE(wrapper->uiWebView(), nullptr);
    EXPECT_EQ(wrapper->uiWebView()->superview(), eaglView.get());
    ASSERT_TRUE(settle([&] { return events.finished.size() == 1; }));
    EXPECT_EQ(events.finished[0], "about:blank");
    EXPECT_EQ(wrapper->uiWebView()->pageText(), "data");

    wrapper->setFrameWithX(10, 20, 200, 300);
    EXPECT_EQ(wrapper->uiWebView()->frame(), phone::Rect(10, 20, 200, 300));

    wrapper->loadFile("pages/index.html");
    ASSERT_TRUE(settle([&] { return events.finished.size() == 2; }));
    EXPECT_EQ(events.finished[1], "file://" + resources + "/pages/index.html");
    EXPECT_NE(wrapper->uiWebView()->rectOfElement("#hello"), std::nullopt);
    // The file was loaded after the data page, so there is now an earlier page to return to.
    EXPECT_TRUE(wrapper->canGoBack());

    // Files outside the resource folder are not read, however they are named.
    writeFile(dir.path() + "/secret.html", "<p>secret</p>");
    wrapper->loadFile(dir.path() + "/secret.html");
    wrapper->loadFile("../secret.html");
    // Checked without running the loop: loadFile reports a refusal during the call, and passes on
    // the name exactly as it was given, not a URL.
    EXPECT_EQ(events.failed, (std::vector<std::string>{dir.path() + "/secret.html", "../secret.html"}));
    wrapper->loadUrl("file://" + dir.path() + "/secret.html");
    // The same file asked for by URL goes through the view's own loading, so its failure is
    // awaited on the run loop. The page shown before must survive all three refusals.
    ASSERT_TRUE(settle([&] { return events.failed.size() == 3; }));
    EXPECT_EQ(wrapper->uiWebView()->pageText(), "Hello");

    // A refused navigation loads nothing.
    events.allow = false;
    wrapper->loadUrl("https://example.invalid/");
    EXPECT_EQ(events.asked.back(), "https://example.invalid/");
    // Runs whatever is queued, so that a load started in spite of the refusal would have its
    // chance to change the page text.
    phone::RunLoop::main().runPending();
    EXPECT_EQ(wrapper->uiWebView()->pageText(), "Hello");
}

TEST_F(PlatformViews, AScriptCallIsForwardedOnlyFromALocalPageAndNeverLoaded) {
    const std::string page =
        "<html><body style='margin:0'><a id=go href='zestrel://share?title=Run%20done&km=5'>go</a>"
        "<a id=bad href='zestrel://x?y=%00'>bad</a></body></html>";
    writeFile(resources + "/call.html", page);
    auto wrapper = UIWebViewWrapper::webViewWrapper();
    wrapper->setJavascriptInterfaceScheme("zestrel");
    WebEvents events;
    events.install(*wrapper);
    wrapper->setFrameWithX(0, 0, 320, 480);
    // Taps the middle of an element. The element's rectangle is used directly as window
    // coordinates, which holds because the web view sits at 0, 0 of a GL view that is itself at
    // the window's origin. A failed ASSERT leaves only this lambda, not the test.
    auto tap = [&](const char* selector) {
        auto r = wrapper->uiWebView()->rectOfElement(selector);
        ASSERT_TRUE(r.has_value());
        phone::Point p(r->midX(), r->midY());
        window->touchDown(0, p);
        phone::RunLoop::main().advance(0.05);
        window->touchUp(0, p);
        phone::RunLoop::main().runPending();
    };

    wrapper->loadFile("call.html");
    ASSERT_TRUE(settle([&] { return events.finished.size() == 1; }));
    // Taken after the page has loaded, so that the question asked for the page itself is not
    // counted against the tap.
    size_t asked = events.asked.size();
    tap("#go");
    EXPECT_EQ(events.calls, (std::vector<std::string>{"zestrel://share?title=Run%20done&km=5"}));
    EXPECT_EQ(events.asked.size(), asked) << "a script call is not put to shouldStartLoading";
    tap("#bad");  // a NUL in the payload: refused
    EXPECT_EQ(events.calls.size(), 1u);
    EXPECT_EQ(wrapper->uiWebView()->currentURL(), "file://" + resources + "/call.html");

    // The same page as untrusted HTML (no named folder) cannot call into the engine.
    wrapper->loadHTMLString(page, "");
    ASSERT_TRUE(settle([&] { return events.finished.size() == 2; }));
    tap("#go");
    EXPECT_EQ(events.calls.size(), 1u);

    // The method is everything between "://" and "?", slashes included. The rest is split at "&"
    // and "=", then percent-decoded, and a name without "=" such as flag gets an empty value.
    auto call = UIWebViewWrapper::parseJsCallURL("zestrel://share/now?title=Run%20done&km=5&flag", "zestrel");
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->method, "share/now");
    EXPECT_EQ(call->parameters, (std::map<std::string, std::string>{{"title", "Run done"}, {"km", "5"}, {"flag", ""}}));
    // In order: no "//", another scheme, a raw space, an escape cut short, an escape that is not
    // hex, a control character, and a call that is too long. The last has 12 characters before its
    // kMaxJsCallLength letters, so it exceeds the limit by 12.
    for (const std::string& bad : std::vector<std::string>{"zestrel:share", "other://x", "zestrel://a b", "zestrel://x?a=%4", "zestrel://x?a=%zz",
                                  "zestrel://\x7f", "zestrel://x?" + std::string(UIWebViewWrapper::kMaxJsCallLength, 'a')})
        EXPECT_FALSE(UIWebViewWrapper::parseJsCallURL(bad, "zestrel").has_value()) << bad.substr(0, 40);
}

TEST_F(PlatformViews, AGivenViewReplacesTheMadeOneWhichNoLongerReportsHere) {
    auto wrapper = UIWebViewWrapper::webViewWrapper();
    wrapper->setupWebView();
    // Held here so that the replaced view can still be examined after the wrapper has let go of
    // it.
    std::shared_ptr<phone::WebView> made = wrapper->uiWebView();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->delegate(), wrapper.get());
    auto given = std::make_shared<phone::WebView>();
    wrapper->setUiWebView(given);
    EXPECT_EQ(wrapper->uiWebView(), given);
    // Both links must be cut: a delegate left behind would let the old view report its loads here,
    // and a superview would leave it on screen.
    EXPECT_EQ(made->delegate(), nullptr);
    EXPECT_EQ(made->superview(), nullptr);
    wrapper->setupWebView();  // kept, and put on the GL view
    EXPECT_EQ(wrapper->uiWebView(), given);
    EXPECT_EQ(given->superview(), eaglView.get());

    wrapper->setJsScheme("zestrel");
    EXPECT_EQ(wrapper->jsScheme(), std::optional<std::string>("zestrel"));
    // nullopt is a state of its own, meaning that no scheme is set.
    wrapper->setJsScheme(std::nullopt);
    EXPECT_EQ(wrapper->jsScheme(), std::nullopt);
}

TEST_F(PlatformViews, ScriptCallsTakeTheirValuesAsJSON) {
    auto wrapper = UIWebViewWrapper::webViewWrapper();
    wrapper->evaluateJS("document.title");
    EXPECT_TRUE(wrapper->evaluateJSFunction("game.onResult", {phone::Json("a'); alert('x"), phone::Json(3),
                                                              phone::Json("</script>\u2028")}));
    // A function name is identifiers joined by single dots. These break that by being empty,
    // holding a statement, having an empty part in the middle, at the start or at the end,
    // starting with a digit, or containing a space. The script list below shows that none of them
    // reached the page.
    for (const char* bad : {"", "alert(1);x", "a..b", ".a", "a.", "1a", "a b"})
        EXPECT_FALSE(wrapper->evaluateJSFunction(bad, {})) << bad;
    EXPECT_EQ(wrapper->uiWebView()->evaluatedScripts(),
              (std::vector<std::string>{"document.title",
                                        "game.onResult(\"a'); alert('x\",3,\"\\u003c/script\\u003e\\u2028\");"}));
}

// Records the playback events the wrapper reports.
struct PlaybackEvents : VideoPlaybackEventReceiver {
    std::vector<int> events;
    void onPlaybackEvent(int event) override { events.push_back(event); }
};

TEST_F(PlatformViews, TheVideoViewPlaysAClipToItsEndOverTheGLView) {
    std::string clip = dir / "clip.mp4";
    ASSERT_TRUE(zestrel::testing::writeVideoClip(clip, 10, 10));  // 1 s
    // Declared before the wrapper, which is given its address, so it is destroyed after it.
    PlaybackEvents owner;
    UIVideoViewWrapperIos wrapper(&owner);
    // Commands before a source do nothing.
    wrapper.play();
    wrapper.setFullScreenEnabled(true);
    EXPECT_FALSE(wrapper.isFullScreenEnabled());
    // Unlike full screen, the frame and the ratio setting are kept without a source: the ratio is
    // applied once the player is made, the frame when play is called.
    wrapper.setFrame(10, 20, 160, 120);
    wrapper.setKeepRatioEnabled(true);

    wrapper.setURL(UIVideoViewWrapperIos::kSourceFile, clip);
    auto player = wrapper.moviePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->view()->superview(), eaglView.get());
    EXPECT_EQ(player->scalingMode(), phone::VideoScalingMode::AspectFit);
    EXPECT_NE(player->view()->frame(), phone::Rect(10, 20, 160, 120)) << "the frame waits for play";
    wrapper.resume();  // not paused: nothing
    EXPECT_TRUE(owner.events.empty());

    wrapper.play();
    EXPECT_EQ(player->view()->frame(), phone::Rect(10, 20, 160, 120));
    wrapper.pause();
    wrapper.resume();
    wrapper.setFullScreenEnabled(true);
    EXPECT_TRUE(wrapper.isFullScreenEnabled());
    // Moves the clock past the end of the 1 s clip. The five events are then play, pause, resume,
    // and the two that a natural end gives, COMPLETED followed by STOPPED.
    phone::RunLoop::main().advance(1.2);
    ASSERT_TRUE(settle([&] { return owner.events.size() >= 5; }));
    using E = VideoPlaybackEventReceiver;
    EXPECT_EQ(owner.events, (std::vector<int>{E::PLAYING, E::PAUSED, E::PLAYING, E::COMPLETED, E::STOPPED}));
    EXPECT_NE(player->currentFrame(), nullptr);

    // A stop reports STOPPED once; replacing the source reports nothing of the old player.
    owner.events.clear();
    wrapper.play();
    wrapper.stop();
    EXPECT_EQ(owner.events, (std::vector<int>{E::PLAYING, E::STOPPED}));
    wrapper.play();
    // Drops the PLAYING just reported, so that anything recorded from here on could only come from
    // the player being replaced.
    owner.events.clear();
    wrapper.setURL(UIVideoViewWrapperIos::kSourceFile, clip);
    EXPECT_EQ(player->view()->superview(), nullptr);
    phone::RunLoop::main().advance(2);
    // The condition never holds, so the loop runs for the whole 0.2 and late events of the old
    // player would be seen.
    phone::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(owner.events.empty());

    // A file that is no video ends at once, as a finish while playing.
    wrapper.setURL(UIVideoViewWrapperIos::kSourceFile, dir / "missing.mp4");
    wrapper.play();
    phone::RunLoop::main().runPending();
    EXPECT_EQ(owner.events, (std::vector<int>{E::PLAYING, E::COMPLETED, E::STOPPED}));
}

}  // namespace
