#include "quillon/platform/QLDevice.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/utsname.h>
#include <hb.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "quillon/base/QLConsole.h"
#include "quillon/platform/QLAccelerometerDispatcher.h"
#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

namespace {

// The longest side of a text's bitmap and its most pixels (64 MB), far past any label a screen
// shows: the bitmap's bytes are reserved, cleared and converted before it is used, and a scene
// file can ask for any size.
constexpr int kMaxTextBitmapSide = 8192;
constexpr int64_t kMaxTextBitmapPixels = int64_t(4096) * 4096;
// The largest font drawn, in pixels: a glyph that size is already a screen of its own.
constexpr int kMaxTextFontSize = 1024;

int s_dpi = -1;
std::function<Device::ScreenInfo()> s_screenInfo;

// The system font: it covers Latin and Chinese text.
const char* kSystemFontFamily = "Noto Sans CJK SC";

struct TextImageInfo {
    unsigned int height = 0;
    unsigned int width = 0;
    bool isPremultipliedAlpha = false;
    bool hasShadow = false;
    double shadowOffsetX = 0, shadowOffsetY = 0;
    float shadowBlur = 0, shadowOpacity = 0;
    bool hasStroke = false;
    float strokeColorR = 0, strokeColorG = 0, strokeColorB = 0, strokeColorA = 0;
    float strokeSize = 0;
    float tintColorR = 0, tintColorG = 0, tintColorB = 0, tintColorA = 0;
    unsigned char* data = nullptr;
};

// Whether the system version is at least 7.0, decided on first use and kept. The system version
// is the kernel's release, as the app reports it ("6.1.0-13-amd64": 6.1), compared by its
// numbers.
bool isSystemVersion7OrLater() {
    static const bool atLeast7 = [] {
        struct utsname u {};
        if (::uname(&u) != 0) return false;
        char* end = nullptr;
        const long major = std::strtol(u.release, &end, 10);
        return end != u.release && major >= 7;
    }();
    return atLeast7;
}

bool familyExists(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, os);
    const bool found = set && set->nfont > 0;
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pattern);
    return found;
}

// A font file's family, after adding the file to the fonts fontconfig knows; empty when the
// file holds no font.
std::string registerFontFile(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::string> registered;
    std::lock_guard<std::mutex> lock(mutex);
    auto known = registered.find(path);
    if (known != registered.end()) return known->second;
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!pattern) return std::string();
    FcChar8* family = nullptr;
    std::string result;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family) {
        result = reinterpret_cast<const char*>(family);
    }
    FcPatternDestroy(pattern);
    if (!result.empty()) {
        FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()));
        // Pango caches its font map; a new map sees the added file.
        pango_cairo_font_map_set_default(nullptr);
    }
    registered.emplace(path, result);
    return result;
}

// The family for a font name: a font file the file utilities find is used itself; otherwise
// the name's last path component without its extension, when such a family is installed; else
// the system font.
std::string familyForFontName(const std::string& fontName) {
    if (!fontName.empty()) {
        FileUtils* fu = FileUtils::getInstance();
        const bool wasNotify = fu->isPopupNotify();
        fu->setPopupNotify(false);
        const std::string path = fu->fullPathForFilename(fontName);
        fu->setPopupNotify(wasNotify);
        if (!path.empty() && fu->isFileExist(path)) {
            const std::string family = registerFontFile(path);
            if (!family.empty()) return family;
        }
        std::string name = fontName;
        const size_t slash = name.find_last_of('/');
        if (slash != std::string::npos) name = name.substr(slash + 1);
        const size_t dot = name.find_last_of('.');
        if (dot != std::string::npos) name = name.substr(0, dot);
        if (!name.empty() && familyExists(name)) return name;
    }
    return kSystemFontFamily;
}

PangoLayout* makeLayout(cairo_t* cr, const char* text, const std::string& family, int fontSize) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    // Points are pixels in the bitmap.
    pango_font_description_set_absolute_size(desc, double(fontSize) * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text, -1);
    return layout;
}

