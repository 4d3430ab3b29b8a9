#pragma once
// UIWebViewWrapper: the phone side of the engine's web view. It owns one phone::WebView over
// the GL view (the Director's GL view's EAGL view), loads URLs, files, HTML and data into it,
// and tells its owner about page events through four callbacks (the wrapper holds no pointer
// to the owner).
//
// What a page may reach: files are read only inside the app's resource folder (the bundle),
// HTML and data loads get a base URL there only when the caller names a folder inside it
// (otherwise "about:blank", so relative names reach no file), and a navigation to the script
// scheme is forwarded to onJsCallback only from a page shown from the resource folder and only
// when the URL parses as a well-formed call; it is never loaded. Engine thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "phone/foundation/Json.h"
#include "phone/services/WebView.h"
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class UIWebViewWrapper : public phone::WebViewDelegate {
public:
    // A script call taken apart: "scheme://method/more?key=value&..." gives the method
    // "method/more" and the parameters, percent-decoded.
    struct JsCall {
        std::string method;
        std::map<std::string, std::string> parameters;
    };
    // Longest script-call URL forwarded.
    static constexpr size_t kMaxJsCallLength = 16 * 1024;

    static std::unique_ptr<UIWebViewWrapper> webViewWrapper();
    UIWebViewWrapper();
    ~UIWebViewWrapper() override;
    UIWebViewWrapper(const UIWebViewWrapper&) = delete;
    UIWebViewWrapper& operator=(const UIWebViewWrapper&) = delete;

    // Makes the web view when there is none, and puts it on the EAGL view when it is on none.
    void setupWebView();
    const std::shared_ptr<phone::WebView>& uiWebView() const { return _uiWebView; }
    // A view given in place of the one made: the one replaced no longer reports to this wrapper,
    // and the new one is taken as it is (setupWebView puts it on the EAGL view).
    void setUiWebView(std::shared_ptr<phone::WebView> webView);

    void setVisible(bool visible);
    void setFrameWithX(float x, float y, float width, float height);
    void setJavascriptInterfaceScheme(const std::string& scheme) { _jsScheme = scheme; }
    const std::optional<std::string>& jsScheme() const { return _jsScheme; }
    // No scheme (nullopt) matches no URL.
    void setJsScheme(std::optional<std::string> scheme) { _jsScheme = std::move(scheme); }

    void loadData(const std::string& data, const std::string& MIMEType, const std::string& encoding,
                  const std::string& baseURL);
    void loadHTMLString(const std::string& string, const std::string& baseURL);
    void loadUrl(const std::string& urlString);
    // A file of the resource folder (a relative name is taken inside it); any other path fails
    // the load through didFailLoading.
    void loadFile(const std::string& filePath);
    void stopLoading();
    void reload();
    void goBack();
    void goForward();
    bool canGoBack() const;
    bool canGoForward() const;
    // Runs trusted script text of the engine in the page.
    void evaluateJS(const std::string& js);
    // Calls `function` (a dotted name of identifiers) with the values as JSON arguments, so no
    // outside text is ever read as script; false (nothing run) for a function name that is not one.
    bool evaluateJSFunction(const std::string& function, const std::vector<phone::Json>& arguments);
    void setScalesPageToFit(bool scalesPageToFit);
    bool scalesPageToFit() const { return _scalesPageToFit; }

    void setShouldStartLoading(std::function<bool(std::string)> f) { _shouldStartLoading = std::move(f); }
    std::function<bool(std::string)> getShouldStartLoading() const { return _shouldStartLoading; }
    void setDidFinishLoading(std::function<void(std::string)> f) { _didFinishLoading = std::move(f); }
    std::function<void(std::string)> getDidFinishLoading() const { return _didFinishLoading; }
    void setDidFailLoading(std::function<void(std::string)> f) { _didFailLoading = std::move(f); }
    std::function<void(std::string)> getDidFailLoading() const { return _didFailLoading; }
    void setOnJsCallback(std::function<void(std::string)> f) { _onJsCallback = std::move(f); }
    std::function<void(std::string)> getOnJsCallback() const { return _onJsCallback; }

    // The base URL of HTML and data loads: the resource folder joined with a relative name, an
    // absolute folder inside it as it is, blanks written "%20", ending in "/"; "about:blank" for
    // an empty name and for one that leaves the resource folder.
    static std::string makeBaseURLString(const std::string& baseURL);
    // The call in a script-scheme URL, or nullopt when it is malformed (not "scheme://...", too
    // long, a byte outside printable ASCII, a bad percent escape, a NUL once decoded).
    static std::optional<JsCall> parseJsCallURL(const std::string& url, const std::string& scheme);

    // --- phone::WebViewDelegate ---
    bool webViewShouldStartLoadWithRequest(phone::WebView& webView, const std::string& url,
                                           phone::WebNavigationType type) override;
    void webViewDidFinishLoad(phone::WebView& webView) override;
    void webViewDidFailLoadWithError(phone::WebView& webView, const phone::Error& error) override;

private:
    // Whether the page on show came from the resource folder (its scripts may call the engine).
    bool showsLocalPage() const;

    std::shared_ptr<phone::WebView> _uiWebView;
    std::optional<std::string> _jsScheme;
    std::function<bool(std::string)> _shouldStartLoading;
    std::function<void(std::string)> _didFinishLoading;
    std::function<void(std::string)> _didFailLoading;
    std::function<void(std::string)> _onJsCallback;
    std::string _loadingURL;  // the page being loaded, for the failure report
    bool _scalesPageToFit = false;
};

NS_QL_END
