/*
 * Shows web pages in a native view over the GL view and carries calls between page and engine. The
 * load methods create the view on demand, and local paths pass through one check that resolves
 * them and keeps them inside the resource folder before they become file URLs. Towards the page,
 * evaluateJSFunction builds a script from a checked name and JSON arguments. From the page, a
 * navigation to the agreed scheme is caught before it loads and handed to the owner as a call;
 * other navigations are put to the owner's own filter.
 */
#include "quillon/platform/ios/UIWebViewWrapper.h"

#include <cctype>
#include <filesystem>

#include "phone/foundation/AppFolders.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/platform/ios/QLEAGLView.h"

NS_QL_BEGIN

namespace {

QLEAGLView* webViewWrapperEAGLView() {
    Director* director = Director::getInstanceIfExists();
    GLView* glView = director ? director->getOpenGLView() : nullptr;
    return glView ? static_cast<QLEAGLView*>(glView->getEAGLView()) : nullptr;
}

// The resource folder with links and ".." resolved; empty when the app has none.
std::filesystem::path webViewWrapperResourceRoot() {
    std::string bundle = phone::AppFolders::bundle();
    if (bundle.empty()) return {};
    std::error_code ec;
    // The error_code overload reports failure without throwing, and an unresolvable folder ends up
    // as an empty path, which callers treat as having no resources.
    auto root = std::filesystem::weakly_canonical(bundle, ec);
    return ec ? std::filesystem::path() : root;
}

// `path` made absolute against the resource folder and resolved, when it stays inside it.
std::optional<std::filesystem::path> webViewWrapperInsideResources(const std::string& path) {
    auto root = webViewWrapperResourceRoot();
    // A zero byte would end the path early for the system's file calls, so the file opened could
    // differ from the path checked.
    if (root.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    std::filesystem::path p(path);
    if (p.is_relative()) p = root / p;
    std::error_code ec;
    // Resolving comes before the comparison, so "pages/../../other" is judged by where it really
    // leads. The target need not exist.
    p = std::filesystem::weakly_canonical(p, ec);
    if (ec) return std::nullopt;
    // Compares component by component, not as text: with the root "/app/res", the path
    // "/app/res-old/a" shares the leading characters but differs at the third name. An empty
    // component, left by a trailing slash on the root, ends the comparison. A path shorter than
    // the root is refused before q is read.
    auto r = root.begin(), q = p.begin();
    for (; r != root.end() && !r->empty(); ++r, ++q)
        if (q == p.end() || *q != *r) return std::nullopt;
    return p;
}

// A file URL of an absolute path, with the characters a URL reads specially escaped.
std::string webViewWrapperFileURL(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (c <= 0x20 || c >= 0x7f || c == '%' || c == '#' || c == '?') {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        } else {
            url += char(c);
        }
    }
    return url;
}

int webViewWrapperHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "%41+b" into "A b". The whole text is refused when an escape is cut short, as in "%4", has
// a digit that is not hexadecimal, or stands for a zero byte.
std::optional<std::string> webViewWrapperDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = webViewWrapperHex(text[i + 1]), lo = webViewWrapperHex(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            char d = char(hi * 16 + lo);
            if (d == '\0') return std::nullopt;
            out += d;
            i += 2;
        } else if (c == '+') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Takes what precedes the first colon as it stands: case is kept, and a URL without a colon gives
// an empty scheme.
std::string webViewWrapperSchemeOf(const std::string& url) {
    auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : url.substr(0, colon);
}

// JSON text that is also safe inside a script element and as script source.
std::string webViewWrapperScriptJSON(const phone::Json& value) {
    std::string text = value.dump(-1, ' ', true);  // non-ASCII escaped: no U+2028 line breaks
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<' || text[i] == '>' || text[i] == '&') {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[(unsigned char)text[i] >> 4];
            out += hex[text[i] & 15];
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<UIWebViewWrapper> UIWebViewWrapper::webViewWrapper() { return std::make_unique<UIWebViewWrapper>(); }

UIWebViewWrapper::UIWebViewWrapper() = default;

UIWebViewWrapper::~UIWebViewWrapper() {
    if (_uiWebView) {
        _uiWebView->setDelegate(nullptr);
        _uiWebView->removeFromSuperview();
    }
}

void UIWebViewWrapper::setUiWebView(std::shared_ptr<phone::WebView> webView) {
    if (webView == _uiWebView) return;
    // The view this wrapper ran may outlive it elsewhere: it must not call back into it, nor
    // stay over the GL view with no one to move or hide it.
    if (_uiWebView && _uiWebView->delegate() == this) {
        _uiWebView->setDelegate(nullptr);
        _uiWebView->removeFromSuperview();
    }
    _uiWebView = std::move(webView);
}

// Delegate and file access root are set only on a view made here; one given through setUiWebView
// is used as it comes. The second step is separate, so a repeated call can attach a view made
// before there was a GL view.
void UIWebViewWrapper::setupWebView() {
    if (!_uiWebView) {
        _uiWebView = std::make_shared<phone::WebView>();
        _uiWebView->setDelegate(this);
        auto root = webViewWrapperResourceRoot();
        _uiWebView->setFileAccessRoot(root.string());
    }
    if (!_uiWebView->superview()) {
        if (QLEAGLView* eagl = webViewWrapperEAGLView()) eagl->addSubview(_uiWebView);
    }
}

void UIWebViewWrapper::setVisible(bool visible) {
    if (_uiWebView) _uiWebView->setHidden(!visible);
}

void UIWebViewWrapper::setFrameWithX(float x, float y, float width, float height) {
    if (!_uiWebView) setupWebView();
    phone::Rect frame(x, y, width, height);
    // An unchanged frame is not passed on, so callers may repeat the call freely.
    if (_uiWebView->frame() != frame) _uiWebView->setFrame(frame);
}

std::string UIWebViewWrapper::makeBaseURLString(const std::string& baseURL) {
    if (baseURL.empty()) return "about:blank";
    auto inside = webViewWrapperInsideResources(baseURL);
    if (!inside) return "about:blank";
    std::string url = webViewWrapperFileURL(inside->string());  // blanks become "%20"
    // The closing slash matters: without it a relative link such as "a.png" would resolve against
    // the parent folder.
    if (url.back() != '/') url += '/';
    return url;
}

void UIWebViewWrapper::loadData(const std::string& data, const std::string& MIMEType, const std::string& encoding,
                                const std::string& baseURL) {
    // Data given before the view exists is not lost: the view is made first, as for the other loads.
    if (!_uiWebView) setupWebView();
    _uiWebView->loadData(data, MIMEType, encoding, makeBaseURLString(baseURL));
}

void UIWebViewWrapper::loadHTMLString(const std::string& string, const std::string& baseURL) {
    if (!_uiWebView) setupWebView();
    _uiWebView->loadHTMLString(string, makeBaseURLString(baseURL));
}

void UIWebViewWrapper::loadUrl(const std::string& urlString) {
    if (!_uiWebView) setupWebView();
    _uiWebView->loadRequest(urlString);
}

// A refused path starts no load, so the web view has nothing to report; the owner is told here
// instead, with the path as it was given.
void UIWebViewWrapper::loadFile(const std::string& filePath) {
    if (!_uiWebView) setupWebView();
    auto inside = webViewWrapperInsideResources(filePath);
    if (!inside) {
        log("quillon: web view: %s is outside the resource folder", filePath.c_str());
        if (_didFailLoading) _didFailLoading(filePath);
        return;
    }
    _uiWebView->loadRequest(webViewWrapperFileURL(inside->string()));
}

// Without a view there is nothing to stop, so none is created, unlike in the load methods;
// reloading and history behave alike.
void UIWebViewWrapper::stopLoading() {
    if (_uiWebView) _uiWebView->stopLoading();
}

void UIWebViewWrapper::reload() {
    if (_uiWebView) _uiWebView->reload();
}

void UIWebViewWrapper::goBack() {
    if (_uiWebView) _uiWebView->goBack();
}

void UIWebViewWrapper::goForward() {
    if (_uiWebView) _uiWebView->goForward();
}

bool UIWebViewWrapper::canGoBack() const { return _uiWebView && _uiWebView->canGoBack(); }
bool UIWebViewWrapper::canGoForward() const { return _uiWebView && _uiWebView->canGoForward(); }

void UIWebViewWrapper::evaluateJS(const std::string& js) {
    if (!_uiWebView) setupWebView();
    _uiWebView->stringByEvaluatingJavaScriptFromString(js);
}

bool UIWebViewWrapper::evaluateJSFunction(const std::string& function, const std::vector<phone::Json>& arguments) {
    // Identifiers joined by dots: nothing else of the name reaches the script.
    bool start = true;
    // start is true where a new identifier must begin, which rules out a leading digit, a leading
    // dot and two dots in a row.
    for (char c : function) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '.') {
            if (start) return false;
            start = true;
        } else if (std::isalpha(u) || c == '_' || c == '$' || (!start && std::isdigit(u))) {
            start = false;
        } else {
            return false;
        }
    }
    // Catches the empty name and a name ending in a dot.
    if (start) return false;
    std::string script = function + "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i) script += ",";
        script += webViewWrapperScriptJSON(arguments[i]);
    }
    script += ");";
    evaluateJS(script);
    return true;
}

