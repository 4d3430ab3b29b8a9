/*
 * Loads pages into a 320 x 480 web view, from a loopback server or from HTML strings, and checks
 * the delegate calls, the layout, the drawn pixels and the log. The recording delegate turns
 * callbacks into lines, and settle pumps the main run loop until one of them is a finish or a
 * fail. The delegate must therefore be replaced by a fresh one before a further load, or settle
 * returns at once on the old result. The replacement is assigned into the same object, which keeps
 * the view's pointer to it valid. The later tests pin the limits on nesting, page length, style
 * sheets and picture memory.
 */
#include "phone/services/WebView.h"
#include "phone/services/WebViewProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "phone/foundation/Logger.h"
#include "phone/graphics/AttributedString.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/Image.h"
#include "phone/net/HttpError.h"
#include "phone/services/ServiceError.h"
#include "tests/phone/graphics/PixelAssertions.h"
#include "tests/phone/net/LoopbackServer.h"
#include "tests/phone/ui/UIFixture.h"
#include "tests/support/LoggedLines.h"

using namespace phone;

namespace {

using zestrel::testing::LoggedLines;

std::string repeated(const std::string& text, int times) {
    std::string out;
    // One test asks for 50,000 copies, so the space is reserved once instead of growing step by
    // step.
    out.reserve(text.size() * size_t(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Records every delegate call as a line, and answers navigations from a rule.
struct RecordingDelegate : WebViewDelegate {
    std::vector<std::string> calls;
    std::vector<double> progress;
    std::vector<Error> errors;
    // Permits navigation by default. Assigning a fresh delegate brings this rule back, so a test
    // that refuses has to set its own rule after the replacement.
    std::function<bool(const std::string&)> allow = [](const std::string&) { return true; };

    bool webViewShouldStartLoadWithRequest(WebView&, const std::string& url, WebNavigationType type) override {
        // The navigation type goes in as a number. In the tests below a tapped link gives 0, back
        // and forward give 2, a reload 3 and a loadRequest 5.
        calls.push_back("should " + std::to_string(static_cast<int>(type)) + " " + url);
        return allow(url);
    }
    void webViewDidStartLoad(WebView&) override { calls.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { calls.push_back("finish"); }
    void webViewDidFailLoadWithError(WebView&, const Error& e) override {
        calls.push_back("fail");
        errors.push_back(e);
    }
    void webViewDidUpdateProgress(WebView&, double p) override { progress.push_back(p); }
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    // True after a finish or a fail. A refused navigation produces neither, so tests of refusals
    // drain the loop with runPending instead of waiting for this.
    bool settled() const { return count("finish") + count("fail") > 0; }
};

class WebViewTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        // Made before the server starts, because the image handler reads it from a server thread.
        png = Image::withColor(Color(0, 0.5, 1, 1), Size(40, 20))->pngData();
        srv.server.Get("/faq/index.html", [this](const httplib::Request&, httplib::Response& res) {
            ++pageHits;
            // The title is surrounded by a line break and spaces that title() is expected to drop,
            // and the 1500px block makes the page taller than the view.
            res.set_content(R"(<html><head><title>
                 常见问题 </title><link rel="stylesheet" href="../css/site.css"></head>
                <body><h1 id="top">常见问题</h1><p>如何打卡？</p><img id="pic" src="img/dot.png">
                <p><a id="next" href="answer.html">下一页</a></p>
                <div style="height:1500px"></div>
                </body></html>)",
                            "text/html; charset=utf-8");
        });
        srv.server.Get("/faq/answer.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<title>答案</title><p>每天点一下。</p>", "text/html");
        });
        srv.server.Get("/css/site.css", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("body { background-color: #ff0000; } h1 { color: #00ff00; }", "text/css");
        });
        srv.server.Get("/faq/img/dot.png", [this](const httplib::Request&, httplib::Response& res) {
            ++imageHits;
            res.set_content(png, "image/png");
        });
        srv.server.Get("/missing.html", [](const httplib::Request&, httplib::Response& res) {
            // An error status with a page of its own: the view is expected to show it, not to
            // fail.
            res.status = 404;
            res.set_content("<title>找不到</title><p>404</p>", "text/html");
        });
        srv.server.Get("/archive.zip", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("PK\3\4", 4), "application/zip");
        });
        srv.server.Get("/slow.html", [this](const httplib::Request&, httplib::Response& res) {
            // Blocks the server's answer until the test opens the gate, which keeps a request in
            // flight for as long as a test needs.
            srv.holdAtGate();
            res.set_content("<title>慢</title>", "text/html");
        });
        // A chain of style sheets, each importing the next, and sheets a page may link by the dozen.
        srv.server.Get(R"(/css/chain/(\d+)\.css)", [this](const httplib::Request& req, httplib::Response& res) {
            ++sheetHits;
            // Sheet n imports sheet n + 1 relative to itself, so 1.css leads to 2.css and so on
            // without end; only the view's own limit stops it.
            int n = std::stoi(req.matches[1]);
            res.set_content("@import url(" + std::to_string(n + 1) + ".css); .c" + std::to_string(n) + " { color: #ff0000; }",
                            "text/css");
        });
        srv.server.Get(R"(/css/fan/(\d+)\.css)", [this](const httplib::Request&, httplib::Response& res) {
            ++sheetHits;
            res.set_content("p { margin: 1px; }", "text/css");
        });
        srv.server.Get(R"(/big/(\d+)\.png)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(bigPng(), "image/png");
        });
        srv.start();
        web = std::make_shared<WebView>(Rect(0, 0, 320, 480));
        web->setDelegate(&delegate);
        window->addSubview(web);
    }
    void TearDown() override {
        // The handlers capture this and touch the counters and png, so the server stops before
        // anything else is taken down.
        srv.stop();
        // The window still holds the view as a subview after web is reset, so the view must let go
        // of its pointer to the fixture's delegate first.
        web->setDelegate(nullptr);
        web.reset();
        UiScreensTest::TearDown();
    }

    void settle() {
        // A failed ASSERT here only leaves this helper, not the calling test, so the calls made so
        // far are printed to explain the expectations that fail afterwards.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return delegate.settled(); }, 20)) << ::testing::PrintToString(delegate.calls);
    }
    void load(const std::string& url) {
        // Clears the old calls and also restores the permissive rule, so a refusal set before
        // load() has no effect on it.
        delegate = RecordingDelegate();
        web->loadRequest(url);
        settle();
    }

    static const std::string& bigPng() {
        // A function-local static is initialised once even when several server threads ask for it
        // together, so the picture is encoded a single time.
        static const std::string bytes = Image::withColor(Color(0, 0.5, 1, 1), Size(800, 800))->pngData();
        return bytes;
    }

    nettest::LoopbackServer srv;
    std::string png;
    // Incremented on server threads and read on the main one, hence atomic.
    std::atomic<int> pageHits{0}, imageHits{0}, sheetHits{0};
    RecordingDelegate delegate;
    std::shared_ptr<WebView> web;
};

