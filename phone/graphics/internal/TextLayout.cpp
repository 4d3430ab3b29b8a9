/*
 * Lays out attributed text with pango, measures it and draws it with cairo. The public measure and
 * draw first turn everything that shapes a layout into a byte key, then look that key up in caches
 * held per thread, and build a Layout only when the key is not there. A Layout turns the runs into
 * pango attributes, breaks the text into lines and drops those beyond the height or line limit.
 * Its line records point into the pango layout, so they must be collected again after each change
 * to it. Run ranges come in UTF-16 units while pango counts bytes of UTF-8, so ranges are
 * converted on the way in.
 */
#include "phone/graphics/internal/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "phone/graphics/internal/PangoSupport.h"

namespace phone::text {

PangoContext* newContext() {
    // The map belongs to pango and is not released here, while the context made from it has its
    // own reference for the caller.
    PangoFontMap* map = pango_cairo_font_map_get_default();  // one per thread
    PangoContext* ctx = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Pango takes a copy of the options, so they can be destroyed right after.
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    // Pango rounds glyph positions to whole units by default, which here are whole points; the
    // errors would add up along a line.
    pango_context_set_round_glyph_positions(ctx, FALSE);
    pango_context_set_language(ctx, pango_language_from_string("zh-cn"));
    return ctx;
}

PangoFontDescription* describe(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.families().c_str());
    // An absolute size skips the conversion by screen resolution: 12 points become 12 * 1024 =
    // 12288 pango units.
    pango_font_description_set_absolute_size(d, font.pointSize() * PANGO_SCALE);
    // The number is passed on unchanged, so Font's weight has to be on pango's scale, where 400 is
    // normal and 700 is bold.
    pango_font_description_set_weight(d, static_cast<PangoWeight>(font.weight()));
    pango_font_description_set_style(d, font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(d, font.isCondensed() ? PANGO_STRETCH_CONDENSED : PANGO_STRETCH_NORMAL);
    return d;
}

namespace {

// The base font of a layout, for text whose runs set none, and the size that stroke widths refer
// to when the first character has no font.
const Font& defaultFont() {
    static const Font f = Font::systemFont(12);
    return f;
}

// Byte offset in the UTF-8 text of each UTF-16 index (one more entry for the end).
std::vector<size_t> utf16ToByte(const std::string& s) {
    // For "a", a four-byte character and "b" the map is 0, 1, 1, 5, 6. A run at location 1 with
    // length 2 thus covers bytes 1 to 5.
    std::vector<size_t> map;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length; a stray continuation byte or an invalid lead byte counts
        // as one character of one byte, so the loop moves on whatever the input.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text is taken byte by byte, so no entry points past
        // the end.
        if (i + len > s.size()) len = 1;
        map.push_back(i);
        if (len == 4) map.push_back(i);  // the low surrogate maps to its character's start
        i += len;
    }
    // The entry for the end keeps the map from being empty, which lets callers clamp an index to
    // size() - 1 even for an empty text.
    map.push_back(s.size());
    return map;
}

// Maps 0..1 to pango's 0..65535; values outside are clamped first, since the cast to 16 bits would
// wrap them.
guint16 channel16(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

// Sets the byte range, whose end is exclusive, and hands the attribute over to the list, which
// frees it.
void insert(PangoAttrList* list, PangoAttribute* a, size_t b0, size_t b1) {
    a->start_index = static_cast<guint>(b0);
    a->end_index = static_cast<guint>(b1);
    pango_attr_list_insert(list, a);
}

// Breaking the lines of a run with no break opportunity, pango measures the whole rest of its
// item for every line, which costs the square of the run's length (20,000 letters: seconds). A
// run of at least kLongRun characters is cut into items of about kPiece characters by a rise of
// 0 on every other piece, which moves nothing but ends an item; shorter runs are left whole.
constexpr int kLongRun = 512;
constexpr int kPiece = 128;

// Finds stretches between two line break opportunities and adds the cutting attributes to those
// that are long enough. It must run before the list is given to the layout.
void cutLongRuns(PangoAttrList* list, const std::string& text) {
    // A character takes at least one byte, so a text under 512 bytes cannot hold a long run and
    // skips the costly analysis. Invalid UTF-8 is left uncut, because the character walk below
    // relies on valid sequences.
    if (text.size() < size_t(kLongRun) || !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return;
    const int n = static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
    if (n < kLongRun) return;
    // Pango describes the positions between characters, including both ends, hence n + 1 entries
    // for n characters.
    std::vector<PangoLogAttr> attrs(size_t(n) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("zh-cn"), attrs.data(),
                        n + 1);
    // Break analysis counts characters and attributes count bytes; this table leads from one to
    // the other, with the end of the text as its last entry.
    std::vector<size_t> byteOf(size_t(n) + 1);
    const char* p = text.data();
    for (int i = 0; i < n; ++i, p = g_utf8_next_char(p)) byteOf[size_t(i)] = size_t(p - text.data());
    byteOf[size_t(n)] = text.size();
    // The next place at or after `i` where a piece may end without parting a character's marks.
    auto boundary = [&](int i) {
        while (i < n && !attrs[size_t(i)].is_cursor_position) ++i;
        return i;
    };
    int start = 0;
    for (int i = 1; i <= n; ++i) {
        // The end of the text closes the last run even if it is not marked as a break.
        if (i < n && !attrs[size_t(i)].is_line_break) continue;
        if (i - start >= kLongRun) {
            // With a run of 1000 plain letters from 0, the rise covers 128..256, 384..512 and
            // 640..768. The next start, 896, would need 1152 characters, so the items end at those
            // borders and the last one is 232 long.
            for (int a = boundary(start + kPiece); a + 2 * kPiece <= i; a = boundary(a + 2 * kPiece)) {
                const int b = boundary(a + kPiece);
                // Combining marks can push the end of a piece to the end of the run or past it;
                // there is nothing left to cut then.
                if (b >= i) break;
                PangoAttribute* rise = pango_attr_rise_new(0);
                rise->start_index = static_cast<guint>(byteOf[size_t(a)]);
                rise->end_index = static_cast<guint>(byteOf[size_t(b)]);
                pango_attr_list_insert(list, rise);
            }
        }
        start = i;
    }
}

struct Line {
    // Borrowed from the pango layout and valid only until that layout changes; collect() must then
    // fetch it anew.
    PangoLayoutLine* line;
    // In points, relative to the top left of the layout.
    double x, baseline, top, bottom, width;
    Rect ink;  // what the glyphs cover, in the layout's space; empty for a line without any
};

// Owns its pango context, pango layout and font options and releases them in the destructor. It
// must not be copied, as both copies would release the same objects; the cache holds it by
// unique_ptr.
class Layout {
public:
    Layout(const AttributedString& s, Size constraint, int maxLines, bool oneLine) {
        ctx_ = newContext();
        layout_ = pango_layout_new(ctx_);
        const std::string& text = s.string();
        pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
        PangoFontDescription* base = describe(defaultFont());
        pango_layout_set_font_description(layout_, base);
        pango_font_description_free(base);

        std::vector<size_t> bytes = utf16ToByte(text);
        PangoAttrList* list = pango_attr_list_new();
        for (const AttributedString::Run& run : s.runs()) {
            // Ranges reaching past the text are clamped to its end, so a run that lies wholly
            // outside becomes empty.
            size_t b0 = bytes[std::min(run.range.location, bytes.size() - 1)];
            size_t b1 = bytes[std::min(run.range.end(), bytes.size() - 1)];
            const TextAttributes& a = run.attributes;
            if (a.font) {
                PangoFontDescription* d = describe(*a.font);
                insert(list, pango_attr_font_desc_new(d), b0, b1);
                // The attribute holds its own copy of the description.
                pango_font_description_free(d);
            }
            if (a.color) {
                insert(list, pango_attr_foreground_new(channel16(a.color->red), channel16(a.color->green),
                                                       channel16(a.color->blue)),
                       b0, b1);
                // Pango reads an alpha of 0 as "not set", which would paint a fully transparent
                // colour opaque; 1 of 65535 is the closest value that counts.
                insert(list, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel16(a.color->alpha))), b0, b1);
            }
            if (a.kern && *a.kern != 0)
                insert(list, pango_attr_letter_spacing_new(static_cast<int>(std::lround(*a.kern * PANGO_SCALE))), b0, b1);
            if (a.underline && *a.underline != UnderlineStyle::None) {
                PangoUnderline u = *a.underline == UnderlineStyle::Double  ? PANGO_UNDERLINE_DOUBLE
                                   : *a.underline == UnderlineStyle::Thick ? PANGO_UNDERLINE_SINGLE_LINE
                                                                           : PANGO_UNDERLINE_SINGLE;
                insert(list, pango_attr_underline_new(u), b0, b1);
                if (a.underlineColor)
                    insert(list, pango_attr_underline_color_new(channel16(a.underlineColor->red),
                                                                channel16(a.underlineColor->green),
                                                                channel16(a.underlineColor->blue)),
                           b0, b1);
            }
        }
        // Lines broken inside a word get no hyphen, as on the phone.
        insert(list, pango_attr_insert_hyphens_new(FALSE), 0, text.size());

        // Paragraph style and stroke apply to the whole text and come from its first character;
        // those of later runs are not consulted.
        first_ = s.attributesAt(0);
        ParagraphStyle ps = first_.paragraphStyle.value_or(ParagraphStyle());
        switch (ps.alignment) {
            case TextAlignment::Center: pango_layout_set_alignment(layout_, PANGO_ALIGN_CENTER); break;
            case TextAlignment::Right: pango_layout_set_alignment(layout_, PANGO_ALIGN_RIGHT); break;
            case TextAlignment::Justified: pango_layout_set_justify(layout_, TRUE); break;
            default: pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT); break;
        }
        // Negative spacing counts as 0.
        pango_layout_set_spacing(layout_, static_cast<int>(std::lround(std::max(0.0, ps.lineSpacing) * PANGO_SCALE)));

        // A width that is zero, negative or infinite means unbounded, as does the one-line flag:
        // lines then end only at the breaks in the text itself.
        bool wraps = !oneLine && constraint.width > 0 && std::isfinite(constraint.width);
        // Only the search for line breaks is slow on long runs, so text that does not wrap needs
        // no cuts.
        if (wraps) cutLongRuns(list, text);
        pango_layout_set_attributes(layout_, list);
        pango_attr_list_unref(list);
        if (wraps) {
            // Rounded down so that lines never get wider than asked: 100.3 points give 102707
            // units, not 102708.
            pango_layout_set_width(layout_, static_cast<int>(std::floor(constraint.width * PANGO_SCALE)));
            // The other modes break between words, and inside a word only when it does not fit on
            // a line by itself.
            pango_layout_set_wrap(layout_, ps.lineBreakMode == LineBreakMode::CharWrapping ? PANGO_WRAP_CHAR
                                                                                           : PANGO_WRAP_WORD_CHAR);
        }
        collect();
        // The line limit, the height and truncation do not apply to one-line text.
        if (oneLine) return;

        // Lines kept: those whose bottom fits the height (at least one), at most maxLines.
        size_t keep = lines_.size();
        if (maxLines > 0) keep = std::min(keep, static_cast<size_t>(maxLines));
        if (constraint.height > 0 && std::isfinite(constraint.height)) {
            // With line bottoms at 14, 28 and 42 and a height of 30, two lines fit. The tolerance
            // of 0.01 keeps the last line when the height is the measured one, off by rounding.
            size_t fit = 0;
            while (fit < keep && lines_[fit].bottom <= constraint.height + 0.01) ++fit;
            keep = std::max<size_t>(1, std::min(keep, fit));
        }
        bool truncates = ps.lineBreakMode == LineBreakMode::TruncatingHead ||
                         ps.lineBreakMode == LineBreakMode::TruncatingTail ||
                         ps.lineBreakMode == LineBreakMode::TruncatingMiddle;
        // An ellipsis is needed only if lines are dropped, and pango places one only in a layout
        // that has a width.
        if (truncates && wraps && keep < lines_.size()) {
            pango_layout_set_ellipsize(layout_, ps.lineBreakMode == LineBreakMode::TruncatingHead ? PANGO_ELLIPSIZE_START
                                                : ps.lineBreakMode == LineBreakMode::TruncatingMiddle
                                                    ? PANGO_ELLIPSIZE_MIDDLE
                                                    : PANGO_ELLIPSIZE_END);
            // pango then cuts at the last line that fits this height and puts the ellipsis there.
            double bottom = lines_[keep - 1].bottom;
            // Rounded up, with one unit to spare, so that the last kept line does not miss the
            // limit through rounding.
            pango_layout_set_height(layout_, static_cast<int>(std::ceil(bottom * PANGO_SCALE)) + 1);
            collect();
        }
        // Cuts the lines for modes without an ellipsis, and those beyond the limit that pango
        // still returns, as it keeps at least one line of every paragraph.
        if (lines_.size() > keep) lines_.resize(keep);
    }