// The laid-out size for the constraint (0 = unconstrained), each side raised to a whole number.
void measureText(PangoLayout* layout, float constraintWidth, float constraintHeight, int& outWidth, int& outHeight) {
    pango_layout_set_width(layout, constraintWidth > 0 ? int(constraintWidth * PANGO_SCALE) : -1);
    (void)constraintHeight;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    outWidth = int(std::ceil(float(logical.width) / PANGO_SCALE));
    outHeight = int(std::ceil(float(logical.height) / PANGO_SCALE));
}

// The fuzz build instruments every compare for the fuzzer; a pixel loop's teach it nothing and
// made one large text's bitmap take seconds a run there.
#if defined(__clang__)
#define QL_DEVICE_PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#else
#define QL_DEVICE_PIXEL_LOOP
#endif

// Cairo keeps premultiplied native-endian 0xAARRGGBB words; the bitmap is bytes R, G, B, A, one
// word a pixel on this little-endian machine.
QL_DEVICE_PIXEL_LOOP void cairoToRGBA(const unsigned char* native, int stride, int width, int height,
                                      unsigned char* rgba) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the words are written as R, G, B, A bytes");
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(native + size_t(y) * size_t(stride));
        unsigned char* out = rgba + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t word = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            std::memcpy(out + 4 * size_t(x), &word, 4);
        }
    }
}

bool drawTextIntoBitmap(const char* text, Texture2D::TextAlign align, const std::string& fontName, int fontSize,
                        TextImageInfo* info) {
    const bool version7 = isSystemVersion7OrLater();
    if (!text || !info) return false;
    const std::string family = familyForFontName(fontName);

    // Measure on a scratch context.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* scratchCr = cairo_create(scratch);
    PangoLayout* measure = makeLayout(scratchCr, text, family, fontSize);
    const float constraintWidth = float(info->width), constraintHeight = float(info->height);
    int dimWidth = 0, dimHeight = 0;
    measureText(measure, constraintWidth, constraintHeight, dimWidth, dimHeight);
    g_object_unref(measure);
    cairo_destroy(scratchCr);
    cairo_surface_destroy(scratch);

    const int alignment = int(align);
    const int vertical = (alignment >> 4) & 0x0F;
    int startH = 0;
    if (constraintHeight > dimHeight) {
        if (vertical == 3) {
            startH = int((constraintHeight - dimHeight) / 2);
        } else if (vertical != 1) {
            startH = int(constraintHeight - dimHeight);
        }
    }
    if (constraintWidth > 0 && constraintWidth > dimWidth) dimWidth = int(constraintWidth);
    if (constraintHeight > 0 && constraintHeight > dimHeight) dimHeight = int(constraintHeight);

    int padX = 0, padY = 0;
    if (info->hasStroke) padX = padY = int(std::ceil(info->strokeSize));
    dimWidth += 2 * padX;
    dimHeight += 2 * padY;
    if (dimWidth <= 0 || dimHeight <= 0) return false;
    if (dimWidth > kMaxTextBitmapSide || dimHeight > kMaxTextBitmapSide ||
        int64_t(dimWidth) * dimHeight > kMaxTextBitmapPixels) {
        const int askedWidth = dimWidth, askedHeight = dimHeight;
        dimWidth = std::min(dimWidth, kMaxTextBitmapSide);
        dimHeight = int(std::min<int64_t>({dimHeight, kMaxTextBitmapSide, kMaxTextBitmapPixels / dimWidth}));
        log("Device: the text's bitmap of %dx%d pixels is cut to %dx%d (at most %d a side, %lld pixels)", askedWidth,
            askedHeight, dimWidth, dimHeight, kMaxTextBitmapSide, static_cast<long long>(kMaxTextBitmapPixels));
    }

    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, dimWidth);
    unsigned char* native = static_cast<unsigned char*>(std::calloc(size_t(stride) * size_t(dimHeight), 1));
    if (!native) return false;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(native, CAIRO_FORMAT_ARGB32, dimWidth, dimHeight, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(native);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    PangoLayout* layout = makeLayout(cr, text, family, fontSize);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(options);

    const int horizontal = alignment & 0x0F;
    pango_layout_set_alignment(layout, horizontal == 2   ? PANGO_ALIGN_RIGHT
                                       : horizontal == 3 ? PANGO_ALIGN_CENTER
                                                         : PANGO_ALIGN_LEFT);
    // The drawing rectangle starts at the left edge and padY + startH below the top.
    pango_layout_set_width(layout, int(float(dimWidth) * PANGO_SCALE));
    cairo_move_to(cr, 0, double(startH + padY));
    if (info->hasStroke) {
        // From system version 7 on the outline's width is the string's stroke attribute, in
        // percent of the font size; before 7 it is the line width. Cairo strokes with a line
        // width, which the attribute comes back to.
        const double strokeWidth = version7 && fontSize > 0
                                       ? double(info->strokeSize) / fontSize * 100.0 * fontSize / 100.0
                                       : double(info->strokeSize);
        pango_cairo_layout_path(cr, layout);
        cairo_set_source_rgba(cr, info->strokeColorR, info->strokeColorG, info->strokeColorB, info->strokeColorA);
        cairo_set_line_width(cr, strokeWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, double(startH + padY));
    }
    cairo_set_source_rgba(cr, info->tintColorR, info->tintColorG, info->tintColorB, info->tintColorA);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    unsigned char* rgba = static_cast<unsigned char*>(std::malloc(size_t(dimWidth) * size_t(dimHeight) * 4));
    if (!rgba) {
        cairo_surface_destroy(surface);
        std::free(native);
        return false;
    }
    cairoToRGBA(native, stride, dimWidth, dimHeight, rgba);
    cairo_surface_destroy(surface);
    std::free(native);

    info->data = rgba;
    info->isPremultipliedAlpha = true;
    info->width = unsigned(dimWidth);
    info->height = unsigned(dimHeight);
    return true;
}

}  // namespace

