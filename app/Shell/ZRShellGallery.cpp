// The gallery states of the app's shell: launch and introduction, popups, toast, loading and
// poster, the shared controls and the top bars.
#include <memory>

#include "app/Category/ColorHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#if ZESTREL_API_DEBUG_SCREENS
#include "app/Shell/APIDebug/ZRAPIDebugDetailViewController.h"
#include "app/Shell/APIDebug/ZRAPIDebugViewController.h"
#include "app/Shell/APIDebug/ZRDebugListViewController.h"
#endif
#include "app/Foundation/VKArcProgressBar.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRColorButton.h"
#include "app/Foundation/ZRColorGradientView.h"
#include "app/Foundation/ZRDashView.h"
#include "app/Foundation/ZRDateSelectView.h"
#include "app/Shell/ZRGallery.h"
#include "app/Foundation/ZRHTMLViewController.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRIndicatorView.h"
#include "app/Foundation/ZRIntroductionView.h"
#include "app/Shell/ZRLaunchScreenView.h"
#include "app/Foundation/ZRMerSwitch.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRNavigationView.h"
#include "app/Foundation/ZRNavigationViewController.h"
#include "app/Foundation/ZRPosterView.h"
#include "app/Foundation/ZRSearchView.h"
#include "app/Foundation/ZRShareActionSheet.h"
#include "app/Foundation/ZRShareWaysView.h"
#include "app/Foundation/ZRTextField.h"
#include "app/Foundation/ZRZestrelLoadingView.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/Window.h"

namespace {

// A logged-in demo user who registered `daysAgo` days before the gallery's moment.
void logInDemoUser(int daysAgo) {
    // Builds a fresh user on each call and replaces the one the data service had, so a state that
    // calls this does not depend on who was logged in before.
    auto user = std::make_shared<ZRUser>();
    user->accountId = "gallery01";
    user->token = "gallery-token";
    user->nickName = "演示用户";
    // Goes back whole days of 86400 seconds and keeps only the day string. With daysAgo = 11 the
    // user registered 950400 seconds ago, which makes today day 12 when the day of registration
    // counts as day 1.
    user->createTime =
        ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-86400.0 * daysAgo));
    ZRDataService::sharedService().setUser(user);
}

// Dereferences the root view controller and its view, so the window must have a root before any
// helper below is used.
phone::View& rootView(phone::Window& w) { return *w.rootViewController()->view(); }

// Adds the view to the root view and returns the same pointer with its own type, so a state can
// place a control and go on setting it up in one step. Views put later lie over earlier ones.
template <class V>
std::shared_ptr<V> put(phone::Window& w, std::shared_ptr<V> v) {
    rootView(w).addSubview(v);
    return v;
}

// Places a grey line of text with its top at `y`. It is 20 high, and the control states put the
// control it names 24 or 26 below `y`, so moving a caption means moving its control too.
std::shared_ptr<phone::Label> caption(phone::Window& w, double y, const std::string& text) {
    auto l = std::make_shared<phone::Label>(phone::Rect(20, y, 335, 20));
    l->setFont(phone::Font::systemFont(13));
    l->setTextColor(ColorHelper::colorWithHexString("999999"));
    l->setText(text);
    return put(w, l);
}

void launchStates(ZRGallery& g) {
    g.add("launch", "no-user", [](phone::Window& w) {
        w.addSubview(std::make_shared<ZRLaunchScreenView>(w.bounds()));
    }, 0.5);
    g.add("launch", "day-12", [](phone::Window& w) {
        // The user is set before the launch view is constructed, so the view can already read the
        // registration day while it is being built.
        logInDemoUser(11);
        w.addSubview(std::make_shared<ZRLaunchScreenView>(w.bounds()));
    }, 0.5);
}

