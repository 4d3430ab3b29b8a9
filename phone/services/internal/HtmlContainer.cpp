/*
 * Gives litehtml what it needs to lay out and paint a page: default styles, fonts, text widths,
 * pictures, style sheets and clips, with the GraphicsContext travelling as the hdc handle. Nothing
 * here waits for a fetch: load_image and import_css hand a URL they lack to a hook, and the bytes
 * come in later through setImageData and setStyleSheet under the same resolved URL. Pictures stay
 * encoded and are decoded at drawing size within a byte budget, and resetPage drops what belongs
 * to one page. Paint calls open a ClipScope first, which applies the clips gathered by set_clip.
 * Nesting is bounded twice, by nestingCut on the HTML text and by removeTablesNestedPast on the
 * element tree.
 */
#include "phone/services/internal/HtmlContainer.h"

#include <litehtml/url.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "phone/foundation/Logger.h"
#include "phone/graphics/AttributedString.h"
#include "phone/graphics/Color.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/Path.h"

namespace phone::web {

namespace {

// What a page gets before its own styles: blocks, lists, tables, headings and the hidden
// elements, in the sizes and spacings readers expect of a browser.
const char* const kDefaultStyleSheet = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4,
h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, article, aside, footer, header, hgroup,
main, nav, section, figure, figcaption, details, summary, legend { display: block; }
head, script, style, title, link, meta, base, template, noscript, area, param, datalist { display: none; }
html { font-family: sans-serif; color: black; }
body { margin: 8px; line-height: 1.2; }
p, blockquote, dl, figure { margin: 1em 0; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address, dfn { font-style: italic; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; margin: 1em 0; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
a[href] { color: #0000ee; text-decoration: underline; cursor: pointer; }
center { text-align: center; }
hr { border: 1px inset gray; margin: 0.5em auto; height: 0; }
ul, ol, menu, dir { margin: 1em 0; padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ol ol ul, ol ul ul, ul ol ul, ul ul ul { list-style-type: square; }
ul ul, ul ol, ol ol, ol ul { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
dd { margin-left: 40px; }
img { display: inline-block; }
br { display: block; }
table { display: table; border-collapse: separate; border-spacing: 2px; text-align: left; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
)css";

// The colour channels stay in 0 to 255; only alpha is scaled to 0 to 1, so an alpha of 51 becomes
// 0.2.
Color toColor(const litehtml::web_color& c) { return Color::fromRGB255(c.red, c.green, c.blue, c.alpha / 255.0); }

Rect toRect(const litehtml::position& p) { return Rect(p.x, p.y, p.width, p.height); }

std::string lower(std::string s) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which
    // the bytes of UTF-8 text above 127 are wherever char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The default set also strips quotes, as font names in CSS may carry them. Callers whose text may
// rightly begin or end with a quote, such as titles and URLs, pass a set of white space only. Text
// made up of stripped characters alone gives an empty string.
std::string trim(const std::string& s, const char* chars = " \t\r\n\"'") {
    auto b = s.find_first_not_of(chars);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(chars);
    return s.substr(b, e - b + 1);
}

// True when any face in the comma-separated list is a known monospace one, not just the first:
// "Georgia, monospace" counts. Each name is trimmed, unquoted and lowered before it is compared,
// so "'Courier New', serif" matches on its first face.
bool isMonospace(const std::string& faceList) {
    static const char* const kMono[] = {"monospace", "courier", "courier new", "menlo", "monaco",
                                        "consolas", "dejavu sans mono"};
    size_t start = 0;
    // The test is <= so that an empty list, or the empty piece after a trailing comma, still gets
    // one harmless pass; substr accepts a start equal to the size.
    while (start <= faceList.size()) {
        size_t comma = faceList.find(',', start);
        std::string face = lower(trim(faceList.substr(start, comma == std::string::npos ? comma : comma - start)));
        for (const char* m : kMono)
            if (face == m) return true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return false;
}

// A rounded rect whose corners have their own (elliptic) radii, clamped to half the sides.
Path roundedPath(const Rect& r, const litehtml::border_radiuses& rad) {
    // Negative radii count as 0, and half a side is the most one corner may take, so two corners
    // on a side cannot overlap. In a 100 x 40 box a radius of 30 stays 30 across but becomes 20
    // down.
    auto clampX = [&](int v) { return std::min<double>(std::max(v, 0), r.width() / 2); };
    auto clampY = [&](int v) { return std::min<double>(std::max(v, 0), r.height() / 2); };
    double tlx = clampX(rad.top_left_x), tly = clampY(rad.top_left_y);
    double trx = clampX(rad.top_right_x), try_ = clampY(rad.top_right_y);
    double brx = clampX(rad.bottom_right_x), bry = clampY(rad.bottom_right_y);
    double blx = clampX(rad.bottom_left_x), bly = clampY(rad.bottom_left_y);
    // The clamped values cannot be negative in a box with positive sides, so a sum of 0 means that
    // no corner is rounded and a plain rect will do.
    if (tlx + tly + trx + try_ + brx + bry + blx + bly == 0) return Path::rect(r);
    const double k = 0.5523;  // control distance of a quarter ellipse in cubic curves
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    Path p;
    // Runs from the end of the top left corner along the top, right, bottom and left sides, with
    // one cubic curve for each corner. A corner whose radii are 0 has its curve shrink to a point,
    // so square and round corners can be mixed.
    p.moveTo({x0 + tlx, y0});
    p.lineTo({x1 - trx, y0});
    p.curveTo({x1 - trx + trx * k, y0}, {x1, y0 + try_ - try_ * k}, {x1, y0 + try_});
    p.lineTo({x1, y1 - bry});
    p.curveTo({x1, y1 - bry + bry * k}, {x1 - brx + brx * k, y1}, {x1 - brx, y1});
    p.lineTo({x0 + blx, y1});
    p.curveTo({x0 + blx - blx * k, y1}, {x0, y1 - bly + bly * k}, {x0, y1 - bly});
    p.lineTo({x0, y0 + tly});
    p.curveTo({x0, y0 + tly - tly * k}, {x0 + tlx - tlx * k, y0}, {x0 + tlx, y0});
    p.close();
    return p;
}

// A side is drawn only if it has width, a style that shows and some opacity. draw_borders also
// uses this to give a hidden side no width when it shapes the neighbouring ones.
bool visible(const litehtml::border& b) {
    return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden &&
           b.color.alpha > 0;
}

}  // namespace

namespace {

// Compares exactly, so the name must already be in lower case; nestingCut lowers tag names as it
// reads them.
bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// Elements that never have content or an end tag. nestingCut must not push them: nothing would pop
// them, and a page with many <br> or <img> tags would seem to nest ever deeper.
bool isVoidElement(const std::string& name) {
    return isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "keygen", "link", "meta",
                          "param", "source", "track", "wbr", "basefont", "bgsound", "frame", "image", "isindex"});
}

// Elements whose text runs to their end tag unread.
bool isRawText(const std::string& name) {
    return isOneOf(name, {"script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes", "noscript"});
}

// Blocks whose start closes an open paragraph.
bool closesParagraph(const std::string& name) {
    return isOneOf(name, {"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div",
                          "dl", "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5",
                          "h6", "header", "hgroup", "hr", "li", "main", "menu", "nav", "ol", "p", "pre", "section",
                          "summary", "table", "ul", "dd", "dt"});
}

}  // namespace

// Takes out of the parsed tree each element that would be a table inside more than maxTables
// others, with all below it, and returns how many were taken out. It goes by the computed display,
// so a div styled as a table counts too, which nestingCut cannot see in the text. The root's own
// display is not counted.
size_t removeTablesNestedPast(const litehtml::element::ptr& root, size_t maxTables) {
    if (!root) return 0;
    // Iterative: the tree can be as deep as nestingCut lets it be.
    std::vector<std::pair<litehtml::element::ptr, size_t>> stack{{root, 0}};
    // Elements are gathered first and removed after the walk, because removing a child at once
    // would shift the indexes the loop is still using. The children of a gathered element are not
    // visited, so no entry lies inside another.
    std::vector<litehtml::element::ptr> cut;
    while (!stack.empty()) {
        auto [el, tables] = stack.back();
        stack.pop_back();
        for (size_t i = 0, n = el->get_children_count(); i < n; ++i) {
            litehtml::element::ptr child = el->get_child(static_cast<int>(i));
            if (!child) continue;
            litehtml::style_display display = child->get_display();
            // An element counts itself: with maxTables 8, the eighth nested table has depth 8 and
            // stays, while a ninth inside it has depth 9 and is cut.
            size_t depth = tables + (display == litehtml::display_table || display == litehtml::display_inline_table ? 1 : 0);
            if (depth > maxTables)
                cut.push_back(child);
            else
                stack.emplace_back(child, depth);
        }
    }
    for (const auto& el : cut)
        if (auto parent = el->parent()) parent->removeChild(el);
    return cut.size();
}

// Returns the offset of the first start tag that would nest too deep, or npos when the whole text
// is within the limits. It builds no tree: it scans the tags and keeps the names of the elements
// open at that point. With maxDepth 2, "<div><p><b>" gives 8, where <b> begins, as two elements
// are already open there.
size_t nestingCut(const std::string& html, size_t maxDepth, size_t maxTables) {
    std::vector<std::string> open;
    // Pops up to and including the innermost of `names`, unless one of `bounds` comes first.
    auto closeImplied = [&](std::initializer_list<const char*> names, std::initializer_list<const char*> bounds) {
        // Searches from the innermost open element outwards. With ul, li, b open, a new li pops
        // back to ul; with ul, li, ul open, the inner ul is a bound, so the outer li stays open
        // and the new item nests inside it.
        for (size_t i = open.size(); i-- > 0;) {
            if (isOneOf(open[i], names)) {
                open.resize(i);
                return;
            }
            if (isOneOf(open[i], bounds)) return;
        }
    };
    const size_t n = html.size();
    size_t i = 0;
    while ((i = html.find('<', i)) != std::string::npos) {
        const size_t start = i;
        if (html.compare(i, 4, "<!--") == 0) {
            size_t end = html.find("-->", i + 4);
            // A comment that is never closed swallows the rest of the text, so no tag after it can
            // add depth. The unfinished declarations and raw texts below end the scan for the same
            // reason.
            if (end == std::string::npos) return std::string::npos;
            i = end + 3;
            continue;
        }
        if (i + 1 < n && (html[i + 1] == '!' || html[i + 1] == '?')) {
            size_t end = html.find('>', i);
            if (end == std::string::npos) return std::string::npos;
            i = end + 1;
            continue;
        }
        const bool closing = i + 1 < n && html[i + 1] == '/';
        // p is the first character of the tag's name, after "<" or "</". When no letter stands
        // there, the scan goes on from p, which is past this '<', so the loop always moves
        // forward.
        size_t p = i + (closing ? 2 : 1);
        if (p >= n || !std::isalpha(static_cast<unsigned char>(html[p]))) {
            i = p;  // a lone '<' is text
            continue;
        }
        std::string name;
        while (p < n && !std::isspace(static_cast<unsigned char>(html[p])) && html[p] != '>' && html[p] != '/')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[p++])));
        // To the tag's end, past quoted attribute values.
        char quote = 0;
        // Quotes are followed because a '>' inside an attribute value does not end the tag: in <a
        // title="x>y"> only the last '>' does. The slash that marks a self-closing tag is looked
        // for right before that '>'.
        bool selfClosing = false;
        for (; p < n; ++p) {
            char c = html[p];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                selfClosing = p > 0 && html[p - 1] == '/';
                break;
            }
        }
        if (p >= n) return std::string::npos;  // an unfinished tag is text
        i = p + 1;
        if (closing) {
            // An end tag closes its innermost match and everything opened inside it: with div, b,
            // i open, "</b>" leaves div. An end tag that matches nothing open is ignored.
            for (size_t k = open.size(); k-- > 0;) {
                if (open[k] == name) {
                    open.resize(k);
                    break;
                }
            }
            continue;
        }
        if (name == "plaintext") return std::string::npos;  // all that follows is text
        if (isVoidElement(name)) continue;
        if (isRawText(name)) {
            // Its text runs to "</name", in any letter case.
            for (size_t at = i;; ++at) {
                at = html.find("</", at);
                if (at == std::string::npos) return std::string::npos;
                std::string tail = html.substr(at + 2, name.size());
                std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
                if (tail == name) {
                    // The scan resumes at the end tag itself. Raw text elements are never pushed,
                    // so that tag finds no match in the stack and changes nothing.
                    i = at;
                    break;
                }
            }
            continue;
        }
        // Only the elements of svg and math close themselves; "<div/>" opens a div.
        if (selfClosing && (name == "svg" || name == "math" ||
                            std::any_of(open.begin(), open.end(), [](const std::string& o) { return o == "svg" || o == "math"; })))
            continue;
        // The end tags of these elements may be omitted, so a start tag first closes what it
        // implies. Without this, a list of 300 items written as "<li>a<li>b" would count as 300
        // levels and be cut. The implied closing must come before the depth test below, which
        // needs the stack as it stands around the new element.
        if (closesParagraph(name)) closeImplied({"p"}, {"table", "td", "th", "button", "caption", "html"});
        if (name == "li") closeImplied({"li"}, {"ul", "ol", "menu", "dir", "table"});
        else if (name == "dt" || name == "dd") closeImplied({"dt", "dd"}, {"dl", "table"});
        else if (name == "td" || name == "th") closeImplied({"td", "th"}, {"tr", "table"});
        else if (name == "tr") closeImplied({"tr"}, {"table", "thead", "tbody", "tfoot"});
        else if (name == "thead" || name == "tbody" || name == "tfoot") closeImplied({"thead", "tbody", "tfoot"}, {"table"});
        else if (name == "option") closeImplied({"option"}, {"select", "datalist", "optgroup"});
        else if (name == "optgroup") closeImplied({"optgroup", "option"}, {"select"});
        // The element is not pushed yet, so open.size() is the number of its ancestors. The offset
        // of its '<' is returned, so the text before it ends on a whole tag.
        if (open.size() >= maxDepth) return start;
        if (name == "table" && size_t(std::count(open.begin(), open.end(), "table")) >= maxTables) return start;
        open.push_back(std::move(name));
    }
    return std::string::npos;
}

const char* defaultStyleSheet() { return kDefaultStyleSheet; }

// Makes ref absolute against base and returns an empty string when it can't, which callers take as
// nothing to load. With an empty base, a relative ref has no scheme and gives empty, while an
// absolute one passes. dropFragment makes "p.png#a" and "p.png#b" one key, so pictures and style
// sheets are asked for and kept once.
std::string resolveURL(const std::string& base, const std::string& ref, bool dropFragment) {
    std::string r = trim(ref, " \t\r\n");
    if (r.empty()) return {};
    litehtml::url resolved = base.empty() ? litehtml::url(r) : litehtml::resolve(litehtml::url(base), litehtml::url(r));
    if (!resolved.has_scheme()) return {};
    if (dropFragment && resolved.has_fragment())
        return litehtml::url(resolved.scheme(), resolved.authority(), resolved.path(), resolved.query(), "").string();
    return resolved.string();
}

// Applies the clips litehtml has set (overflow: hidden boxes) for one drawing call.
class HtmlContainer::ClipScope {
public:
    // Must be made before the caller sets any drawing state. The save here and the restore in the
    // destructor undo not only the clips but also the colours, line widths, dashes and further
    // clips the caller sets, so nothing leaks into the next drawing call.
    ClipScope(GraphicsContext& ctx, const std::vector<Clip>& clips) : ctx_(ctx) {
        ctx_.save();
        for (const auto& c : clips) ctx_.clip(roundedPath(c.rect, c.radii));
    }
    ~ClipScope() { ctx_.restore(); }

private:
    GraphicsContext& ctx_;
};

HtmlContainer::HtmlContainer(Hooks hooks) : hooks_(std::move(hooks)) {}

HtmlContainer::~HtmlContainer() = default;

void HtmlContainer::setBaseURL(const std::string& url) { baseURL_ = url; }

// Stores a fetched picture, still encoded, under its resolved URL, replacing an earlier one. Only
// the header is read here, for the size; the pixels are decoded by imageFor when the picture is
// drawn.
void HtmlContainer::setImageData(const std::string& url, std::string bytes) {
    auto previous = images_.find(url);
    if (previous != images_.end()) {
        // Both totals must equal the sums over images_, so the old entry's shares are taken off
        // before it is erased.
        keptBytes_ -= previous->second.bytes.size();
        decodedBytes_ -= previous->second.decodedCost;
        images_.erase(previous);
    }
    // The entry is made before the checks on purpose. Data that can't be read, or that passes the
    // limit, leaves an entry without bytes: load_image sees the URL as known and does not ask
    // again, and the picture has no size and is not drawn.
    PageImage& entry = images_[url];
    int w = 0, h = 0;
    ImageOrientation orientation = ImageOrientation::Up;
    if (!Image::headerOf(bytes, w, h, orientation)) return;
    if (keptBytes_ + bytes.size() > kMaxPageImageBytes) {
        Logger::shared().warn("web view: picture " + url + " left out: the page's pictures pass " +
                              std::to_string(kMaxPageImageBytes >> 20) + " MB");
        return;
    }
    const bool turned = orientation == ImageOrientation::Left || orientation == ImageOrientation::Right ||
                        orientation == ImageOrientation::LeftMirrored || orientation == ImageOrientation::RightMirrored;
    // The header gives the size as stored, and a quarter turn swaps its sides: 4000 x 3000 stored
    // with orientation Left is laid out as 3000 x 4000.
    entry.size = turned ? Size(h, w) : Size(w, h);
    // Counted before the move, after which the size of bytes can no longer be relied on.
    keptBytes_ += bytes.size();
    entry.bytes = std::move(bytes);
}

void HtmlContainer::setStyleSheet(const std::string& url, std::string text) { styleSheets_[url] = std::move(text); }

// Forgets what belongs to the page shown, so pictures and style sheets are asked for afresh. The
// fonts stay, since their ids are given back one by one through delete_font, and so does the base
// URL, which setBaseURL replaces.
void HtmlContainer::resetPage() {
    title_.clear();
    images_.clear();
    keptBytes_ = decodedBytes_ = 0;
    askedImages_.clear();
    styleSheets_.clear();
    sheetDepth_.clear();
    askedSheets_.clear();
    widths_.clear();
    clips_.clear();
}

// Null for an id that was never handed out or has been deleted; callers then measure 0 or draw
// nothing.
const HtmlContainer::FontEntry* HtmlContainer::font(litehtml::uint_ptr id) const {
    auto it = fonts_.find(id);
    return it == fonts_.end() ? nullptr : &it->second;
}

litehtml::uint_ptr HtmlContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
    // CSS families map onto the platform's fonts: monospace faces to Courier, everything else
    // to the sans-serif system family (Chinese falls back to Noto Sans CJK inside it).
    bool mono = isMonospace(faceName ? faceName : "");
    std::string style;
    // The style is put together as a font name suffix: weight 700 in italics gives
    // "Helvetica-BoldItalic", or "Courier-BoldOblique" for a monospace face, and weight 400
    // upright adds none. A name that Font::named does not know falls back to the system font of
    // the same size.
    if (weight >= 800) style = "Heavy";
    else if (weight >= 700) style = "Bold";
    else if (weight >= 600) style = "Semibold";
    else if (weight >= 500) style = "Medium";
    else if (weight > 0 && weight <= 300) style = "Light";
    if (italic == litehtml::fontStyleItalic) style += mono ? "Oblique" : "Italic";
    std::string name = std::string(mono ? "Courier" : "Helvetica") + (style.empty() ? "" : "-" + style);
    double px = size > 0 ? size : get_default_font_size();
    Font f = Font::named(name, px).value_or(Font::systemFont(px));

