#pragma once
// Services-internal: the litehtml document container behind phone::WebView. It measures and
// draws with phone/graphics (so cairo and pango stay inside that library), keeps the page's
// images and style sheets by absolute URL, and tells its owner what the page asks for. CSS
// pixels are points. Only WebView.cpp includes this header.
#include <litehtml.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "phone/graphics/Font.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/Image.h"

namespace phone {
class GraphicsContext;
}

namespace phone::web {

// The user-agent style sheet every page starts from.
const char* defaultStyleSheet();

// `ref` resolved against `base` (RFC 3986), without its fragment when `dropFragment`; the empty
// text when `ref` is empty or the result has no scheme.
std::string resolveURL(const std::string& base, const std::string& ref, bool dropFragment = false);

// The most elements a page nests (the parser and the style pass recurse once a level), and the
// most tables nested in one another (each lays its cells out again for each table around it:
// 16 took 3 s, 20 took 150 s).
constexpr size_t kMaxNesting = 256;
constexpr size_t kMaxTableNesting = 8;

// Where `html` must be cut so that no element in it nests more than `maxDepth` deep, nor a
// table more than `maxTables` deep in tables: the start of the first tag past that, or npos. Levels are counted as the tree builder keeps
// elements open: void elements add none, an element whose end tag may be left out (p, li, td,
// ...) is closed by the next of its kind, and an end tag closes up to its open match. The text
// of script, style, title and their kin is skipped; comments too.
size_t nestingCut(const std::string& html, size_t maxDepth = kMaxNesting, size_t maxTables = kMaxTableNesting);

// Tables that only the styles make (display: table, inline-table, or a cell or row the parser
// wraps in a table of its own) escape nestingCut, which reads tags; this takes every element of
// the styled tree nested in more than `maxTables` of them out of it, with what it holds. Returns
// how many were taken out.
size_t removeTablesNestedPast(const litehtml::element::ptr& root, size_t maxTables = kMaxTableNesting);

class HtmlContainer : public litehtml::document_container {
public:
    struct Hooks {
        std::function<void(const std::string& url)> needImage;       // an image not asked for before
        std::function<void(const std::string& url)> needStyleSheet;  // a style sheet not known yet
        std::function<void(const std::string& url)> anchorClicked;   // absolute URL of a followed link
    };

    explicit HtmlContainer(Hooks hooks);
    ~HtmlContainer();

    // The address relative URLs resolve against (a page's <base href> replaces it).
    void setBaseURL(const std::string& url);
    const std::string& baseURL() const { return baseURL_; }
    const std::string& title() const { return title_; }
    void setViewport(Size size) { viewport_ = size; }

    // A fetched picture's bytes (empty, or no PNG / JPEG: it failed, and keeps no size). The
    // bytes are kept and decoded when drawn, at the size drawn; past kMaxPageImageBytes of them
    // a page's further pictures are left out.
    void setImageData(const std::string& url, std::string bytes);
    bool hasImage(const std::string& url) const { return images_.count(url) != 0; }
    // The bytes of the page's pictures held decoded (at most kMaxDecodedImageBytes).
    size_t decodedImageBytes() const { return decodedBytes_; }
    // Style sheets a page may load, and how deep their @import may go.
    static constexpr size_t kMaxStyleSheets = 32;
    static constexpr int kMaxStyleSheetDepth = 8;
    static constexpr size_t kMaxPageImageBytes = 32u << 20;
    static constexpr size_t kMaxDecodedImageBytes = 64u << 20;
    void setStyleSheet(const std::string& url, std::string text);
    bool hasStyleSheet(const std::string& url) const { return styleSheets_.count(url) != 0; }
    // Forgets what the previous page asked for (its fonts stay with its document).
    void resetPage();

    // --- litehtml::document_container ---
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    // Words where a line may break (the Unicode line-breaking rules: Chinese between characters,
    // never before closing punctuation such as "。" nor after opening punctuation such as "《"),
    // each white-space character a space of its own.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

private:
    struct FontEntry {
        Font font;
        unsigned decoration = 0;
        int ascent = 0, descent = 0, height = 0, xHeight = 0;
    };
    struct Clip {
        Rect rect;
        litehtml::border_radiuses radii;
    };
    class ClipScope;

    const FontEntry* font(litehtml::uint_ptr id) const;
    struct PageImage {
        std::string bytes;       // the picture as fetched, decoded again at a larger size drawn
        Size size;               // upright, one pixel to a point
        ImagePtr decoded;        // at the largest size drawn since it was last let go
        size_t decodedCost = 0;
        uint64_t lastDrawn = 0;
        bool refused = false;    // too large to hold decoded: said once
    };

    const PageImage* pageImage(const std::string& src, const std::string& base) const;
    // The picture decoded to cover `points` at `scale`; null when it failed or is refused.
    ImagePtr imageFor(const std::string& src, const std::string& base, Size points, double scale);

    Hooks hooks_;
    std::string baseURL_;
    std::string title_;
    Size viewport_;
    std::map<litehtml::uint_ptr, FontEntry> fonts_;
    litehtml::uint_ptr nextFont_ = 1;
    std::unordered_map<std::string, int> widths_;  // font id + '\n' + text
    std::map<std::string, PageImage> images_;
    size_t keptBytes_ = 0, decodedBytes_ = 0;
    uint64_t drawTick_ = 0;
    std::set<std::string> askedImages_;
    std::map<std::string, std::string> styleSheets_;
    std::map<std::string, int> sheetDepth_;  // how deep in @import each sheet was last read
    std::set<std::string> askedSheets_;
    std::vector<Clip> clips_;
};

}  // namespace phone::web