TEST_F(WebViewTest, LoadsPageWithItsStyleSheetAndImageReportingProgressUntilFinished) {
    std::string url = srv.url("/faq/index.html");
    load(url);

    // Only the page itself is put to the delegate; its style sheet and picture are fetched without
    // a question.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"should 5 " + url, "start", "finish"}));
    ASSERT_FALSE(delegate.progress.empty());
    EXPECT_TRUE(std::is_sorted(delegate.progress.begin(), delegate.progress.end()));
    EXPECT_GT(delegate.progress.front(), 0);
    EXPECT_EQ(delegate.progress.back(), 1);
    EXPECT_GE(delegate.progress.size(), 3u) << "the page and each resource move the bar";
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->title(), "常见问题");
    EXPECT_EQ(web->currentURL(), url);
    EXPECT_NE(web->pageText().find("如何打卡？"), std::string::npos);
    EXPECT_GT(web->scrollView().contentSize().height, 1500);

    // The linked sheet (relative to the page) and the image (relative to it too) are drawn.
    auto pic = web->rectOfElement("#pic");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->size, Size(40, 20));
    ImagePtr shot = web->snapshotImage(2);
    // rectOfElement answers in points and the snapshot has two pixels per point, so positions are
    // doubled before a pixel is looked up.
    EXPECT_TRUE(phone::test::pixelIs(*shot, static_cast<int>(2 * pic->midX()), static_cast<int>(2 * pic->midY()),
                                     Color(0, 0.5, 1, 1), 3));
    // Point (20, 470) lies near the lower edge of the 480-point view, beside the tall empty block,
    // where nothing but the body's background is drawn.
    EXPECT_TRUE(phone::test::pixelIs(*shot, 2 * 20, 2 * 470, Color(1, 0, 0, 1), 3)) << "body background from the sheet";
    // Laying the page out and taking the snapshot must not fetch the picture again.
    EXPECT_EQ(imageHits, 1);
}