    FontEntry e{f, decoration};
    // Ascent and descent are rounded apart and then added, so the height is exactly their sum and
    // the baseline found in draw_text falls on a whole number. The descender is negative below the
    // baseline, hence the sign: 12.4 and -3.6 give 12 + 4 = 16.
    e.ascent = static_cast<int>(std::lround(f.ascender()));
    e.descent = static_cast<int>(std::lround(-f.descender()));
    e.height = e.ascent + e.descent;
    // An estimate from the font size, not measured from the face: 16 px gives 9. draw_text puts
    // the line-through at half of it.
    e.xHeight = static_cast<int>(std::lround(px * 0.55));
    if (fm) {
        fm->ascent = e.ascent;
        fm->descent = e.descent;
        fm->height = e.height;
        fm->x_height = e.xHeight;
        // Spaces must be drawn for decorated text, or an underline would break off between the
        // words.
        fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
    }
    // Ids only count up and are not used again, so a width cached under a deleted font can't be
    // taken for that of a newer one.
    litehtml::uint_ptr id = nextFont_++;
    fonts_.emplace(id, std::move(e));
    return id;
}

void HtmlContainer::delete_font(litehtml::uint_ptr hFont) { fonts_.erase(hFont); }

int HtmlContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    const FontEntry* f = font(hFont);
    if (!f || !text || !*text) return 0;
    // The id is all digits, so the first line break ends it and no two pairs of font and text
    // share a key. Layout measures the same words again and again, and the cache spares it a text
    // layout each time.
    std::string key = std::to_string(hFont) + '\n' + text;
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    TextAttributes a;
    a.font = f->font;
    int w = static_cast<int>(std::lround(AttributedString(text, a).size().width));
    widths_.emplace(std::move(key), w);
    return w;
}

void HtmlContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos) {
    const FontEntry* f = font(hFont);
    if (!f || !text || !*text) return;
    auto& ctx = *reinterpret_cast<GraphicsContext*>(hdc);
    ClipScope clip(ctx, clips_);
    TextAttributes a;
    a.font = f->font;
    a.color = toColor(color);
    if (f->decoration & litehtml::font_decoration_underline) a.underline = UnderlineStyle::Single;
    // The line's baseline, where litehtml put it by the font's metrics. Each word is its own
    // layout, so it is set by the ascent of the face it is drawn in: Chinese falls back to a
    // taller face than Latin and would otherwise sit lower than the Latin beside it.
    double baseline = pos.bottom() - f->descent;
    // pos is the box litehtml reserved with the metrics from create_font. With y 0, height 16 and
    // descent 4 the baseline is at 12, and the word is moved up by its own ascent to sit on it.
    AttributedString word(text, a);
    ctx.drawText(word, Point(pos.x, baseline - word.baseline()));
    // One sixteenth of the font size but never under 1: 32 points give a rule of 2, and 16 or less
    // give 1.
    double thickness = std::max(1.0, f->font.pointSize() / 16);
    auto rule = [&](double y) {
        ctx.setFillColor(toColor(color));
        // The rule is as long as the width layout used for the word, so the rules of neighbouring
        // words meet.
        ctx.fillRect(Rect(pos.x, y - thickness / 2, text_width(text, hFont), thickness));
    };
    if (f->decoration & litehtml::font_decoration_linethrough) rule(baseline - f->xHeight / 2.0);
    // The rule is centred on y, so adding half its thickness puts its upper edge at the top of the
    // ascent instead of above it.
    if (f->decoration & litehtml::font_decoration_overline) rule(baseline - f->ascent + thickness / 2);
}