void UIWebViewWrapper::setScalesPageToFit(bool scalesPageToFit) {
    if (!_uiWebView) setupWebView();
    // Pages are laid out at the view's width already; the flag is kept for the owner.
    _scalesPageToFit = scalesPageToFit;
}

std::optional<UIWebViewWrapper::JsCall> UIWebViewWrapper::parseJsCallURL(const std::string& url,
                                                                         const std::string& scheme) {
    if (scheme.empty() || url.size() > kMaxJsCallLength) return std::nullopt;
    std::string prefix = scheme + "://";
    if (url.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    // Blanks, control characters and non-ASCII bytes must arrive percent-encoded; a raw one
    // rejects the call.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return std::nullopt;
    std::string rest = url.substr(prefix.size());
    // The fragment goes before "?" is looked for, so a question mark inside it does not start a
    // query.
    rest = rest.substr(0, rest.find('#'));
    size_t q = rest.find('?');
    JsCall call;
    auto method = webViewWrapperDecode(rest.substr(0, q));
    if (!method) return std::nullopt;
    call.method = *method;
    if (q != std::string::npos) {
        std::string query = rest.substr(q + 1);
        size_t start = 0;
        // start may equal the size, as after the last "&" in "a=1&"; substr then yields an empty
        // pair, which is skipped.
        while (start <= query.size()) {
            size_t amp = query.find('&', start);
            std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
            if (!pair.empty()) {
                // Splitting comes before decoding, so an encoded "&" or "=" stays part of its
                // value. Only the first "=" separates: "a=b=c" gives a the value "b=c", and a pair
                // without "=" gets an empty value.
                size_t eq = pair.find('=');
                auto key = webViewWrapperDecode(pair.substr(0, eq));
                auto value = webViewWrapperDecode(eq == std::string::npos ? std::string() : pair.substr(eq + 1));
                if (!key || !value) return std::nullopt;
                // When a key occurs twice, the later value wins.
                call.parameters[*key] = *value;
            }
            if (amp == std::string::npos) break;
            start = amp + 1;
        }
    }
    return call;
}

// Compares the current address with the root's URL, built with the same escaping as loadFile uses.
// The slash at the end keeps a sibling folder such as "/app/res-old" from matching "/app/res".
// Without a view or a resource folder the answer is false.
bool UIWebViewWrapper::showsLocalPage() const {
    if (!_uiWebView) return false;
    std::string current = _uiWebView->currentURL();
    auto root = webViewWrapperResourceRoot();
    if (root.empty()) return false;
    std::string local = webViewWrapperFileURL(root.string());
    if (local.back() != '/') local += '/';
    return current.compare(0, local.size(), local) == 0;
}

bool UIWebViewWrapper::webViewShouldStartLoadWithRequest(phone::WebView&, const std::string& url,
                                                         phone::WebNavigationType) {
    if (_jsScheme && webViewWrapperSchemeOf(url) == *_jsScheme) {
        // The page's call into the engine: never loaded; forwarded only from a page of the app's
        // own resources, and only as a well-formed call.
        if (!showsLocalPage()) {
            log("quillon: web view: script call from a page outside the resource folder refused");
        } else if (!parseJsCallURL(url, *_jsScheme)) {
            log("quillon: web view: malformed script call refused");
        } else if (_onJsCallback) {
            // The owner receives the address undecoded; the parse above serves only as a check.
            _onJsCallback(url);
        }
        return false;
    }
    // Navigation is allowed unless the owner's filter objects; an empty address is not put to it.
    bool allowed = true;
    if (_shouldStartLoading && !url.empty()) allowed = _shouldStartLoading(url);
    // Remembered for webViewDidFailLoadWithError, which reports this address. A refused navigation
    // leaves the earlier one in place.
    if (allowed) _loadingURL = url;
    return allowed;
}

void UIWebViewWrapper::webViewDidFinishLoad(phone::WebView& webView) {
    // Reports the address the view shows now, which may differ from the one requested, for
    // instance after a redirect.
    if (_didFinishLoading) _didFinishLoading(webView.currentURL());
}

void UIWebViewWrapper::webViewDidFailLoadWithError(phone::WebView&, const phone::Error&) {
    // Only the failing address reaches the owner; a load without one reports nothing.
    if (_didFailLoading && !_loadingURL.empty()) _didFailLoading(_loadingURL);
}

NS_QL_END