void introductionStates(ZRGallery& g) {
    for (int page = 1; page <= 4; ++page) {
        // The page is captured by value, because the loop variable is gone by the time a stored
        // builder runs.
        g.add("introduction", "page-" + std::to_string(page), [page](phone::Window& w) {
            auto intro = std::make_shared<ZRIntroductionView>(w.bounds());
            w.addSubview(intro);
            intro->startAnimate();
            if (page > 1) {
                // Page 1 is at offset 0 and needs no scrolling. Page 3 at a width of 375 goes to
                // offset 750.
                intro->scrollView()->setContentOffset({w.bounds().width() * (page - 1), 0});
                // Setting the offset from code is no drag by a finger, so the end of the scrolling
                // is reported by hand for the view to take up the new page.
                intro->scrollViewDidEndDecelerating(*intro->scrollView());
            }
        }, 1.5);
    }
}

// The popups show themselves without being given a view, which is why these builders leave the
// window unnamed.
void popupStates(ZRGallery& g) {
    g.add("alert", "one-button", [](phone::Window&) {
        ZRAlertView::showWithMessage("打开运动与健身权限才能正常使用哟~", "我知道了");
    }, 0.5);
    g.add("alert", "two-buttons", [](phone::Window&) {
        auto a = std::make_shared<ZRAlertView>("表比,你真的要删除这个跑步数据么?", "删除", std::string("点错了"));
        a->present();
    }, 0.5);
    g.add("alert", "long-message", [](phone::Window&) {
        // The message is long enough to need several lines, which tests that the panel grows with
        // its text and that the buttons stay below it.
        auto a = std::make_shared<ZRAlertView>(
            "这是一段很长的提示文字，用来看看提示框在多行文字时的样子：面板随文字一起长高，按钮始终在文字下方。",
            "确定", std::string("继续跑步"));
        a->present();
    }, 0.5);
    g.add("action-sheet", "three-rows", [](phone::Window&) {
        auto sheet = std::make_shared<ZRActionSheet>();
        // The rows appear from this list in order, and all are added before the sheet is shown.
        for (const char* t : {"复制", "分享到QQ", "分享到微信"}) sheet->addAction(ZRAlertAction::actionWithTitle(t, 0, nullptr));
        sheet->show();
    }, 0.5);
    // The edge case of a sheet without actions. The temporary pointer ends with the statement, so
    // nothing here keeps the sheet alive; that is up to what show() sets up. The loading views and
    // the share sheet below are shown in the same way.
    g.add("action-sheet", "no-rows", [](phone::Window&) { std::make_shared<ZRActionSheet>()->show(); }, 0.5);
}

void toastStates(ZRGallery& g) {
    g.add("toast", "short", [](phone::Window& w) {
        // The caption stands in for a screen's content, so that the toast can be judged over
        // something.
        caption(w, 100, "屏幕内容");
        ZRHUD::showWithStatus("网络有点问题哦…");
    }, 0.5);
    g.add("toast", "wrapping", [](phone::Window& w) {
        caption(w, 100, "屏幕内容");
        ZRHUD::showWithStatus("想要修改体重，就去打张体重卡吧！这一行文字比较长，会在166点内换行");
    }, 0.5);
    g.add("toast", "failed-page", [](phone::Window& w) {
        caption(w, 100, "屏幕内容");
        // Takes the message from the web page screen's own constant, so the toast here follows any
        // change to that text.
        ZRHUD::showWithStatus(ZRHTMLViewController::kLoadFailedMessage);
    }, 0.5);
    g.add("loading", "normal", [](phone::Window&) {
        std::make_shared<ZRZestrelLoadingView>("换肤中...", false)->show();
    }, 1.0);
    g.add("loading", "search", [](phone::Window&) {
        std::make_shared<ZRZestrelLoadingView>("正在搜索中...", true)->show();
    }, 1.0);
    // The suffix ul keeps the list, and so the captured value, an unsigned long. Each type becomes
    // a state of its own, such as type-7.
    for (unsigned long type : {0ul, 1ul, 7ul, 8ul, 9ul}) {
        g.add("poster", "type-" + std::to_string(type), [type](phone::Window& w) {
            auto poster = put(w, std::make_shared<ZRPosterView>(150, 22));
            poster->setPosterViewType(type);
            // Only type 1 shows the add-friend button, and only after the type has been set.
            if (type == 1) poster->showAddFriendBtn();
        }, 0);
    }
}