// A point is 1/72 inch and a CSS pixel 1/96, so 12 pt gives 16 px.
int HtmlContainer::pt_to_px(int pt) const { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }

void HtmlContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    auto& ctx = *reinterpret_cast<GraphicsContext*>(hdc);
    ClipScope clip(ctx, clips_);
    Rect r = toRect(marker.pos);
    // A marker with a picture has no fallback: until its bytes have come, or if it can't be
    // decoded, nothing is drawn.
    if (!marker.image.empty()) {
        if (ImagePtr img = imageFor(marker.image, marker.baseurl ? marker.baseurl : "", r.size, ctx.scale()))
            ctx.drawImage(*img, r);
        return;
    }
    ctx.setFillColor(toColor(marker.color));
    ctx.setStrokeColor(toColor(marker.color));
    switch (marker.marker_type) {
        case litehtml::list_style_type_none: return;
        case litehtml::list_style_type_circle:
            ctx.setLineWidth(1);
            // The stroke is centred on its outline, so the ellipse is drawn half a point inside
            // the box to keep the 1 point line within it.
            ctx.strokeEllipse(Rect(r.x() + 0.5, r.y() + 0.5, r.width() - 1, r.height() - 1));
            return;
        case litehtml::list_style_type_disc: ctx.fillEllipse(r); return;
        case litehtml::list_style_type_square: ctx.fillRect(r); return;
        default: {
            // Numbered markers are drawn as text by litehtml itself; this is the fallback.
            const FontEntry* f = font(marker.font);
            if (!f) return;
            TextAttributes a;
            a.font = f->font;
            a.color = toColor(marker.color);
            AttributedString s(std::to_string(marker.index) + ".", a);
            // The number is aligned to the right edge of the marker box, so that "9." and "10."
            // end at the same place beside the text.
            ctx.drawText(s, Point(r.maxX() - s.size().width, r.maxY() - f->descent - s.baseline()));
        }
    }
}

void HtmlContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    std::string url = resolveURL(baseurl && *baseurl ? baseurl : baseURL_, src ? src : "", true);
    // Stops at a URL that can't be resolved, one already answered (even with an unusable picture),
    // or one already asked for, so the hook runs once for each URL until resetPage. The order
    // matters: the insert comes last and marks the URL as asked.
    if (url.empty() || images_.count(url) || !askedImages_.insert(url).second) return;
    if (hooks_.needImage) hooks_.needImage(url);
}

// Looks up size and bytes without decoding, for layout. A picture that imageFor has refused is
// still found here, so its room on the page stays and only the drawing is missing.
const HtmlContainer::PageImage* HtmlContainer::pageImage(const std::string& src, const std::string& base) const {
    auto it = images_.find(resolveURL(base.empty() ? baseURL_ : base, src, true));
    return it == images_.end() || it->second.bytes.empty() ? nullptr : &it->second;
}

// Returns the picture with enough pixels for a drawing of this size in points, decoding it only
// when what is held is too small. Null means there is nothing to draw: unknown URL, no bytes, an
// empty size, or a picture refused before. A refusal lasts until the entry is replaced or the page
// reset, so a broken picture is not decoded again at each draw.
ImagePtr HtmlContainer::imageFor(const std::string& src, const std::string& base, Size points, double scale) {
    const std::string url = resolveURL(base.empty() ? baseURL_ : base, src, true);
    auto it = images_.find(url);
    if (it == images_.end() || it->second.bytes.empty() || it->second.refused) return nullptr;
    PageImage& entry = it->second;
    // A rising counter instead of a time: the smallest value among the decoded pictures marks the
    // one drawn longest ago.
    entry.lastDrawn = ++drawTick_;
    // Never more pixels than the picture has, nor than it is drawn at.
    const double k = scale > 0 ? scale : 1;
    // A 1000 x 800 picture drawn at 100 x 80 points on a scale of 2 wants 200 x 160 pixels; drawn
    // at 900 x 720 points it would want 1800 x 1440 and is held to its own 1000 x 800.
    const Size want(std::min(entry.size.width, std::ceil(points.width * k)),
                    std::min(entry.size.height, std::ceil(points.height * k)));
    if (want.width < 1 || want.height < 1) return nullptr;
    if (entry.decoded) {
        const Size have = entry.decoded->size() * entry.decoded->scale();
        if (have.width >= want.width && have.height >= want.height) return entry.decoded;
        // The smaller decoding is let go and taken off the total before the larger one is made.
        // The entry then holds nothing decoded, so the loop below can't pick it as the oldest.
        decodedBytes_ -= entry.decodedCost;
        entry.decoded.reset();
        entry.decodedCost = 0;
    }
    ImagePtr image = Image::fromDataCovering(entry.bytes, want, 1.0);
    if (!image) {
        entry.refused = true;
        return nullptr;
    }
    // Four bytes a pixel: 200 x 160 pixels cost 128,000 bytes.
    const size_t cost = size_t(image->pixelWidth()) * size_t(image->pixelHeight()) * 4;
    // A picture larger than the whole budget is refused before the loop below, which would
    // otherwise empty out all the others and still not make room.
    if (cost > kMaxDecodedImageBytes) {
        entry.refused = true;
        Logger::shared().warn("web view: picture " + url + " not drawn: " + std::to_string(image->pixelWidth()) + " x " +
                              std::to_string(image->pixelHeight()) + " pixels pass the page's " +
                              std::to_string(kMaxDecodedImageBytes >> 20) + " MB of decoded pictures");
        return nullptr;
    }
    // The pictures drawn longest ago make room; they decode again when drawn.
    while (decodedBytes_ + cost > kMaxDecodedImageBytes) {
        PageImage* oldest = nullptr;
        for (auto& [u, other] : images_)
            if (other.decoded && (!oldest || other.lastDrawn < oldest->lastDrawn)) oldest = &other;
        if (!oldest) break;
        decodedBytes_ -= oldest->decodedCost;
        oldest->decoded.reset();
        oldest->decodedCost = 0;
    }
    entry.decoded = image;
    entry.decodedCost = cost;
    decodedBytes_ += cost;
    return image;
}