// Between the web view and a screen: every call goes on to the screen, the progress also to
// the progress delegate, and the screen's refusal still stops a navigation.
TEST_F(WebViewTest, ProgressTrackerPassesTheCallsOnAndReportsTheProgress) {
    struct Bar : WebViewProgressDelegate {
        std::vector<double> shown;
        WebViewProgress* from = nullptr;
        void webViewProgress(WebViewProgress& tracker, double progress) override {
            from = &tracker;
            shown.push_back(progress);
        }
    } bar;
    WebViewProgress tracker;
    // Calls run from the view to the tracker, and from there to the recording delegate and the
    // bar.
    tracker.webViewProxyDelegate = &delegate;
    tracker.progressDelegate = &bar;
    web->setDelegate(&tracker);

    const std::string url = srv.url("/faq/index.html");
    // load() overwrites the delegate's contents but not its address, so the tracker's pointer to
    // it still holds.
    load(url);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"should 5 " + url, "start", "finish"}));
    EXPECT_EQ(bar.from, &tracker);
    EXPECT_EQ(bar.shown, delegate.progress);
    ASSERT_FALSE(bar.shown.empty());
    EXPECT_EQ(bar.shown.back(), 1);
    EXPECT_EQ(tracker.progress(), 1);

    const int hits = pageHits;
    const size_t reports = bar.shown.size();
    delegate = RecordingDelegate();
    // Set after the replacement, which would otherwise put the permissive rule back.
    delegate.allow = [](const std::string&) { return false; };
    web->reload();
    // A refused reload ends in neither finish nor fail, so settle would wait for its full 20
    // seconds here.
    RunLoop::main().runPending();
    EXPECT_EQ(delegate.calls.size(), 1u);
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(pageHits, hits);
    // rfind with position 0 only tries the start of the string, so this is a prefix check that
    // leaves the URL out.
    EXPECT_EQ(delegate.calls.front().rfind("should 3 ", 0), 0u) << "asked as a reload";
    EXPECT_EQ(bar.shown.size(), reports) << "a refused load reports no progress";
    // The tracker is a local and is gone when the body ends, while TearDown clears the view's
    // delegate only after that.
    web->setDelegate(&delegate);
}

TEST_F(WebViewTest, DrawsListsTablesBordersAndTextStyles) {
    web->loadHTMLString(R"(<html><body style="font-size:15px">
        <h3>Styles <b>bold</b> <i>italic</i> <u>under</u> <s>struck</s> <code>mono()</code></h3>
        <ul><li id="li">第一条</li><li>second item</li></ul>
        <ol><li>一</li><li>二</li></ol>
        <table id="t" style="border:2px solid #0000ff; border-collapse:separate">
          <tr><th>日期</th><th>步数</th></tr><tr><td>5月13日</td><td style="text-align:right">8000</td></tr></table>
        <div id="box" style="margin-top:10px; width:100px; height:40px; border:4px solid #00aa00;
             border-radius:10px; background:#ffee00"></div>
        </body></html>)", "");
    settle();
    ImagePtr shot = web->snapshotImage(2);

    auto box = web->rectOfElement("#box");
    ASSERT_TRUE(box);
    // The rectangle includes the borders: 100 + 2 * 4 = 108 wide and 40 + 2 * 4 = 48 high.
    EXPECT_EQ(box->size, Size(108, 48)) << "the border box";
    EXPECT_TRUE(phone::test::pixelIs(*shot, int(2 * box->midX()), int(2 * box->midY()), Color::fromRGB255(255, 238, 0), 3));
    // Two points below the top edge is the middle of the 4px border.
    EXPECT_TRUE(phone::test::pixelIs(*shot, int(2 * box->midX()), int(2 * (box->y() + 2)), Color::fromRGB255(0, 170, 0), 3));
    // Rounded corners leave the very corner unpainted.
    EXPECT_TRUE(phone::test::pixelIs(*shot, int(2 * box->x()) + 1, int(2 * box->y()) + 1, Color::white(), 3));

    auto table = web->rectOfElement("#t");
    ASSERT_TRUE(table);
    // The 2px border is four pixels high in the snapshot, and this reads its second row, away from
    // the blended edge.
    EXPECT_TRUE(phone::test::pixelIs(*shot, int(2 * table->midX()), int(2 * table->y()) + 1, Color(0, 0, 1, 1), 3));

    // The bullet sits left of the item's text.
    auto li = web->rectOfElement("#li");
    ASSERT_TRUE(li);
    // The item's rectangle starts at its text, so ink in the 20 points to its left can only be the
    // marker.
    EXPECT_GT(phone::test::inkPixels(*shot, int(2 * (li->x() - 20)), int(2 * li->y()), int(2 * li->x()), int(2 * li->maxY())), 10);
}