int Device::getDPI() {
    if (s_dpi != -1) return s_dpi;
    const ScreenInfo screen = s_screenInfo ? s_screenInfo() : ScreenInfo();
    float dpi;
    switch (screen.idiom) {
        case ScreenInfo::Idiom::PAD: dpi = 132.0f; break;
        case ScreenInfo::Idiom::PHONE: dpi = 163.0f; break;
        default: dpi = 160.0f; break;
    }
    s_dpi = int(dpi * screen.scale);
    return s_dpi;
}

void Device::setScreenInfoProvider(std::function<ScreenInfo()> provider) {
    s_screenInfo = std::move(provider);
    s_dpi = -1;
}

void Device::setAccelerometerEnabled(bool isEnabled) {
    QLAccelerometerDispatcher::sharedAccelerometerDispatcher()->setAccelerometerEnabled(isEnabled);
}

void Device::setAccelerometerInterval(float interval) {
    QLAccelerometerDispatcher::sharedAccelerometerDispatcher()->setAccelerometerInterval(interval);
}

Data Device::renderTextToBitmap(const char* text, const FontDefinition& textDefinition, Texture2D::TextAlign align,
                                int& width, int& height, bool& hasPremultipliedAlpha) {
    Data ret;
    TextImageInfo info;
    // The box, the font and the stroke each bounded by the bitmap's largest side (NaN is no box).
    const float maxSide = float(kMaxTextBitmapSide);
    const float boxWidth = textDefinition._dimensions.width, boxHeight = textDefinition._dimensions.height;
    int fontSize = textDefinition._fontSize;
    float strokeSize = textDefinition._stroke._strokeSize;
    if (boxWidth > maxSide || boxHeight > maxSide || fontSize > kMaxTextFontSize || strokeSize > maxSide / 4) {
        log("Device: the text's box %gx%g (font %d, stroke %g) is cut to at most %d pixels (font %d)", double(boxWidth),
            double(boxHeight), fontSize, double(strokeSize), kMaxTextBitmapSide, kMaxTextFontSize);
        fontSize = std::min(fontSize, kMaxTextFontSize);
        strokeSize = std::min(strokeSize, maxSide / 4);
    }
    fontSize = std::max(fontSize, 0);  // the text library refuses a negative size
    info.width = boxWidth > 0 ? unsigned(std::min(boxWidth, maxSide)) : 0;
    info.height = boxHeight > 0 ? unsigned(std::min(boxHeight, maxSide)) : 0;
    info.hasShadow = textDefinition._shadow._shadowEnabled;
    info.shadowOffsetX = textDefinition._shadow._shadowOffset.width;
    info.shadowOffsetY = textDefinition._shadow._shadowOffset.height;
    info.shadowBlur = textDefinition._shadow._shadowBlur;
    info.shadowOpacity = textDefinition._shadow._shadowOpacity;
    info.hasStroke = textDefinition._stroke._strokeEnabled;
    info.strokeColorR = textDefinition._stroke._strokeColor.r / 255.0f;
    info.strokeColorG = textDefinition._stroke._strokeColor.g / 255.0f;
    info.strokeColorB = textDefinition._stroke._strokeColor.b / 255.0f;
    info.strokeColorA = textDefinition._stroke._strokeAlpha / 255.0f;
    info.strokeSize = strokeSize > 0 ? strokeSize : 0;
    info.tintColorR = textDefinition._fontFillColor.r / 255.0f;
    info.tintColorG = textDefinition._fontFillColor.g / 255.0f;
    info.tintColorB = textDefinition._fontFillColor.b / 255.0f;
    info.tintColorA = textDefinition._fontAlpha / 255.0f;

    if (!drawTextIntoBitmap(text, align, textDefinition._fontName, fontSize, &info)) return ret;
    height = int(info.height);
    width = int(info.width);
    ret.adoptBytes(info.data, ssize_t(width) * height * 4);
    hasPremultipliedAlpha = true;
    return ret;
}