// Reports the full size of the picture, not the decoded one, so layout does not depend on what is
// held in memory. Until the bytes have come it is 0 x 0, so a page laid out before that has to be
// laid out again.
void HtmlContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                   litehtml::size& sz) {
    const PageImage* img = pageImage(src ? src : "", baseurl ? baseurl : "");
    sz.width = img ? static_cast<int>(std::lround(img->size.width)) : 0;
    sz.height = img ? static_cast<int>(std::lround(img->size.height)) : 0;
}

void HtmlContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    auto& ctx = *reinterpret_cast<GraphicsContext*>(hdc);
    ClipScope clip(ctx, clips_);
    Rect box = toRect(bg.clip_box);
    if (box.isEmpty()) return;
    // The radii belong to the border box, while the paint may be limited to a smaller box inside
    // it, so the two are separate clips.
    ctx.clip(roundedPath(toRect(bg.border_box), bg.border_radius));
    ctx.clipToRect(box);
    if (bg.color.alpha > 0) {
        ctx.setFillColor(toColor(bg.color));
        ctx.fillRect(box);
    }
    if (bg.image.empty()) return;
    double w = bg.image_size.width, h = bg.image_size.height;
    // Also protects the tiling below, which divides by these sizes and steps by them; a step of 0
    // would never end.
    if (w <= 0 || h <= 0) return;
    ImagePtr img = imageFor(bg.image, bg.baseurl, Size(w, h), ctx.scale());
    if (!img) return;
    double x0 = bg.position_x, y0 = bg.position_y;
    bool repeatX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    bool repeatY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    // Moves the first tile back, or forward, by whole tiles until it starts at or just before the
    // left edge, keeping the pattern in step with its position. With tiles 10 wide and an edge at
    // 0, a position of 25 gives 25 - 3 * 10 = -5, and -25 gives -25 + 2 * 10 = -5.
    if (repeatX) x0 -= std::ceil((x0 - box.minX()) / w) * w;
    if (repeatY) y0 -= std::ceil((y0 - box.minY()) / h) * h;
    for (double y = y0; y < box.maxY(); y += h) {
        for (double x = x0; x < box.maxX(); x += w) {
            ctx.drawImage(*img, Rect(x, y, w, h));
            // Without repetition on an axis its loop ends after one tile, so no-repeat draws a
            // single picture at the given position.
            if (!repeatX) break;
        }
        if (!repeatY) break;
    }
}

void HtmlContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& drawPos,
                                 bool) {
    auto& ctx = *reinterpret_cast<GraphicsContext*>(hdc);
    ClipScope clip(ctx, clips_);
    Rect r = toRect(drawPos);
    const auto& rad = b.radius;
    bool rounded = rad.top_left_x || rad.top_right_x || rad.bottom_right_x || rad.bottom_left_x ||
                   rad.top_left_y || rad.top_right_y || rad.bottom_right_y || rad.bottom_left_y;
    auto sameAsTop = [&](const litehtml::border& o) {
        return o.width == b.top.width && o.style == b.top.style && o.color.red == b.top.color.red &&
               o.color.green == b.top.color.green && o.color.blue == b.top.color.blue &&
               o.color.alpha == b.top.color.alpha;
    };
    auto dashFor = [&](const litehtml::border& o) {
        if (o.style == litehtml::border_style_dotted) ctx.setLineDash(0, {double(o.width), double(o.width)});
        else if (o.style == litehtml::border_style_dashed) ctx.setLineDash(0, {3.0 * o.width, 3.0 * o.width});
        else ctx.setLineDash(0, {});
    };
    // Only four equal sides can be drawn as one stroke along the curve. Any other mix of sides
    // goes to the bands below, which have square corners.
    if (rounded && visible(b.top) && sameAsTop(b.left) && sameAsTop(b.right) && sameAsTop(b.bottom)) {
        // One stroke along the rounded outline, half a width inside it.
        double half = b.top.width / 2.0;
        litehtml::border_radiuses inner = rad;
        for (int* v : {&inner.top_left_x, &inner.top_left_y, &inner.top_right_x, &inner.top_right_y,
                       &inner.bottom_right_x, &inner.bottom_right_y, &inner.bottom_left_x, &inner.bottom_left_y})
            *v = std::max(0, static_cast<int>(*v - half));
        ctx.setStrokeColor(toColor(b.top.color));
        ctx.setLineWidth(b.top.width);
        dashFor(b.top);
        ctx.strokePath(roundedPath(Rect(r.x() + half, r.y() + half, r.width() - 2 * half, r.height() - 2 * half), inner));
        return;
    }
    // Each side as its own band; neighbouring bands meet on the diagonals of the corners.
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    // A hidden side counts as 0 wide, so its neighbours run straight to the corner. In a 100 x 50
    // box with left 4, top 2 and no right side, the top band goes (0,0), (100,0), (100,2), (4,2),
    // slanted on the left only.
    double lw = visible(b.left) ? b.left.width : 0, tw = visible(b.top) ? b.top.width : 0;
    double rw = visible(b.right) ? b.right.width : 0, bw = visible(b.bottom) ? b.bottom.width : 0;
    auto band = [&](const litehtml::border& side, std::initializer_list<Point> points) {
        if (!visible(side)) return;
        Path p;
        bool first = true;
        for (Point pt : points) {
            if (first) p.moveTo(pt);
            else p.lineTo(pt);
            first = false;
        }
        p.close();
        ctx.setFillColor(toColor(side.color));
        ctx.fillPath(p);
    };
    band(b.top, {{x0, y0}, {x1, y0}, {x1 - rw, y0 + tw}, {x0 + lw, y0 + tw}});
    band(b.bottom, {{x0, y1}, {x1, y1}, {x1 - rw, y1 - bw}, {x0 + lw, y1 - bw}});
    band(b.left, {{x0, y0}, {x0 + lw, y0 + tw}, {x0 + lw, y1 - bw}, {x0, y1}});
    band(b.right, {{x1, y0}, {x1 - rw, y0 + tw}, {x1 - rw, y1 - bw}, {x1, y1}});
}

void HtmlContainer::set_caption(const litehtml::tchar_t* caption) { title_ = trim(caption ? caption : "", " \t\r\n"); }

void HtmlContainer::set_base_url(const litehtml::tchar_t* base_url) {
    // The address is resolved against the present base, so a relative one works too; one that
    // can't be resolved leaves the base as it was. Links, pictures and sheets resolved after this
    // call use the new base.
    std::string url = resolveURL(baseURL_, base_url ? base_url : "");
    if (!url.empty()) baseURL_ = url;
}

void HtmlContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void HtmlContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
    std::string href = trim(url ? url : "", " \t\r\n");
    // A bare fragment ("#", "#top") stays on the page; resolving would drop an empty one.
    std::string target = href.rfind('#', 0) == 0 ? baseURL_.substr(0, baseURL_.find('#')) + href
                                                 : resolveURL(baseURL_, href);
    // For a fragment, what follows '#' in the base is replaced: "#top" on a page ending in
    // "a.html#old" gives "a.html#top". An empty or unresolvable link calls nothing.
    if (!target.empty() && hooks_.anchorClicked) hooks_.anchorClicked(target);
}

void HtmlContainer::set_cursor(const litehtml::tchar_t*) {}

void HtmlContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (tt == litehtml::text_transform_none || text.empty()) return;
    // Case is changed through ICU and not byte by byte, since the text is UTF-8 and its length may
    // change: "straße" in upper case is "STRASSE". The root locale keeps the result the same
    // whatever the device's language.
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
    if (tt == litehtml::text_transform_uppercase) s.toUpper(icu::Locale::getRoot());
    else if (tt == litehtml::text_transform_lowercase) s.toLower(icu::Locale::getRoot());
    else s.toTitle(nullptr, icu::Locale::getRoot());  // capitalize: the first letter of each word
    text.clear();
    s.toUTF8String(text);
}