void controlStates(ZRGallery& g) {
    g.add("controls", "buttons-lines-switches", [](phone::Window& w) {
        caption(w, 20, "ZRColorButton");
        auto normal = put(w, std::make_shared<ZRColorButton>(phone::Rect(20, 44, 150, 44)));
        auto pressed = put(w, std::make_shared<ZRColorButton>(phone::Rect(200, 44, 150, 44)));
        // Both buttons get the same colours and corners, so the pair differs just in its text and
        // in the highlight set afterwards. The raw pointers are fine for the loop, since the
        // shared pointers above outlive it.
        for (auto* b : {normal.get(), pressed.get()}) {
            b->setDefaultColor(ColorHelper::zestrelColor());
            b->setHighlightColor(ColorHelper::colorWithHexString("f5d039"));
            b->setBottomColor(ColorHelper::colorWithHexString("e8bd00"));
            b->setCornerRadius(8);
            b->titleLabel()->setText(b == normal.get() ? "打卡" : "按下");
        }
        pressed->setHighlighted(true);
        caption(w, 100, "ZRDashView");
        put(w, std::make_shared<ZRDashView>(phone::Rect(20, 126, 335, 2)));
        // This line is 2 wide and 40 high, so it needs direction 1. The one above is 335 wide and
        // 2 high and keeps the default direction.
        auto vertical = put(w, std::make_shared<ZRDashView>(phone::Rect(187, 136, 2, 40)));
        vertical->direction = 1;
        caption(w, 180, "ZRColorGradientView");
        auto gradient = put(w, std::make_shared<ZRColorGradientView>(phone::Rect(20, 204, 335, 30)));
        gradient->setColors({ColorHelper::zestrelColor(), ColorHelper::colorWithHexString("ff6536")});
        gradient->setDirection(0);
        caption(w, 244, "ZRMerSwitch off / on");
        // The first switch is left as constructed to show the off state; the second is turned on
        // explicitly.
        put(w, std::make_shared<ZRMerSwitch>(phone::Point(20, 270)));
        auto on = put(w, std::make_shared<ZRMerSwitch>(phone::Point(80, 270)));
        on->setIsSwirchOn(true);
        caption(w, 310, "ZRTextField");
        auto field = put(w, std::make_shared<ZRTextField>(phone::Rect(20, 334, 335, 36)));
        field->setPlaceholder("请输入卡片名称");
        caption(w, 384, "ZRIndicatorView");
        auto dots = put(w, std::make_shared<ZRIndicatorView>(phone::Rect(20, 410, 335, 20)));
        dots->setBackgroundColor(ColorHelper::colorWithHexString("c4a00c"));
        // The number of pages is set before the current page, so that the current page is chosen
        // among pages that exist.
        dots->setTotalPage(4);
        dots->setCurrentPage(1, 1);
        caption(w, 444, "VKArcProgressBar 40 / 80");
        auto arc = put(w, std::make_shared<VKArcProgressBar>(phone::Rect(110, 470, 150, 150)));
        arc->setGradientColorList({ColorHelper::colorWithHexString("ffe000"), ColorHelper::colorWithHexString("ffb400"),
                                   ColorHelper::colorWithHexString("ff6536")});
        // Only the 40 is passed to the bar, after its colours are set. The 80 in the caption is
        // plain text and follows nothing in the code, so it has to be edited by hand if the bar's
        // scale changes.
        arc->setdata(40, false);
    }, 0.5);
    g.add("controls", "search-bars", [](phone::Window& w) {
        caption(w, 20, "ZRSearchView idle");
        auto idle = put(w, std::make_shared<ZRSearchView>(false));
        // The frame keeps the width the view gave itself and sets only its place and height,
        // taking the height from the class's own constant.
        idle->setFrame({0, 44, idle->bounds().width(), ZRSearchView::kHeight});
        idle->placeholderLab()->setText("搜索卡片");
        caption(w, 120, "ZRSearchView editing");
        auto editing = put(w, std::make_shared<ZRSearchView>(true));
        editing->setFrame({0, 144, editing->bounds().width(), ZRSearchView::kHeight});
        editing->inputView()->setText("跑步");
        // The text is put in from code and not typed, so the delete button that goes with it is
        // unhidden by hand.
        editing->deleteBtn()->setHidden(false);
    }, 0);
    g.add("controls", "date-select", [](phone::Window& w) {
        caption(w, 100, "ZRDateSelectView");
        // Sits flush with the bottom edge: in a window 667 high the picker starts at 397 and fills
        // the last 270.
        put(w, std::make_shared<ZRDateSelectView>(phone::Rect(0, w.bounds().height() - 270, w.bounds().width(), 270)));
    }, 0);
}