Device::SharedFontFile Device::shareFontFile(const std::string& path) {
    SharedFontFile out;
    if (path.empty()) return out;
    // The faces fontconfig knows in the file, from its cache: the file itself is not read here.
    FcPattern* query = FcPatternCreate();
    FcPatternAddString(query, FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(nullptr, query, os);
    FcObjectSetDestroy(os);
    FcPatternDestroy(query);
    if (!set) return out;
    // The text layer maps a file once per face it shapes with: the system font's face is the
    // one it most likely holds already.
    FcPattern* chosen = nullptr;
    for (int i = 0; i < set->nfont && !chosen; ++i) {
        FcChar8* family = nullptr;
        for (int f = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, f, &family) == FcResultMatch; ++f) {
            if (family && strcmp(reinterpret_cast<const char*>(family), kSystemFontFamily) == 0) chosen = set->fonts[i];
        }
    }
    for (int i = 0; i < set->nfont && !chosen; ++i) {
        int index = -1;
        if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch && index == 0) chosen = set->fonts[i];
    }
    if (!chosen && set->nfont > 0) chosen = set->fonts[0];
    if (chosen) {
        PangoFontDescription* desc = pango_fc_font_description_from_pattern(chosen, FALSE);
        pango_font_description_set_absolute_size(desc, 12.0 * PANGO_SCALE);
        PangoFontMap* map = pango_cairo_font_map_get_default();  // the text layer's, per thread
        PangoContext* ctx = pango_font_map_create_context(map);
        PangoFont* font = pango_font_map_load_font(map, ctx, desc);
        FcChar8* file = nullptr;
        if (font && PANGO_IS_FC_FONT(font) &&
            FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_FILE, 0, &file) == FcResultMatch &&
            file && path == reinterpret_cast<const char*>(file)) {
            hb_font_t* hbFont = pango_font_get_hb_font(font);
            hb_blob_t* blob = hbFont ? hb_face_reference_blob(hb_font_get_face(hbFont)) : nullptr;
            unsigned int length = 0;
            const char* data = blob ? hb_blob_get_data(blob, &length) : nullptr;
            if (data && length > 0) {
                out.bytes = reinterpret_cast<const unsigned char*>(data);
                out.size = length;
                out.handle = blob;
            } else if (blob) {
                hb_blob_destroy(blob);
            }
        }
        if (font) g_object_unref(font);
        g_object_unref(ctx);
        pango_font_description_free(desc);
    }
    FcFontSetDestroy(set);
    return out;
}

void Device::releaseFontFile(SharedFontFile& file) {
    if (file.handle) hb_blob_destroy(static_cast<hb_blob_t*>(file.handle));
    file = SharedFontFile();
}

NS_QL_END