    ~Layout() {
        // Null until the first drawing.
        if (targetOptions_) cairo_font_options_destroy(targetOptions_);
        g_object_unref(layout_);
        g_object_unref(ctx_);
    }

    // The width is that of the widest line, not the constraint, and the height ends at the bottom
    // of the last kept line.
    Measure measure() const {
        Measure m;
        m.lines = static_cast<int>(lines_.size());
        double w = 0;
        for (const Line& l : lines_) {
            w = std::max(w, l.width);
            if (l.ink.isEmpty()) continue;
            m.ink = m.ink.isEmpty() ? l.ink : m.ink.unionWith(l.ink);
        }
        m.size = Size(w, lines_.empty() ? 0 : lines_.back().bottom);
        m.baseline = lines_.empty() ? 0 : lines_.front().baseline;
        return m;
    }

    // Places the top left of the layout at the origin. Glyphs of runs without a colour are filled
    // with the source already set in cr.
    void draw(cairo_t* cr, Point origin) {
        // Laid out again only for another scale or target: a layout kept from the last frame
        // draws as it is. (Telling pango the context again would lay it out anew every time.)
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_surface_get_font_options(cairo_get_target(cr), options);
        // The translation is left out of the comparison, so text that only moves, as in scrolling,
        // is not laid out again. Testing drawn_ first keeps the null targetOptions_ of a new
        // layout out of the comparison.
        const bool same = drawn_ && m.xx == matrix_.xx && m.yx == matrix_.yx && m.xy == matrix_.xy &&
                          m.yy == matrix_.yy && cairo_font_options_equal(options, targetOptions_);
        if (!same) {
            pango_cairo_update_context(cr, ctx_);
            // This discards pango's lines, so the pointers in lines_ are stale until collect() has
            // run.
            pango_layout_context_changed(layout_);
            collect();  // same positions: metrics are not hinted
            drawn_ = true;
            matrix_ = m;
            // Keeps the new options and leaves the old ones, or null the first time, to be
            // destroyed below.
            std::swap(options, targetOptions_);
        }
        if (options) cairo_font_options_destroy(options);
        double strokeWidth = first_.strokeWidth.value_or(0);
        const Font& font = first_.font ? *first_.font : defaultFont();
        Color strokeColor = first_.strokeColor ? *first_.strokeColor : first_.color.value_or(Color::black());
        for (const Line& l : lines_) {
            cairo_move_to(cr, origin.x + l.x, origin.y + l.baseline);
            // A width of 0 fills, a positive one only draws the outline, and a negative one fills
            // and then outlines.
            if (strokeWidth <= 0) pango_cairo_show_layout_line(cr, l.line);
            if (strokeWidth != 0) {
                // Confines the stroke's colour and line width to this line; otherwise they would
                // carry over to the fill of the next one.
                cairo_save(cr);
                cairo_new_path(cr);
                cairo_move_to(cr, origin.x + l.x, origin.y + l.baseline);
                pango_cairo_layout_line_path(cr, l.line);
                cairo_set_source_rgba(cr, strokeColor.red, strokeColor.green, strokeColor.blue, strokeColor.alpha);
                cairo_set_line_width(cr, std::fabs(strokeWidth) / 100.0 * font.pointSize());
                cairo_stroke(cr);
                cairo_restore(cr);
            }
        }
        // Paths are not part of cairo's saved state, so the current point is cleared here to keep
        // it out of the caller's next path.
        cairo_new_path(cr);
    }

private:
    void collect() {
        // Zero on the first call, which therefore keeps all lines.
        size_t keep = lines_.size();
        lines_.clear();
        PangoLayoutIter* it = pango_layout_get_iter(layout_);
        // A pango layout has at least one line, even for an empty text, so the body can run before
        // the first check.
        do {
            PangoRectangle ink, logical;
            pango_layout_iter_get_line_extents(it, &ink, &logical);
            Line l;
            // The read-only call tells pango that the line will not be modified, so it can keep
            // its cached extents.
            l.line = pango_layout_iter_get_line_readonly(it);
            l.x = logical.x / double(PANGO_SCALE);
            l.baseline = pango_layout_iter_get_baseline(it) / double(PANGO_SCALE);
            l.top = logical.y / double(PANGO_SCALE);
            l.bottom = (logical.y + logical.height) / double(PANGO_SCALE);
            l.width = logical.width / double(PANGO_SCALE);
            l.ink = Rect(ink.x / double(PANGO_SCALE), ink.y / double(PANGO_SCALE), ink.width / double(PANGO_SCALE),
                         ink.height / double(PANGO_SCALE));
            lines_.push_back(l);
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        // After a re-layout for drawing, keep the same number of lines as measured.
        if (keep > 0 && lines_.size() > keep) lines_.resize(keep);
    }

    PangoContext* ctx_ = nullptr;
    PangoLayout* layout_ = nullptr;
    TextAttributes first_;
    std::vector<Line> lines_;
    // The target and scale of the last drawing.
    bool drawn_ = false;
    cairo_matrix_t matrix_{};
    cairo_font_options_t* targetOptions_ = nullptr;
};

// What shapes a layout, as bytes: the text, every run's range and attributes, the constraint,
// the line limit and the one-line flag.
class KeyWriter {
public:
    // Clearing keeps the string's memory, so a key buffer that is reused seldom allocates.
    explicit KeyWriter(std::string& out) : out_(out) { out_.clear(); }
    // Copies bytes as they lie in memory, so it suits plain scalars; padding or pointers in a
    // struct would give equal values different keys.
    void raw(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
    template <class T>
    void value(const T& v) { raw(&v, sizeof v); }
    void text(const std::string& t) {
        // The length in front keeps neighbouring fields apart: "ab" then "c" must not give the
        // same bytes as "a" then "bc".
        value(t.size());
        out_ += t;
    }
    void color(const std::optional<Color>& c) {
        // The flag tells an unset value from any set one and keeps the fields that follow
        // unambiguous.
        value(c.has_value());
        if (c) {
            value(c->red);
            value(c->green);
            value(c->blue);
            value(c->alpha);
        }
    }
    template <class T>
    void optional(const std::optional<T>& v) {
        value(v.has_value());
        if (v) value(*v);
    }

private:
    std::string& out_;
};

// Whatever the Layout constructor or its drawing reads from its arguments must be written here; a
// property left out would make texts that differ in it share one cached result.
void layoutKey(std::string& key, const AttributedString& s, Size constraint, int maxLines, bool oneLine) {
    KeyWriter k(key);
    k.text(s.string());
    k.value(constraint.width);
    k.value(constraint.height);
    k.value(maxLines);
    k.value(oneLine);
    for (const AttributedString::Run& run : s.runs()) {
        const TextAttributes& a = run.attributes;
        k.value(run.range.location);
        k.value(run.range.length);
        k.value(a.font.has_value());
        if (a.font) {
            // The same five properties that describe() passes to pango.
            k.text(a.font->families());
            k.value(a.font->pointSize());
            k.value(a.font->weight());
            k.value(a.font->isItalic());
            k.value(a.font->isCondensed());
        }
        k.color(a.color);
        k.optional(a.kern);
        k.optional(a.underline);
        k.color(a.underlineColor);
        k.color(a.strokeColor);
        k.optional(a.strokeWidth);
        k.value(a.paragraphStyle.has_value());
        if (a.paragraphStyle) {
            k.value(a.paragraphStyle->alignment);
            k.value(a.paragraphStyle->lineBreakMode);
            k.value(a.paragraphStyle->lineSpacing);
        }
    }
}

// The most recently used entries by key; the least recently used goes when it is full.
template <class V>
class RecentCache {
public:
    explicit RecentCache(size_t capacity) : capacity_(capacity) {}
    // Moves a hit to the front of the list. The pointer stays valid until the entry is evicted by
    // a later insert.
    V* find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        // Splicing relinks the node without copying, so the iterators held in index_ stay valid.
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->second;
    }
    // Call it only for a key that find() did not return: a second entry for a key would leave the
    // first in the list, and evicting that one would remove the index of the newer. The capacity
    // must be at least 1.
    V& insert(const std::string& key, V value) {
        if (items_.size() >= capacity_) {
            // The index entry goes first, since its key is read from the item about to be
            // destroyed.
            index_.erase(items_.back().first);
            items_.pop_back();
        }
        items_.emplace_front(key, std::move(value));
        index_[key] = items_.begin();
        return items_.front().second;
    }

private:
    using Item = std::pair<std::string, V>;
    size_t capacity_;
    std::list<Item> items_;
    std::unordered_map<std::string, typename std::list<Item>::iterator> index_;
};

// Screens draw their labels again every frame and measure them again at every layout: the same
// texts are laid out once while they stay in use. Per thread, as pango's font maps are.
struct LayoutCaches {
    // Measures are a few numbers each, while a drawn entry holds a whole pango layout, hence the
    // smaller limit there.
    RecentCache<Measure> measures{1024};
    RecentCache<std::unique_ptr<Layout>> drawn{128};
    // A buffer shared by measure() and draw(); each call overwrites it, so its content counts only
    // within that call.
    std::string key;
};

LayoutCaches& caches() {
    thread_local LayoutCaches c;
    return c;
}

}  // namespace

Measure measure(const AttributedString& s, Size constraint, int maximumLines, bool oneLine) {
    LayoutCaches& c = caches();
    layoutKey(c.key, s, constraint, maximumLines, oneLine);
    if (const Measure* known = c.measures.find(c.key)) return *known;
    // Used for its numbers only and then discarded; draw() builds and keeps a layout of its own.
    Layout layout(s, constraint, maximumLines, oneLine);
    return c.measures.insert(c.key, layout.measure());
}

void draw(cairo_t* cr, const AttributedString& s, const Rect& rect, int maximumLines, bool oneLine) {
    LayoutCaches& c = caches();
    // Only the size enters the key, not the origin, so a text drawn at another place reuses its
    // layout.
    layoutKey(c.key, s, rect.size, maximumLines, oneLine);
    std::unique_ptr<Layout>* layout = c.drawn.find(c.key);
    if (!layout) layout = &c.drawn.insert(c.key, std::make_unique<Layout>(s, rect.size, maximumLines, oneLine));
    (*layout)->draw(cr, rect.origin);
}

}  // namespace phone::text