// A minimal screen on the shared base class, there to show the bar that the base builds with a
// title, a left image and a right title.
class GalleryBarScreen : public ZRNavigationViewController {
public:
    void viewDidLoad() override {
        // The base runs first, because the setters below work on the bar that it sets up.
        ZRNavigationViewController::viewDidLoad();
        setTitleString("目标设置");
        setLeftButtonImage(phone::imageNamed("navigation_back"));
        setRightButtonTitle("保存");
        setNavigationBackgroundColor(ColorHelper::zestrelColor());
    }
};

void barStates(ZRGallery& g) {
    g.add("navigation-bar", "base-screen", [](phone::Window& w) {
        // Replaces the window's root, so the bar is shown as part of a whole screen, while the
        // next state puts bare bar views on the existing root.
        w.setRootViewController(std::make_shared<GalleryBarScreen>());
    }, 0);
    g.add("navigation-bar", "bar-views", [](phone::Window& w) {
        // Shows two ways to fill a bar. This one gets its left image after construction, the
        // second one passes image and right title to the constructor. At y 100 the second leaves a
        // gap of 36 below the first, which is 64 high.
        auto first = put(w, std::make_shared<ZRNavigationView>(phone::Rect(0, 0, w.bounds().width(), 64), "相册",
                                                               std::nullopt, nullptr));
        first->backImageView()->setBackgroundColor(ColorHelper::colorWithHexString("ffe000"));
        first->leftBarBtn()->setImage(phone::imageNamed("navigation_back"));
        auto second = put(w, std::make_shared<ZRNavigationView>(
                                 phone::Rect(0, 100, w.bounds().width(), 64), phone::imageNamed("navigation_back"),
                                 "常用卡片", std::nullopt, "完成", ColorHelper::colorWithHexString("222222")));
        second->backImageView()->setBackgroundColor(ColorHelper::zestrelColor());
    }, 0);
}

// A card's picture as the card detail screen hands it to the share sheet.
phone::ImagePtr demoSharePicture() {
    // The card is drawn off screen and never joins a window. Its size is fixed at 375 by 560, so
    // the picture does not vary with the window, and both labels must be added before the
    // screenshot is taken.
    auto card = std::make_shared<phone::View>(phone::Rect(0, 0, 375, 560));
    card->setBackgroundColor(ColorHelper::zestrelColor());
    auto title = std::make_shared<phone::Label>(phone::Rect(0, 150, 375, 40));
    title->setText("跑步 第12天");
    title->setFont(phone::Font::boldSystemFont(30));
    title->setTextAlignment(phone::TextAlignment::Center);
    title->setTextColor(ColorHelper::colorWithHexString("333333"));
    card->addSubview(title);
    auto value = std::make_shared<phone::Label>(phone::Rect(0, 210, 375, 30));
    value->setText("今天 5.2 公里");
    value->setFont(phone::Font::systemFont(20));
    value->setTextAlignment(phone::TextAlignment::Center);
    value->setTextColor(ColorHelper::colorWithHexString("666666"));
    card->addSubview(value);
    return ViewHelper::screenshot(*card);
}