// Hands litehtml the text of a linked or imported sheet if it is there, and otherwise asks for it
// and leaves text untouched. Each parse of the page comes through here again, and finds the sheets
// that have arrived since.
void HtmlContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
    std::string absolute = resolveURL(baseurl.empty() ? baseURL_ : baseurl, url, true);
    if (absolute.empty()) return;
    // A sheet linked by the page is one deep, each @import one deeper than the sheet naming it.
    auto parent = sheetDepth_.find(baseurl);
    const int depth = parent == sheetDepth_.end() ? 1 : parent->second + 1;
    // This limit also ends circular imports: when sheet a imports b and b imports a, the depths
    // run 1, 2, 3 and on until the limit stops them.
    if (depth > kMaxStyleSheetDepth) {
        Logger::shared().warn("web view: style sheet " + absolute + " left out: imports nested more than " +
                              std::to_string(kMaxStyleSheetDepth) + " deep");
        return;
    }
    auto it = styleSheets_.find(absolute);
    if (it == styleSheets_.end()) {
        // Only new URLs are measured against the limit. A sheet already asked for passes even when
        // the list is full, as a later parse may meet it before its text has arrived.
        if (!askedSheets_.count(absolute) && askedSheets_.size() >= kMaxStyleSheets) {
            Logger::shared().warn("web view: style sheet " + absolute + " left out: the page loads more than " +
                                  std::to_string(kMaxStyleSheets));
            styleSheets_[absolute];  // known as empty, so said once
            return;
        }
        askedSheets_.insert(absolute);
        // Parsing cannot wait for the network: the owner fetches it and parses the page again.
        if (hooks_.needStyleSheet) hooks_.needStyleSheet(absolute);
        return;
    }
    sheetDepth_[absolute] = depth;
    text = it->second;
    // Imports inside this sheet resolve against its own address, not the page's. The same string
    // is the key under which the next call finds this sheet's depth, so it must match the one
    // stored above.
    baseurl = absolute;
}

// Only records the clip, as no drawing context is passed here; each later drawing call applies the
// whole stack through its ClipScope. Clips nest, so del_clip takes off the newest one.
void HtmlContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radii, bool, bool) {
    clips_.push_back({toRect(pos), radii});
}

void HtmlContainer::del_clip() {
    if (!clips_.empty()) clips_.pop_back();
}

void HtmlContainer::get_client_rect(litehtml::position& client) const {
    // Fractions are cut off, so a view 375.5 wide is laid out at 375. get_media_features cuts the
    // same way, so media queries and layout agree on the width.
    client = litehtml::position(0, 0, static_cast<int>(viewport_.width), static_cast<int>(viewport_.height));
}

std::shared_ptr<litehtml::element> HtmlContainer::create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>&) {
    // Null leaves the making of the element to litehtml; no tag has a class of its own here.
    return nullptr;
}

void HtmlContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = static_cast<int>(viewport_.width);
    media.height = media.device_height = static_cast<int>(viewport_.height);
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    // In dots per inch, and in step with pt_to_px, which counts 96 pixels to the inch.
    media.resolution = 96;
}

void HtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "zh";
    culture = "zh-CN";
}

// Cuts text into the words and spaces litehtml lays out, by ICU's line breaking rules, so that
// Chinese can break between characters and punctuation stays with its word. "ab cd" gives the word
// "ab", the space, then the word "cd". The callbacks must not call this method again, since the
// shared iterator is in the middle of its walk while they run.
void HtmlContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                               const std::function<void(const litehtml::tchar_t*)>& on_space) {
    if (!text || !*text) return;
    // One iterator for every page (made once: its rules take a while to load), main thread only.
    static std::unique_ptr<icu::BreakIterator> lines = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale("zh", "CN"), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    const icu::UnicodeString whole = icu::UnicodeString::fromUTF8(text);
    std::string word, piece;
    auto flushWord = [&] {
        if (!word.empty()) on_word(word.c_str());
        word.clear();
    };
    // A segment runs from one break opportunity to the next: its characters, white space apart,
    // are one word, so that the layout breaks only where the rules allow.
    auto emitSegment = [&](int32_t start, int32_t end) {
        for (int32_t i = start; i < end;) {
            // Walks by code point, not by UTF-16 unit, so a character made of a surrogate pair is
            // not split into two broken halves.
            const UChar32 c = whole.char32At(i);
            const int32_t next = whole.moveIndex32(i, 1);
            piece.clear();
            whole.tempSubStringBetween(i, next).toUTF8String(piece);
            // Each white space character is reported by itself, after the word before it. A
            // no-break space is not in the list and stays inside its word, so no line can break
            // there.
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                flushWord();
                on_space(piece.c_str());
            } else {
                word += piece;
            }
            i = next;
        }
        flushWord();
    };
    // Without an iterator the whole text is treated as one segment: words still split at white
    // space, but Chinese text without spaces becomes a single word.
    if (!lines) {
        emitSegment(0, whole.length());
        return;
    }
    // The iterator reads from whole, which lives until the walk is over; the next call sets its
    // own text before it moves the iterator.
    lines->setText(whole);
    for (int32_t start = lines->first(), end = lines->next(); end != icu::BreakIterator::DONE;
         start = end, end = lines->next())
        emitSegment(start, end);
}

}  // namespace phone::web
