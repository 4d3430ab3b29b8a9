#pragma once
// Reports how far a web view's load has come, for a screen that shows it in a bar: set as the
// web view's delegate, it passes every delegate call on to webViewProxyDelegate and tells
// progressDelegate each new share of the load done (0 to 1). Neither delegate is owned; clear
// the web view's delegate before the tracker goes. Main thread only.
#include "phone/services/WebView.h"

namespace phone {

class WebViewProgress;

class WebViewProgressDelegate {
public:
    virtual ~WebViewProgressDelegate() = default;
    virtual void webViewProgress(WebViewProgress& webViewProgress, double progress) = 0;
};

class WebViewProgress : public WebViewDelegate {
public:
    WebViewDelegate* webViewProxyDelegate = nullptr;
    WebViewProgressDelegate* progressDelegate = nullptr;

    // The last share reported; 0 before the first load.
    double progress() const { return progress_; }

    bool webViewShouldStartLoadWithRequest(WebView& webView, const std::string& url, WebNavigationType type) override {
        return !webViewProxyDelegate || webViewProxyDelegate->webViewShouldStartLoadWithRequest(webView, url, type);
    }
    void webViewDidStartLoad(WebView& webView) override {
        if (webViewProxyDelegate) webViewProxyDelegate->webViewDidStartLoad(webView);
    }
    void webViewDidFinishLoad(WebView& webView) override {
        if (webViewProxyDelegate) webViewProxyDelegate->webViewDidFinishLoad(webView);
    }
    void webViewDidFailLoadWithError(WebView& webView, const Error& error) override {
        if (webViewProxyDelegate) webViewProxyDelegate->webViewDidFailLoadWithError(webView, error);
    }
    void webViewDidUpdateProgress(WebView& webView, double progress) override {
        progress_ = progress;
        if (webViewProxyDelegate) webViewProxyDelegate->webViewDidUpdateProgress(webView, progress);
        if (progressDelegate) progressDelegate->webViewProgress(*this, progress);
    }

private:
    double progress_ = 0;
};

}  // namespace phone