// Six characters fill a line of the paragraph: where the seventh goes shows where the line broke.
TEST_F(WebViewTest, ChineseLinesNeverStartWithClosingPunctuationNorEndWithOpening) {
    // At 16px a 96px line holds six characters. Where the seventh may not start a line, the sixth
    // has to move down with it, and the marker span after the text shows how many characters did.
    const struct {
        const char* text;
        double markX;  // in characters from the paragraph's left edge, on its second line
    } cases[] = {
        {"一二三四五六。", 2},      // "六。" go down together
        {"一二三四五六，", 2},
        {"一二三四五六）", 2},
        {"一二三四五六」", 2},
        {"一二三四五《六》", 3},    // "《" stays with what it opens
        {"一二三四五六", 0},        // a line broken between two characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        delegate = RecordingDelegate();
        web->loadHTMLString(std::string("<body style=\"margin:0\"><p style=\"font-size:16px; width:96px; margin:0\">") +
                                c.text + "<span id=\"mark\">七</span></p></body>",
                            "");
        settle();
        auto p = web->rectOfElement("p");
        auto mark = web->rectOfElement("#mark");
        ASSERT_TRUE(p && mark);
        // For the full stop two characters move down, so the marker starts 2 * 16 = 32 points from
        // the edge. With the opening bracket three move and it starts at 48; with plain characters
        // it starts the second line at 0.
        EXPECT_NEAR(mark->x() - p->x(), 16 * c.markX, 1);
        EXPECT_GT(mark->y(), p->y() + 10) << "on the second line";
    }
}

namespace {
// The lowest row in the columns [x0, x1) of a picture on white that holds dark ink; -1 when none.
int lowestInkRow(const Image& img, int x0, int x1) {
    // Scans upwards from the bottom, so the first hit is the answer. The columns are clamped to
    // the picture, and only the red channel is read, which is enough for black on white but would
    // miss red ink.
    for (int y = img.pixelHeight() - 1; y >= 0; --y)
        for (int x = std::max(0, x0); x < std::min(x1, img.pixelWidth()); ++x)
            if (img.pixelColor(x, y).red < 0.5) return y;
    return -1;
}
}  // namespace

// Latin and Chinese in one paragraph are drawn in different faces, each word on its own; the
// line still has one baseline. The same words laid out together as one text are the reference:
// the Chinese ink reaches as far below the Latin ink as it does there.
TEST_F(WebViewTest, LatinAndChineseWordsOnOneLineShareTheBaseline) {
    // Black on white is spelled out because lowestInkRow depends on it.
    web->loadHTMLString(R"(<body style="margin:0; background:#fff; color:#000; font-size:20px">
        <p style="margin:10px"><span id="latin">GO</span><span id="han">按钮</span></p></body>)", "");
    settle();
    auto latin = web->rectOfElement("#latin"), han = web->rectOfElement("#han");
    ASSERT_TRUE(latin && han);
    EXPECT_EQ(latin->y(), han->y()) << "one line";
    ImagePtr shot = web->snapshotImage(2);
    // How many pixels lower the Chinese ink reaches than the Latin ink. Taking the difference
    // removes the height at which the line sits, which is not the same on the page and in the
    // reference.
    const int webDrop = lowestInkRow(*shot, int(2 * han->x()), int(2 * han->maxX())) -
                        lowestInkRow(*shot, int(2 * latin->x()), int(2 * latin->maxX()));

    TextAttributes a;
    // The reference takes the system font when Helvetica cannot be found.
    a.font = Font::named("Helvetica", 20).value_or(Font::systemFont(20));
    a.color = Color::black();
    // Measuring the Latin part alone tells where the reference picture has to be divided into
    // Latin and Chinese columns.
    const double latinWidth = AttributedString("GO", a).size().width;
    GraphicsContext ctx(Size(120, 50), 2, true);
    ctx.setFillColor(Color::white());
    ctx.fillRect(Rect(0, 0, 120, 50));
    ctx.drawText(AttributedString("GO按钮", a), Point(0, 10));
    ImagePtr reference = ctx.makeImage();
    // Two pixels either side of the border are skipped so that neither half picks up the other's
    // ink. 240 is the full width, 120 points at scale 2.
    const int referenceDrop = lowestInkRow(*reference, int(2 * latinWidth) + 2, 240) -
                              lowestInkRow(*reference, 0, int(2 * latinWidth) - 2);
    EXPECT_NEAR(webDrop, referenceDrop, 1);
}

