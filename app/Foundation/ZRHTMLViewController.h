#pragma once
// A pushed screen that shows one web page under a top bar (back button, title), with a thin
// bar in the product colour while the page loads. The settings screen opens the common
// questions with it, the contact screen the maker's web site.
//
// Only https pages of the app's own hosts are shown (the API servers, the product's and the
// maker's web sites; ZRAppSettings::extraWebPageOrigins adds exact origins for tests): any
// other address, typed into a page or followed from a link, is refused with a toast and loads
// nothing. A page that fails to load shows "加载失败，请重新加载~"; the screen stays open.
#include <memory>
#include <string>

#include "app/Foundation/ZRExpandButton.h"
#include "phone/services/WebView.h"
#include "phone/services/WebViewProgress.h"
#include "phone/ui/Label.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/WebProgressView.h"

class ZRNavigationView;

class ZRHTMLViewController : public phone::ViewController,
                             public phone::WebViewDelegate,
                             public phone::WebViewProgressDelegate {
public:
    static constexpr const char* kLoadFailedMessage = "加载失败，请重新加载~";
    static constexpr const char* kRefusedMessage = "该网页无法在应用内打开";

    ZRHTMLViewController();
    ~ZRHTMLViewController() override;

    // Set both before the screen is pushed (an empty address loads nothing).
    std::string pageTitle;
    std::string targetUrl;

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    void backBtnClick(phone::Button& sender);

    // Whether the screen may show `url`: https on one of the app's hosts (the host compared
    // exactly, ignoring case; no user name or password in the address), or one of the extra
    // origins of the settings.
    static bool isAllowedURL(const std::string& url);

    // --- the web view's delegate (passed on by progressProxy) ---
    bool webViewShouldStartLoadWithRequest(phone::WebView& webView, const std::string& url,
                                           phone::WebNavigationType type) override;
    void webViewDidFailLoadWithError(phone::WebView& webView, const phone::Error& error) override;
    // Moves the bar to the load's progress (0 to 1).
    void webViewProgress(phone::WebViewProgress& webViewProgress, double progress) override;

    ZRExpandButton* backBtn() const { return backBtn_; }
    phone::Label* titleLab() const { return titleLab_; }
    phone::WebView* webView() const { return webView_; }
    phone::WebProgressView* progressView() const { return progressView_.get(); }
    phone::WebViewProgress* progressProxy() const { return progressProxy_.get(); }

private:
    std::shared_ptr<ZRNavigationView> topBar_;
    ZRExpandButton* backBtn_ = nullptr;
    phone::Label* titleLab_ = nullptr;
    phone::WebView* webView_ = nullptr;
    std::shared_ptr<phone::WebView> ownWebView_;
    std::shared_ptr<phone::WebProgressView> progressView_;
    std::unique_ptr<phone::WebViewProgress> progressProxy_;
};
