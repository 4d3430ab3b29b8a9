/*
 * Loads one web page under a top bar and answers the web view's question whether an address may
 * load. viewDidLoad builds the views and makes a progress proxy the web view's delegate; the proxy
 * passes the calls on to this controller, which also receives the progress. The load starts last,
 * once the delegates that answer for it and report on it are in place. Refusals and load failures
 * end in a toast and leave the screen as it is.
 */
#include "app/Foundation/ZRHTMLViewController.h"

#include <algorithm>
#include <cctype>

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationView.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

namespace zr_html_view_controller {

std::string lower(std::string s) {
    // The parameter is unsigned because tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The scheme and the host of an absolute URL, lower case; false when the address is not a
// plain "scheme://host[:port]/..." one (user info, spaces and control characters are refused,
// so "https://app.host@elsewhere" cannot pass as the app's host).
bool originOf(const std::string& url, std::string& scheme, std::string& host, std::string& port) {
    // Some URL parsers read a backslash as a slash and would end the host at another place than
    // the search below does.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '\\') return false;
    const auto colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    scheme = lower(url.substr(0, colon));
    if (!std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }))
        return false;
    const auto start = colon + 3;
    const auto end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    // Without a colon portColon is npos, and substr then takes the whole authority as the host. A
    // bracketed IPv6 address is split at its last colon and refused below for its bracket.
    const auto portColon = authority.rfind(':');
    host = lower(authority.substr(0, portColon));
    port = portColon == std::string::npos ? std::string() : authority.substr(portColon + 1);
    // all_of holds for an empty port, so "host:" passes and counts as having no port.
    if (host.empty() || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    return std::all_of(host.begin(), host.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

std::string hostOf(const std::string& url) {
    std::string scheme, host, port;
    return originOf(url, scheme, host, port) ? host : std::string();
}

}  // namespace zr_html_view_controller

ZRHTMLViewController::ZRHTMLViewController() = default;

ZRHTMLViewController::~ZRHTMLViewController() {
    // The web view holds a plain pointer to the proxy, which dies with this controller, while the
    // view hierarchy may share the web view for longer. webView_ is null if the view was never
    // loaded.
    if (webView_) webView_->setDelegate(nullptr);
}

bool ZRHTMLViewController::isAllowedURL(const std::string& url) {
    using namespace zr_html_view_controller;
    std::string scheme, host, port;
    if (!originOf(url, scheme, host, port)) return false;
    const ZRAppSettings settings = ZRAppConfig::settings();
    const std::string origin = scheme + "://" + host + (port.empty() ? "" : ":" + port);
    for (const std::string& extra : settings.extraWebPageOrigins)
        if (lower(extra) == origin) return true;
    // This test comes after the extra origins, so that those may use another scheme; the app's own
    // hosts may not.
    if (scheme != "https") return false;
    for (const std::string* own : {&settings.productionServer, &settings.productWebURL, &settings.makerWebURL}) {
        // A setting that is blank or does not parse gives an empty host and is passed over. Only
        // the hosts are compared here, not the ports.
        const std::string ownHost = hostOf(*own);
        if (!ownHost.empty() && ownHost == host) return true;
    }
    return false;
}

void ZRHTMLViewController::viewDidLoad() {
    phone::View& root = *view();
    root.setBackgroundColor(phone::Color::white());
    const double w = phone::Screen::main().bounds().width();
    // The bar is 60 high on a screen 375 wide and grows in proportion: 120 at a width of 750.
    const double barHeight = 60 * w / 375;

    topBar_ = std::make_shared<ZRNavigationView>(phone::Rect(0, 0, root.bounds().width(), barHeight),
                                                 phone::imageNamed("navigation_back"), pageTitle, std::nullopt,
                                                 std::string(), std::nullopt);
    topBar_->setBackgroundColor(phone::Color::white());
    topBar_->setAutoresizingMask(phone::AutoresizingFlexibleWidth);
    topBar_->leftBtnClick = [this](phone::Button& b) { backBtnClick(b); };
    root.addSubview(topBar_);
    backBtn_ = topBar_->leftBarBtn();
    titleLab_ = topBar_->titleLabel();
    backBtn_->setExpandMargin(10);
    titleLab_->setText(pageTitle);

    ownWebView_ = std::make_shared<phone::WebView>(
        phone::Rect(0, barHeight, root.bounds().width(), root.bounds().height() - barHeight));
    ownWebView_->setAutoresizingMask(phone::AutoresizingFlexibleWidth | phone::AutoresizingFlexibleHeight);
    webView_ = ownWebView_.get();
    progressProxy_ = std::make_unique<phone::WebViewProgress>();
    progressProxy_->webViewProxyDelegate = this;
    progressProxy_->progressDelegate = this;
    webView_->setDelegate(progressProxy_.get());
    // Index 0 puts the web view behind the top bar added before it.
    root.insertSubviewAtIndex(ownWebView_, 0);

    progressView_ = std::make_shared<phone::WebProgressView>(phone::Rect(0, barHeight, w, 2));
    progressView_->setAutoresizingMask(phone::AutoresizingFlexibleWidth | phone::AutoresizingFlexibleTopMargin);
    progressView_->progressBarView()->setBackgroundColor(ColorHelper::zestrelColor());
    root.addSubview(progressView_);

    if (!targetUrl.empty()) webView_->loadRequest(targetUrl);
}

void ZRHTMLViewController::backBtnClick(phone::Button&) {
    // Without a navigation controller the tap does nothing.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

bool ZRHTMLViewController::webViewShouldStartLoadWithRequest(phone::WebView&, const std::string& url,
                                                             phone::WebNavigationType) {
    // Pages can link anywhere: only the app's own pages open inside the app.
    if (isAllowedURL(url)) return true;
    ZRHUD::showWithStatus(kRefusedMessage);
    return false;
}

void ZRHTMLViewController::webViewDidFailLoadWithError(phone::WebView&, const phone::Error&) {
    ZRHUD::showWithStatus(kLoadFailedMessage);
}

void ZRHTMLViewController::webViewProgress(phone::WebViewProgress&, double progress) {
    progressView_->setProgress(progress, true);
}