TEST_F(WebViewTest, RefusedNavigationChangesNothingAndFetchesNothing) {
    delegate.allow = [](const std::string&) { return false; };
    web->loadRequest(srv.url("/faq/index.html"));
    // The refusal brings no finish or fail to wait for, so the loop is only drained.
    RunLoop::main().runPending();
    EXPECT_EQ(delegate.calls.size(), 1u);
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(pageHits, 0);
    // Nothing was loaded before, so there is no earlier address to keep; a refused link further
    // down keeps the current one.
    EXPECT_EQ(web->currentURL(), "");
}

TEST_F(WebViewTest, TappedLinkIsAskedAsLinkClickedThenBackAndForwardWalkTheHistory) {
    std::string first = srv.url("/faq/index.html"), second = srv.url("/faq/answer.html");
    load(first);
    EXPECT_FALSE(web->canGoBack());

    // The page is at its top here, so the element's position in the page is also its position in
    // the view. After scrolling the offset has to be subtracted, as the fragment test does.
    auto link = web->rectOfElement("#next");
    ASSERT_TRUE(link);
    delegate = RecordingDelegate();
    tap(link->center());
    settle();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"should 0 " + second, "start", "finish"}));
    EXPECT_EQ(web->title(), "答案");
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());

    delegate = RecordingDelegate();
    web->goBack();
    settle();
    // Going back is put to the delegate like any other navigation, with the same type as going
    // forward.
    EXPECT_EQ(delegate.calls.front(), "should 2 " + first);
    EXPECT_EQ(web->title(), "常见问题");
    EXPECT_TRUE(web->canGoForward());

    delegate = RecordingDelegate();
    web->goForward();
    settle();
    EXPECT_EQ(delegate.calls.front(), "should 2 " + second);
    EXPECT_EQ(web->currentURL(), second);

    // A refused link leaves the page where it is.
    load(first);
    delegate = RecordingDelegate();
    // Only the link's target is refused, so the test would notice if the view asked about some
    // other address.
    delegate.allow = [&](const std::string& u) { return u != second; };
    tap(web->rectOfElement("#next")->center());
    RunLoop::main().runPending();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"should 0 " + second}));
    EXPECT_EQ(web->currentURL(), first);
}

TEST_F(WebViewTest, LinkToAFragmentScrollsWithoutLoading) {
    const std::string page = "http://127.0.0.1/long.html";
    // The 600px paragraph after the heading leaves more than the view's 480 points below it; on a
    // shorter page the scroll offset would stop before the heading reached the top.
    web->loadHTMLString(R"(<p><a id="down" href="#end">到最后</a></p><div style="height:1500px"></div>
        <h2 id="end">最后</h2><p style="height:600px"><a id="up" href="#">顶部</a></p>)", page);
    settle();
    auto down = web->rectOfElement("#down");
    auto end = web->rectOfElement("#end");
    ASSERT_TRUE(down && end);
    EXPECT_GT(end->y(), 1500);

    delegate = RecordingDelegate();
    tap(down->center());
    RunLoop::main().runPending();
    // The delegate is asked about the full address with the fragment, but no start or finish
    // follows, because nothing is loaded.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"should 0 " + page + "#end"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_DOUBLE_EQ(web->scrollView().contentOffset().y, end->y());

    // "#" alone goes back to the top.
    auto up = web->rectOfElement("#up");
    // The rectangle is in page coordinates and the page is now scrolled, so the offset is taken
    // off to find where the link is on screen.
    tap(Point(up->midX(), up->midY() - web->scrollView().contentOffset().y));
    RunLoop::main().runPending();
    EXPECT_EQ(web->scrollView().contentOffset().y, 0);
    // The address reads without a fragment again once the view is back at the top.
    EXPECT_EQ(web->currentURL(), page);
}