void shareStates(ZRGallery& g) {
    g.add("share-bar", "four-targets", [](phone::Window& w) {
        caption(w, 100, "分享图片");
        put(w, std::make_shared<ZRShareWaysView>(phone::Rect(0, w.bounds().height() - 200, w.bounds().width(), 200)));
    }, 0);
    g.add("share-sheet", "open", [](phone::Window& w) {
        caption(w, 100, "卡片详情");
        std::make_shared<ZRShareActionSheet>(demoSharePicture())->show();
    }, 0.5);
    for (int type : {0, 1}) {
        g.add("share-picture", type == 0 ? "standard" : "weibo", [type](phone::Window& w) {
            // The sheet is made only for its picture and is not shown. It ends with the builder,
            // while the image view holds the finished image.
            auto sheet = std::make_shared<ZRShareActionSheet>(demoSharePicture());
            auto picture = put(w, std::make_shared<phone::ImageView>(w.bounds()));
            picture->setImage(sheet->shareImageWithType(type));
        }, 0);
    }
}

// The common questions as the product's web server serves them (the API double serves the same file).
std::string galleryFaqPage() {
    const std::string path = phone::AppFolders::pathForResource("web/question", "html");
    // An empty path means that the bundle has no such page. That is logged and gives an empty
    // string, so the web page states still open, but with a blank page.
    if (path.empty()) {
        phone::Logger::shared().error("gallery: the bundle has no web/question.html");
        return std::string();
    }
    return phone::AppFolders::readFile(path);
}

// The web page screen on a navigation stack, showing the gallery's page.
std::shared_ptr<ZRHTMLViewController> webPage(phone::Window& w, bool withPage) {
    auto screen = std::make_shared<ZRHTMLViewController>();
    screen->pageTitle = "常见问题";
    w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    // Asking for the view makes it load, so that the web view exists before a page is loaded into
    // it or a state calls the screen's callbacks. The title is set earlier for the same reason.
    screen->view();
    // Without a page no load is started here, so the loading and failed states can report progress
    // or an error of their own with no real load to interfere.
    if (withPage) screen->webView()->loadHTMLString(galleryFaqPage(), "https://www.zestrel.example/question.html");
    return screen;
}

void webPageStates(ZRGallery& g) {
    g.add("web-page", "loaded", [](phone::Window& w) { webPage(w, true); }, 1);
    g.add("web-page", "loading", [](phone::Window& w) {
        auto screen = webPage(w, false);
        // Reports a progress of 0.4 by hand, which holds the bar at a fixed point whatever the
        // speed of a real load.
        screen->webViewProgress(*screen->progressProxy(), 0.4);
    }, 0.5);
    g.add("web-page", "load-failed", [](phone::Window& w) {
        auto screen = webPage(w, false);
        // Hands the screen a ready-made error, so the failure shows at once without a network or a
        // wait.
        screen->webViewDidFailLoadWithError(*screen->webView(), phone::Error("phone.net", 1, "timed out"));
    }, 0.5);
    g.add("web-page", "link-refused", [](phone::Window& w) {
        auto screen = webPage(w, true);
        // Asks the screen about a clicked link to a host other than the page's own. The answer is
        // ignored, since the state is about what the screen shows.
        screen->webViewShouldStartLoadWithRequest(*screen->webView(), "http://elsewhere.example/",
                                                  phone::WebNavigationType::LinkClicked);
    }, 1);
}

