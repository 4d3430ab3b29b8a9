/*
 * Turns a font request into a list of installed families with a size, weight and style flags, and
 * measures its vertical metrics through Pango. The factories choose the families and the private
 * constructor stores them; the with... methods alter a copy. Family lookups and metrics are each
 * kept in a static map behind its own mutex for the life of the process, so repeated questions
 * skip fontconfig and Pango.
 */
#include "phone/graphics/Font.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <tuple>

#include "phone/graphics/internal/PangoSupport.h"

namespace phone {

namespace {

// Order matters in these lists: metricsOf() measures the first family alone, so the Chinese lists
// take their line height from the CJK face and the others from DejaVu.
const char* const kLatin = "DejaVu Sans, Noto Sans CJK SC";
const char* const kChineseSC = "Noto Sans CJK SC, DejaVu Sans";
const char* const kChineseTC = "Noto Sans CJK TC, DejaVu Sans";
const char* const kMono = "DejaVu Sans Mono, Noto Sans Mono CJK SC";

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// Expects the style in lower case. The compound words must be tested before "bold", which they
// contain; otherwise "semibold" would give 700 instead of 600.
int weightOf(const std::string& style) {
    if (has(style, "semibold") || has(style, "demibold")) return 600;
    if (has(style, "extrabold") || has(style, "heavy") || has(style, "black")) return 900;
    if (has(style, "bold")) return 700;
    if (has(style, "medium")) return 500;
    // DejaVu's only light face is ExtraLight (200); asking for it picks that face.
    if (has(style, "light") || has(style, "thin")) return 200;
    return 400;
}

bool familyInstalled(const std::string& family) {
    static std::mutex mutex;
    static std::map<std::string, bool> known;
    std::lock_guard<std::mutex> lock(mutex);
    // Keyed in lower case, so spellings that differ in case share an entry. A negative answer is
    // kept too: a family installed while the process runs stays unknown if it was asked for
    // before.
    auto it = known.find(lower(family));
    if (it != known.end()) return it->second;
    bool found = false;
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        // Lists the fonts that match the family instead of substituting the nearest one, so an
        // unknown name gives an empty set.
        FcFontSet* set = FcFontList(nullptr, pattern, objects);
        found = set && set->nfont > 0;
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    known[lower(family)] = found;
    return found;
}

struct Metrics {
    double ascender, descender, lineHeight;
};

}  // namespace

// A size that is not above 0 becomes 12, so the metrics and the layout get a positive size.
Font::Font(std::string name, std::string families, double size, int weight, bool italic, bool condensed)
    : name_(std::move(name)), families_(std::move(families)), size_(size > 0 ? size : 12), weight_(weight),
      italic_(italic), condensed_(condensed) {}

Font Font::systemFont(double size) { return Font(".SystemFont", kLatin, size, 400, false, false); }
Font Font::boldSystemFont(double size) { return Font(".SystemFont-Bold", kLatin, size, 700, false, false); }

std::optional<Font> Font::named(const std::string& name, double size) {
    std::string n = lower(name);
    size_t dash = n.find('-');
    // "HelveticaNeue-Light" splits into "helveticaneue" and "light". Without a dash the whole name
    // is the base and the empty style gives weight 400. Spaces are dropped from the base next, so
    // "Helvetica Neue" matches as well.
    std::string base = n.substr(0, dash), style = dash == std::string::npos ? "" : n.substr(dash + 1);
    base.erase(std::remove(base.begin(), base.end(), ' '), base.end());
    // These names come out bold and condensed whatever style follows the dash.
    if (base == "dincondensedc" || base == "dincondensed" || base == "dinalternate")
        return Font(name, kLatin, size, 700, false, true);
    if (base == "helveticaneue" || base == "helvetica" || base == "arial" || base == "arialmt" ||
        base == "thonburi" || base == "system")
        return Font(name, kLatin, size, weightOf(style), has(style, "italic") || has(style, "oblique"),
                    has(style, "condensed"));
    if (base == "pingfangsc" || base == "stheitisc" || base == "heitisc" || base == "hiraginosansgb")
        return Font(name, kChineseSC, size, weightOf(style), false, false);
    if (base == "pingfangtc" || base == "pingfanghk" || base == "stheititc" || base == "heititc")
        return Font(name, kChineseTC, size, weightOf(style), false, false);
    if (base == "courier" || base == "couriernew" || base == "menlo")
        return Font(name, kMono, size, weightOf(style), has(style, "italic") || has(style, "oblique"), false);
    // Tried after the mapped names, with the name as it was given, dash and spaces included. It
    // then serves as the whole family list, at weight 400.
    if (!name.empty() && familyInstalled(name)) return Font(name, name, size, 400, false, false);
    return std::nullopt;
}

Font Font::withSize(double size) const {
    Font f = *this;
    // Unlike the constructor, a size that is not above 0 keeps the present one.
    f.size_ = size > 0 ? size : f.size_;
    return f;
}

Font Font::withItalic(bool italic) const {
    Font f = *this;
    f.italic_ = italic;
    return f;
}

namespace {
Metrics metricsOf(const Font& f) {
    static std::mutex mutex;
    static std::map<std::tuple<std::string, double, int, bool, bool>, Metrics> cache;
    // The name is left out, so Helvetica and Arial of equal size and style share one entry.
    auto key = std::make_tuple(f.families(), f.pointSize(), f.weight(), f.isItalic(), f.isCondensed());
    {
        // The lock is let go before the Pango work, so a slow measurement holds up no other
        // lookup. Two threads may then measure the same font, and the second simply stores its
        // result over the first.
        std::lock_guard<std::mutex> lock(mutex);
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
    }
    // Metrics of the first family: the Latin face decides an empty or Latin line's height.
    PangoContext* ctx = text::newContext();
    PangoFontDescription* desc = text::describe(f);
    std::string families = f.families();
    // For a single family find() gives npos and substr() takes the whole string.
    std::string head = families.substr(0, families.find(','));
    pango_font_description_set_family(desc, head.c_str());
    PangoFontMetrics* m = pango_context_get_metrics(ctx, desc, pango_language_from_string("en"));
    // Pango counts in units of 1/1024 and gives the descent as a positive number. An ascent of
    // 11264 and a descent of 3072 become 11 and -3, and the line height 11 - (-3) = 14.
    Metrics out{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE),
                -pango_font_metrics_get_descent(m) / double(PANGO_SCALE), 0};
    out.lineHeight = out.ascender - out.descender;
    pango_font_metrics_unref(m);
    pango_font_description_free(desc);
    g_object_unref(ctx);
    std::lock_guard<std::mutex> lock(mutex);
    cache[key] = out;
    return out;
}
}  // namespace

double Font::ascender() const { return metricsOf(*this).ascender; }
double Font::descender() const { return metricsOf(*this).descender; }
double Font::lineHeight() const { return metricsOf(*this).lineHeight; }

// Compares the requested name too, so Helvetica and Arial of one size differ even though their
// metrics are the same.
bool Font::operator==(const Font& o) const {
    return name_ == o.name_ && families_ == o.families_ && size_ == o.size_ && weight_ == o.weight_ &&
           italic_ == o.italic_ && condensed_ == o.condensed_;
}

}  // namespace phone