TEST_F(WebViewTest, FailedLoadsReportOnceAndKeepThePageShown) {
    struct Case {
        std::string url;
        std::string domain;
        int64_t code;
    };
    // Three schemes the view does not load, a content type it cannot show, and a port where
    // nothing listens. The last one keeps the network layer's own error domain instead of being
    // turned into a service error.
    std::vector<Case> cases = {
        {"ftp://127.0.0.1/file.txt", ServiceError::kDomain, ServiceError::UnsupportedURL},
        {"file:///etc/passwd", ServiceError::kDomain, ServiceError::UnsupportedURL},
        {"zestrelapp://invitation?accId=1", ServiceError::kDomain, ServiceError::UnsupportedURL},
        {srv.url("/archive.zip"), ServiceError::kDomain, ServiceError::UnsupportedContent},
        {"http://127.0.0.1:1/nothing-listens.html", HttpError::kDomain, HttpError::CannotConnect},
    };
    // A page without an address is shown first, so its title can prove that a failed load leaves
    // the view's content alone.
    web->loadHTMLString("<title>本地</title><p>留在这里</p>", "");
    settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        load(c.url);
        // Even an address that cannot be loaded is first put to the delegate and then started, so
        // an app can pick up its own scheme in the first call.
        EXPECT_EQ(delegate.calls, (std::vector<std::string>{"should 5 " + c.url, "start", "fail"}));
        ASSERT_EQ(delegate.errors.size(), 1u);
        EXPECT_EQ(delegate.errors[0].domain, c.domain);
        EXPECT_EQ(delegate.errors[0].code, c.code);
        // Progress reaches 1 on failure too, so a progress bar does not stay stuck part of the
        // way.
        EXPECT_EQ(delegate.progress.back(), 1);
        EXPECT_EQ(web->title(), "本地");
        EXPECT_FALSE(web->isLoading());
    }
}

TEST_F(WebViewTest, ErrorStatusShowsTheServersPage) {
    load(srv.url("/missing.html"));
    // A 404 that brings a page counts as a finished load; a load fails when there is no answer or
    // nothing that can be shown.
    EXPECT_EQ(delegate.count("finish"), 1);
    EXPECT_EQ(web->title(), "找不到");
}

TEST_F(WebViewTest, NewerLoadReplacesOneInFlightWithoutReportingIt) {
    delegate = RecordingDelegate();
    // load() is not used, since it would wait for the answer that the gate holds back.
    web->loadRequest(srv.url("/slow.html"));
    // Waits until the server holds the request. Without this the newer load could replace one that
    // had never been sent.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return srv.heldCount() == 1; }, 20));
    web->loadHTMLString("<title>新的</title>", "http://127.0.0.1/");
    settle();
    // Opened only after the newer page has finished, so the old answer arrives late, when it could
    // do the most harm.
    srv.openGate();
    // The condition is never true: this runs the loop for 0.3 seconds to give the late answer a
    // chance to show up, and the result is of no interest.
    RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(delegate.count("fail"), 0);
    EXPECT_EQ(delegate.count("finish"), 1);
    EXPECT_EQ(web->title(), "新的");
    EXPECT_EQ(web->currentURL(), "http://127.0.0.1/");
}

