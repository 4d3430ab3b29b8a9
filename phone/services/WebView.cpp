/*
 * Loads a page from an address, a string or a file, lays it out with litehtml and draws it inside
 * a scroll view. Most public calls go to navigate(), which picks the source; show() turns a reply
 * into HTML, and commit() records it in the history and has it parsed. Parsing asks for images and
 * style sheets, whose arrival lays the page out or parses it again, and the load finishes once the
 * page and its counted resources have settled. A generation number ties replies to their load:
 * cancelLoad() raises it, so older ones are dropped.
 */
#include "phone/services/WebView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <set>
#include <vector>

#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/net/HttpClient.h"
#include "phone/net/HttpError.h"
#include "phone/services/ServiceError.h"
#include "phone/services/internal/HtmlContainer.h"

namespace phone {

namespace {

// The most bytes of a page the parser is given; the rest is cut.
constexpr size_t kMaxPageBytes = 2u << 20;

// Without a "#", find() gives npos and substr() returns the whole address.
std::string withoutFragment(const std::string& url) { return url.substr(0, url.find('#')); }

// Lower case, so that "HTTP:" and "http:" compare equal. An address without a colon gives an empty
// scheme, which fetchable() refuses.
std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string s = url.substr(0, colon);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool fetchable(const std::string& url) {
    std::string s = schemeOf(url);
    return s == "http" || s == "https";
}

// Single quotes pass unchanged, so the result belongs in element text or in an attribute held in
// double quotes, as show() builds it.
std::string escapeHTML(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

Error serviceError(ServiceError::Code code, const std::string& message) {
    return Error(ServiceError::kDomain, code, message);
}

// What a local file holds, by its extension (the file system keeps no type).
std::string webViewMimeTypeOfPath(const std::string& path) {
    // Only a file opened as the page itself is typed here, not its images or sheets. The fallback
    // type is one show() refuses: "a.GIF" becomes ".gif", matches nothing and ends in fail().
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".html" || ext == ".htm") return "text/html";
    if (ext == ".xhtml") return "application/xhtml+xml";
    if (ext == ".txt") return "text/plain";
    if (ext == ".css") return "text/css";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

// An empty file gives an empty string, not nullopt: copying no characters marks only the output
// stream as failed, and that one is not checked.
std::optional<std::string> webViewReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

// The value of one hex digit, or -1 for any other character, which localPath() uses to leave a
// malformed escape as it stands.
int webViewHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The scroll view the page is drawn in: its bounds are the visible part of the page.
class WebPageScrollView : public ScrollView {
public:
    explicit WebPageScrollView(WebView::Impl* impl) : impl_(impl) {}
    // The scroll view is shared and may outlive the web view; after this it draws no page and
    // takes no taps.
    void detach() { impl_ = nullptr; }
    void draw(GraphicsContext& ctx, const Rect& rect) override;

protected:
    bool handleTap(Point p) override;

private:
    WebView::Impl* impl_;
};

// The state and work behind WebView. Its scroll view is set only after construction, so nothing
// that touches it may run from the constructor.
struct WebView::Impl {
    // One step of the history. An HTML string stays with its entry, so reload() and goBack() can
    // commit it again with nothing to fetch; other entries keep just the address and are loaded
    // anew.
    struct Entry {
        explicit Entry(std::string u, bool s = false, std::string h = std::string())
            : url(std::move(u)), fromString(s), html(std::move(h)) {}
        std::string url;  // the page's address (the base URL of an HTML string)
        bool fromString;
        std::string html;
    };

    explicit Impl(WebView& o)
        : owner(o),
          container({[this](const std::string& url) { fetchImage(url); },
                     [this](const std::string& url) { fetchStyleSheet(url); },
                     [this](const std::string& url) { linkFollowed(url); }}) {
        context.load_master_stylesheet(web::defaultStyleSheet());
        client.setAcceptableContentTypes({});
    }

    // --- navigation ---
    void navigate(const Entry& entry, WebNavigationType type, std::optional<int> historyIndex) {
        // Asked before anything changes: a refusal leaves the running load, the page and the
        // history as they were.
        if (delegate && !delegate->webViewShouldStartLoadWithRequest(owner, entry.url, type)) return;
        // A followed link that differs from the current page only after the "#" just scrolls: from
        // p.html#one to p.html#two nothing is loaded, and the history and current address stay.
        // Reloads and direct requests don't take this path. The document must exist, since
        // scrollToFragment() uses it unchecked.
        if (!entry.fromString && type == WebNavigationType::LinkClicked && document &&
            entry.url.find('#') != std::string::npos && withoutFragment(entry.url) == withoutFragment(current)) {
            scrollToFragment(entry.url.substr(entry.url.find('#') + 1));
            return;
        }
        cancelLoad();
        // The number of this load. Each callback below carries it and compares it with the member
        // before acting.
        uint64_t gen = ++generation;
        loading = true;
        progress = 0;
        // The page itself counts as the first resource; images and style sheets add to this as
        // they are asked for.
        total = 1;
        done = 0;
        // Posted, so the delegate hears of the start only after the caller's request has returned,
        // and not at all if the load was replaced or stopped by then. The alive flag is tested
        // first because this object may be gone when the block runs.
        RunLoop::main().post([this, gen, alive = alive] {
            if (!*alive || gen != generation) return;
            if (delegate) delegate->webViewDidStartLoad(owner);
            setProgress(0.1);
        });
        // Tested before the scheme, so the base address of a string is never itself loaded. The
        // blocks hold copies of the entry, because the caller's may be a reference into the
        // history, which commit() changes.
        if (entry.fromString) {
            RunLoop::main().post([this, gen, entry, historyIndex, alive = alive] {
                if (!*alive || gen != generation) return;
                commit(entry, entry.html, historyIndex);
            });
            return;
        }
        if (schemeOf(entry.url) == "file") {
            RunLoop::main().post([this, gen, entry, historyIndex, alive = alive] {
                // Checked here and not left to show(), so that a load already replaced doesn't
                // read the file.
                if (!*alive || gen != generation) return;
                auto path = localPath(entry.url);
                if (!path) return fail(gen, serviceError(ServiceError::UnsupportedURL, "file outside the readable folder"));
                auto body = webViewReadFile(*path);
                if (!body) return fail(gen, serviceError(ServiceError::UnsupportedURL, "cannot read " + *path));
                show(gen, entry, webViewMimeTypeOfPath(*path), *body, historyIndex);
            });
            return;
        }
        if (!fetchable(entry.url)) {
            RunLoop::main().post([this, gen, alive = alive] {
                // No generation test is needed here: fail() makes its own.
                if (*alive) fail(gen, serviceError(ServiceError::UnsupportedURL, "only http and https pages are loaded"));
            });
            return;
        }
        tasks.push_back(client.get(
            entry.url, nullptr,
            [this, gen, entry, historyIndex](const HttpResponse& r) { received(gen, entry, r, historyIndex); },
            [this, gen, entry, historyIndex](const Error& e, const HttpResponse& r) {
                // An error page the server sent is shown like any page.
                if (e.domain == HttpError::kDomain && e.code == HttpError::BadStatus && !r.body.empty())
                    received(gen, entry, r, historyIndex);
                else
                    fail(gen, e);
            }));
    }

    void received(uint64_t gen, const Entry& entry, const HttpResponse& r, std::optional<int> historyIndex) {
        show(gen, entry, r.mimeType(), r.body, historyIndex);
    }

    void show(uint64_t gen, const Entry& entry, const std::string& type, const std::string& body,
              std::optional<int> historyIndex) {
        // A reply to a load since cancelled or replaced must not overwrite the newer page.
        if (gen != generation) return;
        std::string html;
        bool image = false;
        int w = 0, h = 0;
        ImageOrientation orientation;
        // A reply that names no type is taken as HTML.
        if (type.empty() || type == "text/html" || type == "application/xhtml+xml") {
            html = body;
        } else if (type == "text/plain") {
            // Escaped, so that a "<" in the text shows as a character and doesn't open a tag.
            html = "<html><body><pre>" + escapeHTML(body) + "</pre></body></html>";
        } else if (type.rfind("image/", 0) == 0 && Image::headerOf(body, w, h, orientation)) {
            // An image gets a page of its own with a single image element. Its bytes must have a
            // header that Image can read; otherwise the content is refused below. The width,
            // height and orientation are filled in by that check and not used further.
            html = "<html><body style=\"margin:0\"><img src=\"" + escapeHTML(entry.url) + "\"></body></html>";
            image = true;
        } else {
            return fail(gen, serviceError(ServiceError::UnsupportedContent, "cannot show content of type \"" + type + "\""));
        }
        commit(entry, html, historyIndex, image ? &body : nullptr);
    }

    // The page as the parser may take it: cut at kMaxPageBytes, and before the first tag nested
    // past kMaxNesting or table past kMaxTableNesting (see nestingCut), with a line each.
    static std::string boundedPage(const std::string& url, const std::string& html) {
        std::string page = html.size() > kMaxPageBytes ? html.substr(0, kMaxPageBytes) : html;
        if (html.size() > kMaxPageBytes) {
            while (!page.empty() && (static_cast<unsigned char>(page.back()) & 0xC0) == 0x80) page.pop_back();
            // The loop above removed the trailing continuation bytes, so what is left of the last
            // multi-byte character is its lead byte. Both go even when the cut fell just behind a
            // complete character: a page ending in C3 A9 loses both bytes.
            if (!page.empty() && static_cast<unsigned char>(page.back()) >= 0xC0) page.pop_back();  // a lead byte
            Logger::shared().warn("web view: " + url + " cut at " + std::to_string(kMaxPageBytes) + " bytes of " +
                                  std::to_string(html.size()));
        }
        // Done after the size cut, so the position found is valid in the shortened page.
        size_t cut = web::nestingCut(page);
        if (cut != std::string::npos) {
            page.resize(cut);
            Logger::shared().warn("web view: " + url + " cut at byte " + std::to_string(cut) + ": tags nested more than " +
                                  std::to_string(web::kMaxNesting) + " deep, or tables more than " +
                                  std::to_string(web::kMaxTableNesting));
        }
        return page;
    }

    void commit(const Entry& entry, const std::string& html, std::optional<int> historyIndex,
                const std::string* imageBytes = nullptr) {
        // A given index means a reload or a step back or forward: the position moves and the
        // entries stay. The history is touched only here, once content has arrived, so a failed
        // load leaves it and the shown page alone.
        if (historyIndex) {
            index = *historyIndex;
        } else {
            // A new page drops the entries ahead of the current one: with A, B, C and index 0,
            // loading D leaves A, D and index 1. Before the first page the index is -1, and the
            // erased range is empty.
            history.erase(history.begin() + (index + 1), history.end());
            history.push_back(entry);
            index = static_cast<int>(history.size()) - 1;
        }
        current = entry.url;
        source = boundedPage(entry.url, html);
        container.resetPage();
        container.setBaseURL(entry.url);
        // The bytes already received are stored before parse() meets the image element that names
        // this address.
        if (imageBytes) container.setImageData(withoutFragment(entry.url), *imageBytes);
        cssPending.clear();
        scroll->setContentOffset(Point(0, 0));
        parse();
        // The page counts as done only after parse() has had the chance to add its resources to
        // the total. Counted earlier, it would be 1 of 1 and the load would finish without them.
        resourceDone(generation);
    }

    // Runs once for each commit and again when the style sheets are known. Each run replaces the
    // document, so elements found in the old one must not be kept across it.
    void parse() {
        document.reset();
        document = litehtml::document::createFromUTF8(source.c_str(), &container, &context);
        if (document) {
            // Nesting that comes from styles shows only in the built document, so the cut made in
            // the text by boundedPage() cannot catch it.
            if (size_t removed = web::removeTablesNestedPast(document->root())) {
                Logger::shared().warn("web view: " + current + ": " + std::to_string(removed) +
                                      " styled tables nested more than " + std::to_string(web::kMaxTableNesting) +
                                      " deep left out");
            }
        }
        // A new document has no layout yet, even if the width is the same as before, so layout()
        // must not skip it.
        renderedWidth = -1;
        layout();
        owner.setNeedsDisplay();
        scroll->setNeedsDisplay();
    }

    void layout() {
        double width = scroll->bounds().width();
        // Rendering is costly and depends on the width, so an unchanged width does nothing. While
        // the view has no width the page stays without layout; the next call with a real width
        // makes up for it.
        if (!document || width <= 0 || width == renderedWidth) return;
        container.setViewport(scroll->bounds().size);
        document->render(static_cast<int>(width));
        renderedWidth = width;
        // Content wider than the view widens the scrollable area; narrower content still fills the
        // view.
        scroll->setContentSize(Size(std::max<double>(document->width(), width), document->height()));
        scroll->setNeedsDisplay();
    }

    // For a change in content at the same width, such as an image whose size is now known:
    // layout() alone would see the width it last rendered and return.
    void relayout() {
        renderedWidth = -1;
        layout();
    }

    // --- the page's resources ---
    // The file a file: URL names, when it lies inside the readable folder (symbolic links and
    // ".." resolved first); nullopt for any other URL.
    std::optional<std::string> localPath(const std::string& url) const {
        namespace fs = std::filesystem;
        if (fileRoot.empty() || schemeOf(url) != "file") return std::nullopt;
        std::string rest = withoutFragment(url).substr(5);
        rest = rest.substr(0, rest.find('?'));
        if (rest.rfind("//", 0) != 0) return std::nullopt;
        rest = rest.substr(2);
        size_t slash = rest.find('/');
        if (slash == std::string::npos) return std::nullopt;
        std::string host = rest.substr(0, slash);
        if (!host.empty() && host != "localhost") return std::nullopt;
        std::string path;
        // Decoded before the path is resolved, so an escaped ".." is resolved like a plain one.
        // "%2F" gives 2 * 16 + 15 = 47, a slash; a "%" without two hex digits behind it stays as
        // it is.
        for (size_t i = slash; i < rest.size(); ++i) {
            if (rest[i] == '%' && i + 2 < rest.size() && webViewHexDigit(rest[i + 1]) >= 0 && webViewHexDigit(rest[i + 2]) >= 0) {
                path += char(webViewHexDigit(rest[i + 1]) * 16 + webViewHexDigit(rest[i + 2]));
                i += 2;
            } else {
                path += rest[i];
            }
        }
        // System calls take the path as a C string and would stop at a zero byte, opening another
        // file than the one compared below.
        if (path.find('\0') != std::string::npos) return std::nullopt;
        std::error_code ec;
        // The weak form accepts a path whose last parts don't exist; such a file passes here and
        // fails when it is read.
        fs::path real = fs::weakly_canonical(fs::path(path), ec);
        if (ec) return std::nullopt;
        fs::path root = fs::weakly_canonical(fs::path(fileRoot), ec);
        if (ec) return std::nullopt;
        // Compared part by part, not as text: with the root /pages, /pages/a.html is accepted and
        // /pages2/a.html is not. A root ending in a slash has an empty last part, where the loop
        // stops.
        auto r = root.begin(), p = real.begin();
        for (; r != root.end() && !r->empty(); ++r, ++p)
            if (p == real.end() || *p != *r) return std::nullopt;
        return real.string();
    }

    // A resource of a file: URL, read on the loop's next pass (litehtml is inside its parse).
    void readLocalResource(const std::string& url, std::function<void(std::optional<std::string>)> settle) {
        // Counted at once and not in the posted block, so the load can't finish while the read is
        // still waiting.
        ++total;
        uint64_t gen = generation;
        RunLoop::main().post([this, gen, url, settle, alive = alive] {
            if (!*alive || gen != generation) return;
            auto path = localPath(url);
            // The resource is settled before it is counted as done: a style sheet may set off a
            // new parse that adds resources, and these must be in the total first. An unreadable
            // file settles as nullopt, so the load goes on without it.
            settle(path ? webViewReadFile(*path) : std::nullopt);
            resourceDone(gen);
        });
    }

    void fetchImage(const std::string& url) {
        if (schemeOf(url) == "file") {
            return readLocalResource(url, [this, url](std::optional<std::string> body) {
                container.setImageData(url, body ? std::move(*body) : std::string());
                relayout();
            });
        }
        // An address that can't be fetched gets empty data straight away and is not counted, so
        // the load doesn't wait for it.
        if (!fetchable(url)) return container.setImageData(url, std::string());
        ++total;
        uint64_t gen = generation;
        tasks.push_back(client.get(
            url, nullptr,
            [this, gen, url](const HttpResponse& r) {
                // The container holds the data of one page at a time, so a late image must not
                // land in the next one.
                if (gen != generation) return;
                container.setImageData(url, r.body);
                relayout();
                resourceDone(gen);
            },
            [this, gen, url](const Error&, const HttpResponse&) {
                if (gen != generation) return;
                // A failed image still counts as done; otherwise the load would never finish.
                container.setImageData(url, std::string());
                resourceDone(gen);
            }));
    }

    void fetchStyleSheet(const std::string& url) {
        // Each parse asks for the page's sheets again. A sheet already asked for since the last
        // commit is neither fetched nor counted a second time, which also keeps the parse in the
        // block below from starting an endless round.
        if (!cssPending.insert(url).second) return;
        auto known = [this, url](std::string text) {
            container.setStyleSheet(url, std::move(text));
            // With two sheets on their way, the first to arrive is only stored, and the second
            // brings one parse with both.
            bool allKnown = std::all_of(cssPending.begin(), cssPending.end(),
                                        [this](const std::string& u) { return container.hasStyleSheet(u); });
            // The page is parsed again once every sheet it links is known (a failed one as empty).
            if (allKnown) parse();
        };
        if (schemeOf(url) == "file")
            return readLocalResource(url, [known](std::optional<std::string> body) { known(body ? *body : std::string()); });
        // Stored as empty at once, so it can't hold back the parse that waits for the other
        // sheets.
        if (!fetchable(url)) return container.setStyleSheet(url, std::string());
        ++total;
        uint64_t gen = generation;
        // Success and failure both end here, a failure with empty text. As with local files, the
        // possible new parse comes before the count.
        auto settle = [this, gen, known](std::string text) {
            if (gen != generation) return;
            known(std::move(text));
            resourceDone(gen);
        };
        tasks.push_back(client.get(
            url, nullptr, [settle](const HttpResponse& r) { settle(r.body); },
            [settle](const Error&, const HttpResponse&) { settle(std::string()); }));
    }

    void resourceDone(uint64_t gen) {
        // After the load has finished or been cancelled, late counts change nothing, so the
        // delegate hears of the finish once per load.
        if (gen != generation || !loading) return;
        ++done;
        // Loading runs from 0.1 to 0.9, and 1 is kept for the end. A page with two images has a
        // total of 3: about 0.37 after the page, 0.63 after the first image, then 1.
        if (done < total) return setProgress(0.1 + 0.8 * done / total);
        // All state is settled before the delegate is told, so it may start another load from the
        // callback.
        loading = false;
        tasks.clear();
        setProgress(1);
        if (delegate) delegate->webViewDidFinishLoad(owner);
    }

    void fail(uint64_t gen, const Error& error) {
        if (gen != generation || !loading) return;
        // Raising the generation first makes any further failure of the same load fall out at the
        // test above. Nothing is cancelled after the delegate call, so a load started there goes
        // on.
        cancelLoad();
        setProgress(1);
        if (delegate) delegate->webViewDidFailLoadWithError(owner, error);
    }

    // Tells the delegate nothing, so stopLoading() ends a load silently. The page on display and
    // the history stay.
    void cancelLoad() {
        ++generation;  // every reply still on its way is ignored
        loading = false;
        for (auto& t : tasks) t->cancel();
        tasks.clear();
    }

    void setProgress(double p) {
        // Never goes back within a load. If the total grows from 2 to 4 after one is done, the
        // next step is 2 of 4, again 0.5, and is not reported. navigate() sets the value to 0 for
        // a new load.
        if (p <= progress) return;
        progress = p;
        if (delegate) delegate->webViewDidUpdateProgress(owner, p);
    }

    // --- links ---
    void linkFollowed(const std::string& url) {
        // litehtml is inside its own event handling here: navigate once it has returned.
        RunLoop::main().post([this, url, alive = alive] {
            if (*alive) navigate(Entry(url), WebNavigationType::LinkClicked, std::nullopt);
        });
    }

    void scrollToFragment(const std::string& fragment) {
        double y = 0;
        if (!fragment.empty()) {
            // The fragment becomes part of a selector, where other characters could carry a
            // meaning of their own. A fragment that has them, or that matches no id and no named
            // anchor, leaves the scroll position alone; an empty one goes to the top.
            bool plain = std::all_of(fragment.begin(), fragment.end(),
                                     [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
            litehtml::element::ptr el;
            if (plain) el = document->root()->select_one("#" + fragment);
            if (!el && plain) el = document->root()->select_one("a[name=" + fragment + "]");
            if (!el) return;
            y = borderBox(el).y();
        }
        // The last screenful is the limit: with content 1000 high in a view of 400, a target at
        // 900 scrolls to 600. A page shorter than the view stays at 0.
        double maxY = std::max(0.0, scroll->contentSize().height - scroll->bounds().height());
        scroll->setContentOffset(Point(scroll->contentOffset().x, std::min(y, maxY)));
    }

    // The element's border box in page coordinates.
    static Rect borderBox(const litehtml::element::ptr& el) {
        litehtml::position p = el->get_placement();  // the content box
        // An inline element's boxes lie in its containing block: the first ancestor that is not inline.
        auto isInline = [](const litehtml::element::ptr& e) {
            return e->get_display() == litehtml::display_inline || e->get_display() == litehtml::display_inline_text;
        };
        litehtml::position::vector boxes;
        if (isInline(el)) el->get_inline_boxes(boxes);
        if (boxes.empty()) {
            // Padding and border are added around the content box: with content at x 20 and 100
            // wide, padding 5 and border 1 on each side, the result starts at 14 and is 112 wide.
            litehtml::margins pad = el->get_paddings(), border = el->get_borders();
            return Rect(p.x - pad.left - border.left, p.y - pad.top - border.top,
                        p.width + pad.left + pad.right + border.left + border.right,
                        p.height + pad.top + pad.bottom + border.top + border.bottom);
        }
        auto block = el->parent();
        while (block && isInline(block)) block = block->parent();
        litehtml::position origin = block ? block->get_placement() : litehtml::position();
        // A link broken over two lines has two boxes, and the result spans both: boxes 50 by 20 at
        // (0, 0) and 30 by 20 at (0, 20) in a block at (30, 100) give (30, 100) with size 50 by
        // 40.
        Rect r(origin.x + boxes[0].x, origin.y + boxes[0].y, boxes[0].width, boxes[0].height);
        for (const auto& b : boxes) r = r.unionWith(Rect(origin.x + b.x, origin.y + b.y, b.width, b.height));
        return r;
    }

    // Plays a tap to litehtml as a mouse that moves in, presses, releases and leaves, so no
    // element stays hovered. A link hit this way comes back through linkFollowed(). With a page
    // present, every tap counts as handled, also one beside any link.
    bool tap(Point p) {
        if (!document) return false;
        litehtml::position::vector boxes;
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        // litehtml wants the point both in the page and in the visible part: a tap at page y 500
        // with the page scrolled by 450 is at 50 in the view.
        int cx = static_cast<int>(p.x - scroll->contentOffset().x), cy = static_cast<int>(p.y - scroll->contentOffset().y);
        document->on_mouse_over(x, y, cx, cy, boxes);
        document->on_lbutton_down(x, y, cx, cy, boxes);
        document->on_lbutton_up(x, y, cx, cy, boxes);
        document->on_mouse_leave(boxes);
        return true;
    }

    void draw(GraphicsContext& ctx, const Rect& rect) {
        if (!document) return;
        // The casts drop fractions, so one is added to each size: a width of 320.5 becomes 321.
        litehtml::position clip(static_cast<int>(rect.minX()), static_cast<int>(rect.minY()),
                                static_cast<int>(rect.width()) + 1, static_cast<int>(rect.height()) + 1);
        ctx.save();
        // The context travels through litehtml as a plain number. It points to the caller's object
        // and is good only during this call.
        document->draw(reinterpret_cast<litehtml::uint_ptr>(&ctx), 0, 0, &clip);
        ctx.restore();
    }

    WebView& owner;
    WebViewDelegate* delegate = nullptr;
    std::shared_ptr<WebPageScrollView> scroll;
    litehtml::context context;
    web::HtmlContainer container;
    litehtml::document::ptr document;  // after the container: it goes first
    std::string source;                // the page's HTML, parsed again when its style sheets arrive
    std::vector<Entry> history;
    // The position in the history of the page last committed, not of one still loading; -1 before
    // the first.
    int index = -1;
    std::string current;
    std::string fileRoot;  // file: URLs are read only below it; empty: not at all
    std::vector<std::string> scripts;

    uint64_t generation = 0;
    bool loading = false;
    double progress = 0;
    int total = 0, done = 0;
    // The sheets the current page has asked for, including those that have arrived; emptied on
    // each commit.
    std::set<std::string> cssPending;
    double renderedWidth = -1;
    std::vector<std::shared_ptr<HttpTask>> tasks;
    // Shared with the posted blocks, which hold their own reference and so can still read it after
    // this object is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    HttpClient client;  // last: it goes first, and with it every callback still due
};

void WebPageScrollView::draw(GraphicsContext& ctx, const Rect& rect) {
    if (impl_) impl_->draw(ctx, rect);
    // The base class draws second, so whatever it draws lies over the page.
    ScrollView::draw(ctx, rect);
}

bool WebPageScrollView::handleTap(Point p) { return impl_ ? impl_->tap(p) : false; }

WebView::WebView() : WebView(Rect()) {}

WebView::WebView(const Rect& frame) : View(frame), impl_(std::make_unique<Impl>(*this)) {
    setBackgroundColor(Color::white());
    // The scroll view gets a plain pointer to Impl, so the destructor has to detach it.
    impl_->scroll = std::make_shared<WebPageScrollView>(impl_.get());
    impl_->scroll->setFrame(bounds());
    impl_->scroll->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    impl_->scroll->setBackgroundColor(Color::white());
    addSubview(impl_->scroll);
}

WebView::~WebView() {
    *impl_->alive = false;
    // Both steps come before the members are destroyed: blocks still posted see the flag, and a
    // scroll view held elsewhere loses its pointer.
    impl_->scroll->detach();
}

WebViewDelegate* WebView::delegate() const { return impl_->delegate; }
void WebView::setDelegate(WebViewDelegate* delegate) { impl_->delegate = delegate; }
ScrollView& WebView::scrollView() const { return *impl_->scroll; }

void WebView::loadRequest(const std::string& url) { impl_->navigate(Impl::Entry(url), WebNavigationType::Other, std::nullopt); }

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    // An empty base address becomes about:blank, so the history and currentURL() have something to
    // name.
    impl_->navigate(Impl::Entry(baseURL.empty() ? "about:blank" : baseURL, true, html), WebNavigationType::Other, std::nullopt);
}

void WebView::loadData(const std::string& data, const std::string& mimeType, const std::string& textEncodingName,
                       const std::string& baseURL) {
    (void)textEncodingName;  // pages are read as UTF-8
    std::string type = mimeType;
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type.empty() || type == "text/html" || type == "application/xhtml+xml") return loadHTMLString(data, baseURL);
    if (type == "text/plain") return loadHTMLString("<html><body><pre>" + escapeHTML(data) + "</pre></body></html>", baseURL);
    // Anything else is refused the way a fetched reply of that type is: through the delegate.
    Impl* impl = impl_.get();
    impl->cancelLoad();
    uint64_t gen = ++impl->generation;
    // fail() ignores a load that isn't running, so one has to be marked as running for the refusal
    // to reach the delegate.
    impl->loading = true;
    RunLoop::main().post([impl, gen, type, alive = impl->alive] {
        if (*alive) impl->fail(gen, serviceError(ServiceError::UnsupportedContent, "cannot show content of type \"" + type + "\""));
    });
}

// Read at each lookup, so a change also applies to file loads already posted but not yet run.
void WebView::setFileAccessRoot(const std::string& folder) { impl_->fileRoot = folder; }
const std::string& WebView::fileAccessRoot() const { return impl_->fileRoot; }

// Runs nothing: the script is only recorded for evaluatedScripts(), and the result is an empty
// string.
std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    impl_->scripts.push_back(script);
    return {};
}

const std::vector<std::string>& WebView::evaluatedScripts() const { return impl_->scripts; }

// Does nothing before the first page is committed. After a failed load it loads the last committed
// page again, not the one that failed.
void WebView::reload() {
    if (impl_->index >= 0)
        impl_->navigate(impl_->history[impl_->index], WebNavigationType::Reload, impl_->index);
}

void WebView::stopLoading() { impl_->cancelLoad(); }

bool WebView::canGoBack() const { return impl_->index > 0; }
bool WebView::canGoForward() const { return impl_->index + 1 < static_cast<int>(impl_->history.size()); }

// The index moves only when the page is committed. Two quick calls at index 2 both aim at 1, and
// the second replaces the load of the first.
void WebView::goBack() {
    if (canGoBack())
        impl_->navigate(impl_->history[impl_->index - 1], WebNavigationType::BackForward, impl_->index - 1);
}

void WebView::goForward() {
    if (canGoForward())
        impl_->navigate(impl_->history[impl_->index + 1], WebNavigationType::BackForward, impl_->index + 1);
}

bool WebView::isLoading() const { return impl_->loading; }
std::string WebView::currentURL() const { return impl_->current; }
std::string WebView::title() const { return impl_->container.title(); }
double WebView::estimatedProgress() const { return impl_->progress; }

std::string WebView::pageText() const {
    if (!impl_->document) return {};
    // Falls back to the whole document when the page has no body element.
    auto body = impl_->document->root()->select_one("body");
    std::string text;
    (body ? body : impl_->document->root())->get_text(text);
    return text;
}

// The result is in page coordinates, whatever the scroll offset. Layout is brought up to date
// first, as the positions are only valid for the width last rendered; if the selector matches
// several elements, the first is used.
std::optional<Rect> WebView::rectOfElement(const std::string& selector) const {
    if (!impl_->document) return std::nullopt;
    impl_->layout();
    auto el = impl_->document->root()->select_one(selector);
    if (!el) return std::nullopt;
    return Impl::borderBox(el);
}

size_t WebView::decodedImageBytes() const { return impl_->container.decodedImageBytes(); }

void WebView::setTimeoutInterval(double seconds) { impl_->client.setTimeoutInterval(seconds); }

void WebView::layoutSubviews() {
    // The frame goes first, since layout() takes its width from the scroll view and renders again
    // only if it changed.
    impl_->scroll->setFrame(bounds());
    impl_->layout();
}

}  // namespace phone