#if ZESTREL_API_DEBUG_SCREENS
// A few logged calls of the demo user, and the debug screens on a navigation stack over the root.
void logDemoCalls() {
    // The user comes first, because the detail state reads the logged calls back from the data
    // service's database.
    logInDemoUser(11);
    auto& gateway = ZRHTTPManager::sharedManager();
    // The configured server, which the log takes off its URLs: a process whose earlier work
    // pointed the app at another server still shows the paths alone.
    const std::string base = ZRAppConfig::server() + "/zestrel/i/2.6/";
    gateway.addDebugInfoWithURL(base + "card", phone::Json{{"start_date", "2017-06-01"}, {"end_date", "2017-06-15"}},
                                std::string(R"({"result":{"status":1,"msg":"成功"},"data":{"cards":[]}})"), true);
    // The loop moves on by 61 seconds between calls, more than a minute, so the entries do not
    // share one moment and can be ordered by date.
    phone::RunLoop::main().advance(61);
    gateway.addDebugInfoWithURL(base + "card/add", phone::Json{{"card_id", "1"}, {"is_day_card", 1}},
                                std::string("网络开了小差， 请稍后再试。"), false);
    phone::RunLoop::main().advance(61);
    // The parameters include a token whose text would stand out if a debug screen printed it.
    gateway.addDebugInfoWithURL(base + "card/result/common",
                                phone::Json{{"card_id", "50"}, {"result", 61.5}, {"token", "never-shown"}},
                                std::string(R"({"result":{"status":1},"data":{"card_result_id":"8812","game_result":0}})"),
                                true);
}

// Logs the demo calls before presenting, so the lists have entries when they load. A caller that
// has already logged them passes true for `logged`, or each call would be in the log twice.
void debugStack(phone::Window& w, std::shared_ptr<phone::ViewController> first, bool logged = false) {
    if (!logged) logDemoCalls();
    w.rootViewController()->presentViewController(std::make_shared<phone::NavigationController>(first), false);
}

void debugScreenStates(ZRGallery& g) {
    g.add("api-debug", "menu", [](phone::Window& w) { debugStack(w, std::make_shared<ZRAPIDebugViewController>()); }, 0.5);
    g.add("api-debug", "all-requests", [](phone::Window& w) {
        auto list = std::make_shared<ZRDebugListViewController>();
        list->titleText = ZRAPIDebugViewController::kAllRequestsTitle;
        debugStack(w, list);
    }, 0.5);
    g.add("api-debug", "failed-requests", [](phone::Window& w) {
        auto list = std::make_shared<ZRDebugListViewController>();
        list->titleText = ZRAPIDebugViewController::kFailedRequestsTitle;
        // This flag, set before the presentation, is what sets the list apart from the one above;
        // the title alone would not filter it.
        list->failRequest = true;
        debugStack(w, list);
    }, 0.5);
    g.add("api-debug", "detail", [](phone::Window& w) {
        logDemoCalls();
        auto detail = std::make_shared<ZRAPIDebugDetailViewController>();
        auto db = ZRDataService::sharedService().database();
        // at(0) needs at least one entry, which is why this state logs the calls itself before it
        // builds the screen and then tells debugStack not to log again.
        detail->debugInfo = db->objects<ZRAPIDebugInfo>().sorted("date", false).toVector().at(0);
        debugStack(w, detail, true);
    }, 0.5);
}
#endif

}  // namespace

// The api-debug group exists only when its macro is on. The same macro guards the includes and the
// functions behind it, so the guards have to change together.
void registerShellGalleryStates(ZRGallery& g) {
    launchStates(g);
    introductionStates(g);
    popupStates(g);
    toastStates(g);
    controlStates(g);
    barStates(g);
    shareStates(g);
    webPageStates(g);
#if ZESTREL_API_DEBUG_SCREENS
    debugScreenStates(g);
#endif
}