// Nesting the parser and the style pass would recurse through (50,000 nested cells overflowed
// the stack; 10,000 nested divs took 52 s) is cut before the first tag past 256 levels, and
// tables before the ninth nested one (layout grows threefold with each): what came before
// stays shown. Elements whose end tags may be left out count as siblings.
TEST_F(WebViewTest, PagesNestedPastTheLimitAreCutWhereTheyGoTooDeep) {
    struct Case {
        const char* what;
        std::string open, close;
        int levels;
    };
    // The first four cases go one level past their limit: 257 for 256 elements, nine for eight
    // tables. Nine tables are only 27 tags deep, so that case can trip nothing but the table
    // limit. HTML ignores the slash in a self-closed div, so those nest like open ones.
    const Case cases[] = {
        {"divs", "<div>", "</div>", 257},
        {"bold", "<b>", "</b>", 257},
        {"self-closed divs", "<div/>", "", 257},
        {"tables in 8 tables", "<table><tr><td>", "</td></tr></table>", 9},
        {"50,000 table cells", "<table><tr><td>", "", 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoggedLines log;
        delegate = RecordingDelegate();
        web->loadHTMLString("<p>前面</p>" + repeated(c.open, c.levels) + "最深处" + repeated(c.close, c.levels) + "<p>后面</p>",
                            "http://127.0.0.1/deep.html");
        settle();
        EXPECT_EQ(delegate.count("finish"), 1);
        EXPECT_NE(web->pageText().find("前面"), std::string::npos);
        // The innermost text comes after the tag that went too deep and is lost with the rest of
        // the page from there on.
        EXPECT_EQ(web->pageText().find("最深处"), std::string::npos);
        EXPECT_TRUE(log.has("http://127.0.0.1/deep.html cut at byte")) << ::testing::PrintToString(log.lines);
        EXPECT_TRUE(log.has("nested more than 256 deep, or tables more than 8"));
    }
    // At the limit, and with lists, paragraphs and cells whose end tags are left out, nothing is cut.
    LoggedLines log;
    delegate = RecordingDelegate();
    // The deepest place is a cell inside 252 open divs: 252 + table, row and cell = 255. Counting
    // the 600 list items, paragraphs or rows as nested would pass 256 at once, as would the tags
    // in the script or the line breaks and pictures, which have no end tag. The eight tables are
    // closed before the last one opens.
    const std::string wide = repeated("<table><tr><td>", 8) + repeated("</td></tr></table>", 8) + repeated("<div>", 252) +
                             "<ul>" + repeated("<li>项", 600) + "</ul>" + repeated("<p>段", 600) + "<table>" +
                             repeated("<tr><td>格<td>子", 600) + "</table><!-- <div><div> --><script>" +
                             repeated("<div>", 600) + "</script>" + repeated("<br><img src=x.png>", 600) + "末尾";
    web->loadHTMLString(wide, "http://127.0.0.1/wide.html");
    settle();
    // The closing word stands at the very end, so finding it shows that nothing before it caused a
    // cut.
    EXPECT_NE(web->pageText().find("末尾"), std::string::npos);
    EXPECT_FALSE(log.has("cut at")) << ::testing::PrintToString(log.lines);
}

// Tables the styles make are bounded as tag tables are: 20 nested inline-tables took 183 s to
// lay out. What is nested in more than 8 is left out; what lies at the limit stays.
TEST_F(WebViewTest, TablesMadeByStylesAreBoundedInNesting) {
    struct Case {
        const char* what;
        std::string open, close;
    };
    // None of these uses a table tag, so counting tags cannot catch them. A lone table cell counts
    // because layout wraps it in a table of its own, and the last case gets its display from the
    // page's style sheet.
    const Case cases[] = {
        {"inline-tables", "<div style=\"display:inline-table\">", "</div>"},
        {"tables", "<div style=\"display:table\">", "</div>"},
        {"cells, each wrapped in a table", "<span style=\"display:table-cell\">", "</span>"},
        {"by a class", "<div class=t>", "</div>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Eight levels are just allowed and twenty are not; both stay far below the 256 levels at
        // which the tag limit would step in.
        for (int levels : {8, 20}) {
            LoggedLines log;
            delegate = RecordingDelegate();
            web->loadHTMLString("<style>.t{display:inline-table}</style><p>前面</p>" + repeated(c.open, levels) + "最深处" +
                                    repeated(c.close, levels) + "<p>后面</p>",
                                "http://127.0.0.1/styled.html");
            settle();
            EXPECT_EQ(delegate.count("finish"), 1);
            EXPECT_NE(web->pageText().find("前面"), std::string::npos);
            // Unlike the cut by tags, this leaves out only the part that is too deep, and the text
            // after it remains.
            EXPECT_NE(web->pageText().find("后面"), std::string::npos);
            const bool cut = levels > 8;
            EXPECT_EQ(web->pageText().find("最深处") == std::string::npos, cut) << levels;
            EXPECT_EQ(log.has("styled tables nested more than 8 deep left out"), cut) << ::testing::PrintToString(log.lines);
        }
    }
}

TEST_F(WebViewTest, APageLongerThanTwoMegabytesIsCutThere) {
    LoggedLines log;
    // The script alone holds 2 << 20 = 2,097,152 characters. With the opening paragraph in front
    // of it, the limit falls inside the script and the closing paragraph lies beyond it.
    const std::string html = "<p>开头</p><script>" + std::string(2u << 20, 'x') + "</script><p>结尾</p>";
    web->loadHTMLString(html, "http://127.0.0.1/long.html");
    settle();
    EXPECT_NE(web->pageText().find("开头"), std::string::npos);
    EXPECT_EQ(web->pageText().find("结尾"), std::string::npos);
    // The log gives both the limit and the full size of the page in bytes.
    EXPECT_TRUE(log.has("http://127.0.0.1/long.html cut at 2097152 bytes of " + std::to_string(html.size())))
        << ::testing::PrintToString(log.lines);
}

// An @import chain that never ends loaded sheet after sheet (3,019 in 70 s): a page's imports go
// 8 deep and it loads 32 sheets at most, each refusal said in the log; the load still finishes.
TEST_F(WebViewTest, StyleSheetsAreBoundedInDepthAndNumber) {
    {
        LoggedLines log;
        load(srv.url("/faq/index.html"));  // a page that does finish first
        delegate = RecordingDelegate();
        // Counting starts here; the handlers for the chain and for the fan share this counter.
        sheetHits = 0;
        // The second argument is the page's address. It points at the server so that the link in
        // the string resolves to a sheet there.
        web->loadHTMLString("<link rel=\"stylesheet\" href=\"/css/chain/1.css\"><p class=\"c1\">链</p>", srv.url("/chain.html"));
        settle();
        EXPECT_EQ(delegate.count("finish"), 1);
        // The page links sheet 1, which imports 2, and so on up to 8. The import of sheet 9 is
        // refused before any request is made, so the server counts eight.
        EXPECT_EQ(sheetHits, 8) << "sheets 1 to 8; the ninth is one import too deep";
        EXPECT_TRUE(log.has("web view: style sheet " + srv.url("/css/chain/9.css") + " left out: imports nested more than 8 deep"))
            << ::testing::PrintToString(log.lines);
    }
    LoggedLines log;
    delegate = RecordingDelegate();
    sheetHits = 0;
    std::string links;
    // One link more than the 32 allowed. They are siblings and import nothing, so only the limit
    // on number can apply.
    for (int i = 1; i <= 33; ++i) links += "<link rel=\"stylesheet\" href=\"/css/fan/" + std::to_string(i) + ".css\">";
    web->loadHTMLString(links + "<p>扇</p>", srv.url("/fan.html"));
    settle();
    EXPECT_EQ(delegate.count("finish"), 1);
    EXPECT_EQ(sheetHits, 32);
    EXPECT_TRUE(log.has("left out: the page loads more than 32")) << ::testing::PrintToString(log.lines);
    // The page is still shown in full when one of its sheets is refused.
    EXPECT_NE(web->pageText().find("扇"), std::string::npos);
}

// Twelve large pictures drawn at 10 x 10 cost 2.9 GB when each was kept at its full size: they
// are kept as fetched and decoded at the size drawn.
TEST_F(WebViewTest, PicturesAreDecodedAtTheSizeTheyAreDrawn) {
    std::string html = "<body style=\"margin:0\">";
    // Twelve different addresses, so the pictures cannot share one decoded copy.
    for (int i = 0; i < 12; ++i) html += "<img src=\"/big/" + std::to_string(i) + ".png\" width=\"10\" height=\"10\">";
    // Without a width or height this one is laid out at its own 800 x 800.
    html += "<img id=\"whole\" src=\"/big/12.png\"></body>";
    web->loadHTMLString(html, srv.url("/pictures.html"));
    settle();
    // The snapshot draws the page and comes before the byte count, because what is kept decoded
    // depends on the size drawn.
    ImagePtr shot = web->snapshotImage(2);
    EXPECT_TRUE(phone::test::pixelIs(*shot, 2 * 5, 2 * 5, Color(0, 0.5, 1, 1), 3)) << "the first picture, drawn";
    auto whole = web->rectOfElement("#whole");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size, Size(800, 800)) << "the page is laid out at the pictures' own sizes";
    // Each small one covers 20 x 20 pixels at scale 2, at most twice that a side; the last shows
    // only 320 x 480 of its points but is drawn whole at 1600 x 1600.
    const size_t small = 12 * size_t(40 * 40 * 4), last = size_t(1600 * 1600 * 4);
    // The bound is 12 * 6,400 = 76,800 bytes for the small pictures plus 10,240,000 for the large
    // one. A single small picture kept at 800 x 800 would take 2,560,000 bytes, so twelve of those
    // would go far past it.
    EXPECT_LE(web->decodedImageBytes(), small + last);
    // Without this, a count that stayed at zero would satisfy the upper bound.
    EXPECT_GT(web->decodedImageBytes(), 0u);
}

}  // namespace
