#pragma once
// A view that shows web pages. A page and its images and style sheets are fetched with
// phone::HttpClient (http and https only); HTML and CSS are laid out by litehtml and drawn
// through phone/graphics, one CSS pixel to a point, at the view's width; the page scrolls in
// scrollView() and a tap on a link follows it. No scripts run. file: URLs (pages, images, style
// sheets) are read from disk only below the folder set with setFileAccessRoot (none by default).
//
// Every navigation (loadRequest, loadHTMLString, a tapped link, back, forward, reload) is
// first put to the delegate's webViewShouldStartLoadWithRequest; a refused one changes
// nothing and fetches nothing. A load that starts calls webViewDidStartLoad, reports its
// progress from 0 to 1 and ends in exactly one of webViewDidFinishLoad (the page shown, its
// images and style sheets settled, failed ones simply left out) or webViewDidFailLoadWithError
// (the page itself could not be fetched or shown; the previous page stays), unless a newer
// load or stopLoading() replaces it, which ends it without a call. A reply with an error status
// still shows the page the server sent, as a browser does. A link to a fragment of the page
// shown scrolls to it without loading.
//
// What a page may ask is bounded, each limit met with one log line and the rest of the page
// kept: its HTML is cut at 2 MB and before the first tag nested more than 256 deep (or table
// nested in more than 8 tables); it loads
// 32 style sheets at most, imported 8 deep at most; its pictures are kept as fetched (32 MB a
// page) and decoded at the size they are drawn (64 MB a page held decoded).
//
// Failures: the HttpClient's errors (HttpError::kDomain) for the network, ServiceError
// UnsupportedURL for a scheme other than http / https, UnsupportedContent for a reply that is
// neither HTML, plain text nor a PNG / JPEG image. The delegate is not owned (clear it before
// it goes). Callbacks run on the main run loop, never inside the call that started the load.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/ui/ScrollView.h"
#include "phone/ui/View.h"

namespace phone {

class WebView;

// What led to a navigation (the platform's numbers).
enum class WebNavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Whether the navigation to `url` (absolute) may start; the default allows every one.
    virtual bool webViewShouldStartLoadWithRequest(WebView& webView, const std::string& url,
                                                   WebNavigationType type) {
        (void)webView; (void)url; (void)type; return true;
    }
    virtual void webViewDidStartLoad(WebView& webView) { (void)webView; }
    virtual void webViewDidFinishLoad(WebView& webView) { (void)webView; }
    virtual void webViewDidFailLoadWithError(WebView& webView, const Error& error) { (void)webView; (void)error; }
    // The share of the current load that is done, rising from 0 to 1 (the page first, then its
    // images and style sheets); 1 comes right before didFinishLoad or didFail.
    virtual void webViewDidUpdateProgress(WebView& webView, double progress) { (void)webView; (void)progress; }
};

class WebView : public View {
public:
    WebView();
    explicit WebView(const Rect& frame);
    ~WebView() override;

    WebViewDelegate* delegate() const;
    void setDelegate(WebViewDelegate* delegate);

    // The scroll view the page scrolls in (its content size is the page's size).
    ScrollView& scrollView() const;

    // Loads the page at `url` (http or https).
    void loadRequest(const std::string& url);
    // Shows `html` as a page whose address is `baseURL` (its relative links and images resolve
    // against it; the empty text allows absolute ones only).
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    // Shows bytes of a type: HTML (or an empty type) and plain text as loadHTMLString does; any
    // other type fails the load with UnsupportedContent. Text is read as UTF-8.
    void loadData(const std::string& data, const std::string& mimeType, const std::string& textEncodingName,
                  const std::string& baseURL);
    // The folder whose files file: URLs may read (symbolic links and ".." resolved before the
    // check); a file: URL outside it fails its load with UnsupportedURL, or is left out as a
    // resource. Empty (the default): no file is read.
    void setFileAccessRoot(const std::string& folder);
    const std::string& fileAccessRoot() const;
    // No script engine runs here: the script is kept (evaluatedScripts(), oldest first) for
    // whoever checks what a page was asked, and the answer is empty.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    const std::vector<std::string>& evaluatedScripts() const;
    void reload();
    void stopLoading();
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();

    bool isLoading() const;
    // The address of the page shown (after a load commits); empty before the first page.
    std::string currentURL() const;
    // The page's <title>, white space trimmed; empty when it has none.
    std::string title() const;
    double estimatedProgress() const;
    // The text of the page's body, as written (what a reader can find on it).
    std::string pageText() const;
    // Where the border box of the first element matching a CSS selector lies in the page
    // (content coordinates of scrollView()); nullopt when none matches.
    std::optional<Rect> rectOfElement(const std::string& selector) const;

    // The bytes of the page's pictures held decoded: each is kept as fetched and decoded at the
    // size it is drawn; past 64 MB the pictures drawn longest ago are let go.
    size_t decodedImageBytes() const;

    // The idle timeout of the page's requests in seconds (default 30).
    void setTimeoutInterval(double seconds);

    void layoutSubviews() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace phone
