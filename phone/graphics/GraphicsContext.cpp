/*
 * Draws paths, images, text and gradients in points onto a cairo image surface and hands the
 * pixels out as images. Setters just record values in Impl's state; a drawing call then passes
 * through Impl::render, which turns that state into cairo settings, either directly or through a
 * temporary group that composite() puts down with shadow, alpha and blend mode. The transform and
 * clip live in cairo instead, so save() and restore() must move both stacks together. Transparency
 * layers reuse the same group and composite() path. The later helpers read pixels back out,
 * copying, comparing or averaging them down.
 */
#include "phone/graphics/GraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/graphics/internal/CairoPath.h"
#include "phone/graphics/internal/ImageAccess.h"
#include "phone/graphics/internal/TextLayout.h"

namespace phone {

namespace {

// The drawing settings that save() copies and restore() brings back. cairo sees them when an
// operation runs, so changing one costs nothing until the next draw and leaves earlier output
// alone. The transform and the clip are absent because cairo_save and cairo_restore carry them.
struct State {
    Color fill{0, 0, 0, 1};
    Color stroke{0, 0, 0, 1};
    double lineWidth = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miterLimit = 10;
    double dashPhase = 0;
    std::vector<double> dashes;
    double alpha = 1;
    BlendMode blend = BlendMode::Normal;
    bool shadow = false;
    Size shadowOffset;
    double shadowBlur = 0;
    Color shadowColor;
    InterpolationQuality interpolation = InterpolationQuality::Default;
    bool antialias = true;
};

// Maps each blend mode to the cairo operator used when drawing directly and when compositing a
// group. A mode added here that can alter pixels outside the shape must also be listed in
// isUnbounded, or render() will not clip for it.
cairo_operator_t toCairo(BlendMode m) {
    switch (m) {
        case BlendMode::Normal: return CAIRO_OPERATOR_OVER;
        case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
        case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case BlendMode::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case BlendMode::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case BlendMode::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
        case BlendMode::Hue: return CAIRO_OPERATOR_HSL_HUE;
        case BlendMode::Saturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case BlendMode::Color: return CAIRO_OPERATOR_HSL_COLOR;
        case BlendMode::Luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case BlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
        case BlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
        case BlendMode::SourceIn: return CAIRO_OPERATOR_IN;
        case BlendMode::SourceOut: return CAIRO_OPERATOR_OUT;
        case BlendMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
        case BlendMode::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case BlendMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::DestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case BlendMode::XOR: return CAIRO_OPERATOR_XOR;
        case BlendMode::PlusLighter: return CAIRO_OPERATOR_ADD;
    }
    // Reached for a value outside the enumerators, which then blends as Normal.
    return CAIRO_OPERATOR_OVER;
}

// cairo lets these change pixels outside the drawn shape; the platform does not.
bool isUnbounded(BlendMode m) {
    return m == BlendMode::SourceIn || m == BlendMode::SourceOut || m == BlendMode::DestinationIn ||
           m == BlendMode::DestinationAtop;
}

// Default and Medium share the same filter, so choosing between them makes no difference to how an
// image is sampled.
cairo_filter_t toFilter(InterpolationQuality q) {
    switch (q) {
        case InterpolationQuality::None: return CAIRO_FILTER_NEAREST;
        case InterpolationQuality::Low: return CAIRO_FILTER_FAST;
        case InterpolationQuality::Medium: return CAIRO_FILTER_GOOD;
        case InterpolationQuality::High: return CAIRO_FILTER_BEST;
        case InterpolationQuality::Default: return CAIRO_FILTER_GOOD;
    }
    return CAIRO_FILTER_GOOD;
}

// Three box passes approximate a Gaussian of deviation sigma, on an A8 surface.
void blurA8(cairo_surface_t* s, double sigma) {
    // A deviation under half a pixel leaves the mask as it is, so a shadow with zero blur keeps a
    // sharp edge.
    if (sigma < 0.5) return;
    // The bytes are read and written directly, so cairo has to finish pending drawing first and be
    // told about the change through mark_dirty at the end.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Three boxes of width 2r + 1 have a combined variance of ((2r + 1)^2 - 1) / 4; setting that
    // equal to sigma^2 and solving for r gives this formula. For sigma 2: (sqrt(17) - 1) / 2 is
    // about 1.56, so r is 2 and the window is 5 pixels wide. The minimum of 1 keeps small
    // deviations from rounding to no blur.
    int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<int> line(std::max(w, h));
    // Blurs one row or column in place with a running sum. The step is the distance in bytes
    // between neighbours: 1 along a row, the stride down a column. The cost per pixel does not
    // depend on r.
    auto pass = [&](unsigned char* base, int n, int step) {
        // The input is copied aside because the loop below overwrites pixels that the window still
        // has to subtract later.
        for (int i = 0; i < n; ++i) line[i] = base[size_t(i) * step];
        int window = 2 * r + 1, sum = 0;
        // Starts with the window centred on pixel 0. Positions beyond either end count as 0, so
        // coverage fades out at the border, which is why the caller adds a margin.
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? line[i] : 0;
        for (int i = 0; i < n; ++i) {
            // Adding half the window before dividing rounds to nearest: with a window of 5, a sum
            // of 13 becomes 15 / 5 = 3.
            base[size_t(i) * step] = static_cast<unsigned char>((sum + window / 2) / window);
            int out = i - r, in = i + r + 1;
            // Slides the window from centre i to i + 1: the pixel at i + r + 1 enters and the one
            // at i - r leaves.
            sum += (in < n ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    };
    for (int k = 0; k < 3; ++k) {
        for (int y = 0; y < h; ++y) pass(data + size_t(y) * stride, w, 1);
        for (int x = 0; x < w; ++x) pass(data + x, h, stride);
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace

// Owns the bitmap and the cairo context that draws on it. The context's base scale turns points
// into pixels, so path coordinates and line widths are given in points. Each entry in `saved` is
// paired with a cairo_save on `cr`, and each entry in `layers` with an open cairo group; pushing
// or popping one without the other would mix up the two stacks.
struct GraphicsContext::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    Size size;
    double scale = 1;
    bool opaque = false;
    State state;
    std::vector<State> saved;
    struct Layer {
        State state;        // in effect at begin, used to composite at end
        size_t savedDepth;  // saves made before the layer; restores never go below it
    };
    // Open transparency layers, innermost last. Its savedDepth is the floor that restore() checks.
    std::vector<Layer> layers;
    // The path under construction by the caller, in user coordinates. It is kept apart from
    // cairo's own path, which the drawing operations clear and rebuild, and it is not part of what
    // save() stores.
    Path current;

    // The null checks matter when a constructor throws part way, with a surface made but no
    // context yet.
    ~Impl() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }

    // Drops whatever path cairo still holds before adding p, so leftovers from an earlier
    // operation do not join the shape.
    void setPath(const Path& p) {
        cairo_new_path(cr);
        appendPath(cr, p);
    }

    // Copies the line settings to cairo. It must run before cairo_stroke and also before
    // cairo_stroke_extents, since width, caps, joins and dashes all affect the measured outline.
    void applyStroke() {
        cairo_set_line_width(cr, state.lineWidth);
        cairo_set_line_cap(cr, state.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                               : state.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                              : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, state.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                : state.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, state.miterLimit);
        // cairo goes into an error state when given a dash array that is all zeros, and then
        // ignores later drawing. A pattern without a positive length, such as {0, 0} or an empty
        // one, therefore draws a solid line.
        bool any = std::any_of(state.dashes.begin(), state.dashes.end(), [](double d) { return d > 0; });
        if (any) cairo_set_dash(cr, state.dashes.data(), static_cast<int>(state.dashes.size()), state.dashPhase);
        else cairo_set_dash(cr, nullptr, 0, 0);
    }

    void setColor(const Color& c, double alpha) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha); }

    // Draws the shadow of a finished group and then the group itself, with the state's
    // blend mode and alpha.
    void composite(cairo_pattern_t* group) {
        cairo_operator_t op = toCairo(state.blend);
        // The shadow goes down first so that the group covers it. It needs direct access to the
        // group's pixels, so if the group is not an image surface the shadow is skipped and the
        // group is still drawn.
        if (state.shadow) {
            cairo_surface_t* gs = nullptr;
            if (cairo_pattern_get_surface(group, &gs) == CAIRO_STATUS_SUCCESS &&
                cairo_surface_get_type(gs) == CAIRO_SURFACE_TYPE_IMAGE) {
                double dx = 0, dy = 0;
                // A group may cover just the clipped part of the bitmap. Its device offset says
                // where: the group's first pixel lies at device position (-dx, -dy).
                cairo_surface_get_device_offset(gs, &dx, &dy);
                int gw = cairo_image_surface_get_width(gs), gh = cairo_image_surface_get_height(gs);
                // The blur is given in points and taken as twice the deviation in pixels: blur 4
                // at scale 2 gives sigma 4.
                double sigma = state.shadowBlur * scale / 2;
                // Room around the group for the blur to spread into, three deviations plus a
                // pixel: sigma 4 gives a margin of 13 on each side. Without it the shadow would be
                // cut off at the group's edge.
                int m = static_cast<int>(std::ceil(3 * sigma)) + 1;
                cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, gw + 2 * m, gh + 2 * m);
                cairo_t* c = cairo_create(a8);
                // Adding dx and dy cancels the group's device offset, so its first pixel lands at
                // (m, m) in the mask. An A8 target keeps just the alpha, which is all the shadow
                // takes from the drawing.
                cairo_set_source_surface(c, gs, m + dx, m + dy);
                cairo_paint(c);
                cairo_destroy(c);
                blurA8(a8, sigma);
                cairo_save(cr);
                // The mask is already in device pixels, so the user transform has to be out of the
                // way. As a result the shadow offset is multiplied by the context's scale alone
                // and does not turn or stretch with later rotate() or scaleBy() calls.
                cairo_identity_matrix(cr);
                cairo_set_operator(cr, op);
                // The mask supplies coverage while the shadow colour supplies the paint, with the
                // state's alpha folded in so that the shadow fades along with the group.
                setColor(state.shadowColor, state.alpha);
                cairo_mask_surface(cr, a8, -dx - m + state.shadowOffset.width * scale,
                                   -dy - m + state.shadowOffset.height * scale);
                cairo_restore(cr);
                cairo_surface_destroy(a8);
            }
        }
        cairo_save(cr);
        cairo_set_operator(cr, op);
        cairo_set_source(cr, group);
        if (state.alpha >= 1) cairo_paint(cr);
        else cairo_paint_with_alpha(cr, state.alpha);
        cairo_restore(cr);
    }

    // Runs a drawing operation under the state's alpha, blend mode and shadow. `draw` draws
    // with the operator already set and multiplies its colours by the alpha it is given.
    // `shape` (optional) sets the path of the drawn area, so that blend modes cairo would
    // apply outside it stay inside it. `foldsAlpha` says whether draw can apply alpha itself.
    void render(const std::function<void(double alpha)>& draw, const std::function<void()>& shape,
                bool foldsAlpha = true) {
        // With zero alpha nothing is drawn for any blend mode, and cairo's state is left
        // untouched.
        if (state.alpha <= 0) return;
        cairo_save(cr);
        cairo_set_antialias(cr, state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        // The clip is set before a group is pushed, so it limits both the direct drawing and the
        // later composite. It sits inside the save and restore pair and ends with this operation.
        // Callers that pass no shape get no such limit beyond the current clip.
        if (shape && isUnbounded(state.blend)) {
            cairo_new_path(cr);
            shape();
            cairo_clip(cr);
        }
        // The direct route is cheaper but needs an operation without a shadow whose alpha can go
        // into its colours. For example, a fill at alpha 0.5 goes direct, while text at alpha 0.5
        // takes the group route because drawText passes foldsAlpha as false.
        if (!state.shadow && (foldsAlpha || state.alpha >= 1)) {
            cairo_set_operator(cr, toCairo(state.blend));
            draw(state.alpha);
        } else {
            // Inside the group everything is drawn at full alpha with plain OVER; composite() then
            // applies alpha and blend mode once to the result. Using them in both places would
            // apply alpha twice, turning 0.5 into 0.25.
            cairo_push_group(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            draw(1.0);
            cairo_pattern_t* group = cairo_pop_group(cr);
            composite(group);
            cairo_pattern_destroy(group);
        }
        cairo_restore(cr);
        // The path is not part of what cairo_save keeps, so cairo_restore does not remove a
        // leftover one.
        cairo_new_path(cr);
    }

    // The fill rule is set in both callbacks because it decides the area for cairo_clip just as it
    // does for cairo_fill. With different rules, the clip and the painted shape would disagree on
    // holes.
    void fill(const Path& p, FillRule rule) {
        render(
            [&](double a) {
                setPath(p);
                cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                setColor(state.fill, a);
                cairo_fill(cr);
            },
            [&] {
                appendPath(cr, p);
                cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            });
    }

    void stroke(const Path& p) {
        // A zero width means no stroke at all, not a hairline.
        if (state.lineWidth <= 0) return;
        render(
            [&](double a) {
                setPath(p);
                applyStroke();
                setColor(state.stroke, a);
                cairo_stroke(cr);
            },
            [&] {
                // The stroked outline's area, approximated by its bounds.
                appendPath(cr, p);
                // The extents depend on the line settings, so these are applied before measuring.
                // The path is then replaced by the measured rectangle, which render() clips to.
                applyStroke();
                double x0, y0, x1, y1;
                cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
                cairo_new_path(cr);
                cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            });
    }
};

namespace {
// NaN fails the comparison and infinity fails isfinite, so these, zero and negative scales all
// become 1.
double validScale(double scale) { return scale > 0 && std::isfinite(scale) ? scale : 1.0; }

// Converts one side from points to pixels, rounding up so that a partly covered last pixel still
// exists. Throws for a size that is zero, negative, NaN or infinite.
int pixelsFor(double points, double scale) {
    // Written as a negated comparison so that NaN is rejected as well.
    if (!(points > 0) || !std::isfinite(points))
        throw Exception("phone.graphics", 10, "a drawing context needs a non-empty size");
    // The small subtraction absorbs floating-point noise: a product of 300.0000001 gives 300
    // pixels, while 300.5 still gives 301. The limit is checked as a double, before the conversion
    // to int could overflow.
    double p = std::ceil(points * scale - 1e-6);
    if (p > 32767) throw Exception("phone.graphics", 11, "drawing context too large");
    return std::max(1, static_cast<int>(p));
}
}  // namespace

// Both sides are converted in the delegating call, so a bad size throws before anything is
// allocated. The point size is stored as given, even where the pixel count was rounded up.
GraphicsContext::GraphicsContext(Size pointSize, double scale, bool opaque)
    : GraphicsContext(pixelsFor(pointSize.width, validScale(scale)), pixelsFor(pointSize.height, validScale(scale)),
                      pointSize, validScale(scale), opaque) {}

GraphicsContext::GraphicsContext(int w, int h, Size pointSize, double scale, bool opaque)
    : impl_(std::make_unique<Impl>()) {
    if (w <= 0 || h <= 0) throw Exception("phone.graphics", 10, "a drawing context needs a non-empty size");
    // Besides the limit per side, the total is held to 2^26 pixels: 8192 x 8192 is just allowed,
    // and at four bytes a pixel that is 256 MiB.
    if (w > 32767 || h > 32767 || double(w) * h > (1 << 26))
        throw Exception("phone.graphics", 11, "drawing context too large");
    // The surface is stored in Impl before its status is checked, so the throw below still
    // releases it through ~Impl.
    impl_->surface = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS)
        throw Exception("phone.graphics", 12, "cannot allocate a drawing context");
    impl_->cr = cairo_create(impl_->surface);
    impl_->size = pointSize;
    impl_->scale = scale;
    impl_->opaque = opaque;
    // A new surface's colour channels are 0: an opaque context starts black without a paint.
    cairo_scale(impl_->cr, scale, scale);
}

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

namespace {
// An opaque image made by takeImage sees its context's RGB24 bitmap as ARGB32; this key holds
// the RGB24 surface that owns the bytes.
cairo_user_data_key_t graphicsContextBitsOwner;
}  // namespace

// Makes a context on the bitmap of an image nobody needs any more, saving an allocation. The
// bitmap is taken over when this is the sole owner and the scale, opacity, orientation and pixel
// size match; otherwise a new context is made. Either way the caller's pointer ends up empty. A
// size that pixelsFor rejects throws, as in the constructor.
std::unique_ptr<GraphicsContext> GraphicsContext::reusing(std::shared_ptr<Image>&& spent, Size pointSize, double scale,
                                                          bool opaque) {
    std::shared_ptr<Image> image = std::move(spent);
    scale = validScale(scale);
    const int w = pixelsFor(pointSize.width, scale), h = pixelsFor(pointSize.height, scale);
    cairo_surface_t* bits = image ? ImageAccess::surface(*image) : nullptr;
    // A use count above 1 means somebody else could still be showing the pixels, and drawing would
    // change them under that holder.
    if (!bits || image.use_count() != 1 || image->scale() != scale || image->isOpaque() != opaque ||
        image->orientation() != ImageOrientation::Up || cairo_image_surface_get_width(bits) != w ||
        cairo_image_surface_get_height(bits) != h)
        return std::make_unique<GraphicsContext>(pointSize, scale, opaque);
    cairo_surface_t* surface = nullptr;
    if (!opaque) {
        surface = cairo_surface_reference(bits);
    } else if (auto* owner = static_cast<cairo_surface_t*>(cairo_surface_get_user_data(bits, &graphicsContextBitsOwner))) {
        surface = cairo_surface_reference(owner);
    } else {
        // A copied image: its ARGB32 bytes seen as RGB24, the image's surface kept for them.
        surface = cairo_image_surface_create_for_data(cairo_image_surface_get_data(bits), CAIRO_FORMAT_RGB24, w, h,
                                                      cairo_image_surface_get_stride(bits));
        // The wrapper does not own its bytes, so it holds a reference to the image's surface that
        // is dropped when the wrapper is destroyed. If this cannot be set up, the wrapper is
        // discarded in favour of a new bitmap.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_set_user_data(surface, &graphicsContextBitsOwner, cairo_surface_reference(bits),
                                        [](void* s) { cairo_surface_destroy(static_cast<cairo_surface_t*>(s)); }) !=
                CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return std::make_unique<GraphicsContext>(pointSize, scale, opaque);
        }
    }
    // Let go only now, after `surface` has secured its own reference to the pixels.
    image.reset();
    auto impl = std::make_unique<Impl>();
    impl->surface = surface;
    impl->cr = cairo_create(surface);
    impl->size = pointSize;
    impl->scale = scale;
    impl->opaque = opaque;
    // The bitmap still shows the old image, unlike a newly created surface, so it is wiped before
    // use. The operator goes back to OVER, cairo's default, for later drawing.
    cairo_set_operator(impl->cr, CAIRO_OPERATOR_CLEAR);  // black for RGB24, transparent for ARGB32
    cairo_paint(impl->cr);
    cairo_set_operator(impl->cr, CAIRO_OPERATOR_OVER);
    cairo_scale(impl->cr, scale, scale);
    return std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

// Takes exact pixel counts and derives the point size from them: 300 pixels at scale 3 are 100
// points. An invalid or too large size gives nullptr where the constructors throw.
std::unique_ptr<GraphicsContext> GraphicsContext::createWithPixels(int pixelWidth, int pixelHeight, double scale,
                                                                   bool opaque) {
    scale = validScale(scale);
    try {
        return std::unique_ptr<GraphicsContext>(new GraphicsContext(
            pixelWidth, pixelHeight, Size(pixelWidth / scale, pixelHeight / scale), scale, opaque));
    } catch (const Exception&) {
        return nullptr;
    }
}

// The non-throwing counterpart of the public constructor.
std::unique_ptr<GraphicsContext> GraphicsContext::create(Size pointSize, double scale, bool opaque) {
    try {
        return std::make_unique<GraphicsContext>(pointSize, scale, opaque);
    } catch (const Exception&) {
        return nullptr;
    }
}

GraphicsContext::~GraphicsContext() = default;

Size GraphicsContext::size() const { return impl_->size; }
double GraphicsContext::scale() const { return impl_->scale; }
int GraphicsContext::pixelWidth() const { return cairo_image_surface_get_width(impl_->surface); }
int GraphicsContext::pixelHeight() const { return cairo_image_surface_get_height(impl_->surface); }
bool GraphicsContext::isOpaque() const { return impl_->opaque; }

namespace {

// The w x h pixels at (x0, y0) of a flushed bitmap as a new ARGB32 surface, or nullptr when none
// can be made. An opaque bitmap's pixels get a full alpha byte: RGB24 leaves it undefined.
cairo_surface_t* graphicsContextCopyPixels(cairo_surface_t* from, int x0, int y0, int w, int h, bool opaque) {
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_surface_flush(copy);
    const unsigned char* src = cairo_image_surface_get_data(from);
    unsigned char* dst = cairo_image_surface_get_data(copy);
    int ss = cairo_image_surface_get_stride(from), ds = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < h; ++y) {
        // Rows are found through each surface's own stride, since the source and the copy can have
        // different widths.
        const uint32_t* s = reinterpret_cast<const uint32_t*>(src + size_t(y0 + y) * ss) + x0;
        uint32_t* d = reinterpret_cast<uint32_t*>(dst + size_t(y) * ds);
        if (opaque)
            for (int x = 0; x < w; ++x) d[x] = s[x] | 0xff000000u;
        else
            std::copy(s, s + w, d);
    }
    cairo_surface_mark_dirty(copy);
    return copy;
}

// Sets the alpha byte of n pixels. The inner loop's fixed length lets the compiler use vector
// instructions at the build's optimisation level: a screen frame runs this over every pixel.
void fillAlphaBytes(uint32_t* p, size_t n) {
    constexpr size_t kBlock = 16;
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (size_t k = 0; k < kBlock; ++k) p[i + k] |= 0xff000000u;
    for (; i < n; ++i) p[i] |= 0xff000000u;
}

}  // namespace

// Returns a snapshot that later drawing does not affect, or nullptr when the copy cannot be
// allocated. It reads the base bitmap, so content of a transparency layer that is still open is
// not in it yet.
std::shared_ptr<Image> GraphicsContext::makeImage() const {
    cairo_surface_flush(impl_->surface);
    cairo_surface_t* copy = graphicsContextCopyPixels(impl_->surface, 0, 0, pixelWidth(), pixelHeight(), impl_->opaque);
    if (!copy) return nullptr;
    return ImageAccess::adopt(copy, impl_->scale, impl_->opaque);
}

// Hands over the bitmap itself where makeImage copies it. Afterwards the context draws on a 1 x 1
// surface, so pixelWidth() and pixelHeight() report 1 while size() keeps its value. Call it once
// drawing is finished.
std::shared_ptr<Image> GraphicsContext::takeImage() {
    cairo_surface_t* surface = impl_->surface;
    cairo_surface_flush(surface);
    cairo_surface_t* argb = surface;
    if (impl_->opaque) {
        // The same bytes seen as ARGB32 once each alpha byte is full, as makeImage's copy has them.
        const int w = pixelWidth(), h = pixelHeight(), stride = cairo_image_surface_get_stride(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        // Without padding between rows the bitmap is one continuous run: 100 pixels wide with a
        // stride of 400 bytes. Otherwise each row is handled alone so that padding bytes stay
        // untouched.
        if (size_t(stride) == size_t(w) * 4) {
            fillAlphaBytes(reinterpret_cast<uint32_t*>(data), size_t(w) * size_t(h));
        } else {
            for (int y = 0; y < h; ++y)
                fillAlphaBytes(reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)), size_t(w));
        }
        argb = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, w, h, stride);
        // On success the ARGB32 view takes over the context's reference to the RGB24 surface and
        // releases it when destroyed. On failure that reference still belongs to the context, so
        // only the view is destroyed and a copy is returned.
        if (cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_set_user_data(argb, &graphicsContextBitsOwner, surface,
                                        [](void* s) { cairo_surface_destroy(static_cast<cairo_surface_t*>(s)); }) !=
                CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(argb);
            return makeImage();
        }
        cairo_surface_mark_dirty(argb);
    }
    // The context goes on with a pixel of its own; its reference to the old bitmap is the image's.
    cairo_matrix_t matrix;
    cairo_get_matrix(impl_->cr, &matrix);
    // Destroying the context drops its own hold on the old surface. The surface pointer is
    // replaced without a destroy call because that reference has moved to the image.
    cairo_destroy(impl_->cr);
    impl_->surface = cairo_image_surface_create(impl_->opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, 1, 1);
    impl_->cr = cairo_create(impl_->surface);
    cairo_set_matrix(impl_->cr, &matrix);
    return ImageAccess::adopt(argb, impl_->scale, impl_->opaque);
}

// Pushes onto both stacks: the settings here, the transform and clip in cairo. restore() pops them
// as a pair.
void GraphicsContext::save() {
    impl_->saved.push_back(impl_->state);
    cairo_save(impl_->cr);
}

void GraphicsContext::restore() {
    // A restore may not reach past the start of an open transparency layer.
    size_t floor = impl_->layers.empty() ? 0 : impl_->layers.back().savedDepth;
    // Extra restores are ignored. With two saves made before a layer began and none inside it, the
    // floor is 2 and a restore within the layer does nothing; cairo's group would otherwise be
    // unbalanced.
    if (impl_->saved.size() <= floor) return;
    impl_->state = impl_->saved.back();
    impl_->saved.pop_back();
    cairo_restore(impl_->cr);
}

void GraphicsContext::translate(double dx, double dy) { cairo_translate(impl_->cr, dx, dy); }
void GraphicsContext::scaleBy(double sx, double sy) {
    if (sx == 0 || sy == 0) return;  // a singular matrix would put cairo in an error state
    cairo_scale(impl_->cr, sx, sy);
}
void GraphicsContext::rotate(double radians) { cairo_rotate(impl_->cr, radians); }
void GraphicsContext::concat(const AffineTransform& t) {
    // Skipped for the same reason as a zero factor in scaleBy(): cairo reports an error for a
    // matrix without an inverse and stops drawing.
    if (!t.isInvertible()) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(impl_->cr, &m);
}

// Takes the context's base scale back out, so callers see just their own transforms. At scale 2,
// after translate(10, 5), cairo holds xx = 2 and x0 = 20, and this returns a = 1 and tx = 10.
AffineTransform GraphicsContext::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(impl_->cr, &m);
    double s = impl_->scale;
    return {m.xx / s, m.yx / s, m.xy / s, m.yy / s, m.x0 / s, m.y0 / s};
}

void GraphicsContext::setFillColor(const Color& c) { impl_->state.fill = c; }
void GraphicsContext::setStrokeColor(const Color& c) { impl_->state.stroke = c; }
void GraphicsContext::setLineWidth(double w) { impl_->state.lineWidth = std::max(0.0, w); }
void GraphicsContext::setLineCap(LineCap cap) { impl_->state.cap = cap; }
void GraphicsContext::setLineJoin(LineJoin join) { impl_->state.join = join; }
void GraphicsContext::setMiterLimit(double limit) { impl_->state.miterLimit = std::max(1.0, limit); }
// Negative lengths become 0. applyStroke() decides later whether anything dashed remains.
void GraphicsContext::setLineDash(double phase, const std::vector<double>& lengths) {
    impl_->state.dashPhase = phase;
    impl_->state.dashes.clear();
    for (double d : lengths) impl_->state.dashes.push_back(std::max(0.0, d));
}
void GraphicsContext::setAlpha(double a) { impl_->state.alpha = std::clamp(a, 0.0, 1.0); }
void GraphicsContext::setBlendMode(BlendMode m) { impl_->state.blend = m; }
void GraphicsContext::setShadow(Size offset, double blur, const Color& color) {
    // A fully transparent colour switches the shadow off, which spares render() the group it would
    // need.
    impl_->state.shadow = color.alpha > 0;
    impl_->state.shadowOffset = offset;
    impl_->state.shadowBlur = std::max(0.0, blur);
    impl_->state.shadowColor = color;
}
void GraphicsContext::clearShadow() { impl_->state.shadow = false; }
void GraphicsContext::setInterpolationQuality(InterpolationQuality q) { impl_->state.interpolation = q; }
void GraphicsContext::setShouldAntialias(bool on) { impl_->state.antialias = on; }

Color GraphicsContext::fillColor() const { return impl_->state.fill; }
Color GraphicsContext::strokeColor() const { return impl_->state.stroke; }
double GraphicsContext::lineWidth() const { return impl_->state.lineWidth; }
double GraphicsContext::alpha() const { return impl_->state.alpha; }
BlendMode GraphicsContext::blendMode() const { return impl_->state.blend; }

void GraphicsContext::fillPath(const Path& path, FillRule rule) { impl_->fill(path, rule); }
void GraphicsContext::strokePath(const Path& path) { impl_->stroke(path); }
void GraphicsContext::fillRect(const Rect& r) { impl_->fill(Path::rect(r), FillRule::NonZero); }
void GraphicsContext::strokeRect(const Rect& r) { impl_->stroke(Path::rect(r)); }
void GraphicsContext::fillEllipse(const Rect& r) { impl_->fill(Path::ellipse(r), FillRule::NonZero); }
void GraphicsContext::strokeEllipse(const Rect& r) { impl_->stroke(Path::ellipse(r)); }
void GraphicsContext::strokeLine(Point a, Point b) { impl_->stroke(Path::line(a, b)); }

// Wipes to transparent, or to black in an opaque context. It goes straight to cairo, so alpha,
// blend mode and shadow have no influence, while the transform and the clip still apply.
void GraphicsContext::clearRect(const Rect& r) {
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_new_path(cr);
    // The rect is normalised through minX, minY and standardized(), so one with negative width or
    // height clears the same area.
    cairo_rectangle(cr, r.minX(), r.minY(), r.standardized().width(), r.standardized().height());
    if (impl_->opaque) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
    } else {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

Path& GraphicsContext::currentPath() { return impl_->current; }
// The path is moved out and replaced by an empty one before drawing, so it is used up even when
// the fill paints nothing, for instance at zero alpha. The stroke and clip versions do the same.
void GraphicsContext::fillCurrentPath(FillRule rule) {
    Path p = std::move(impl_->current);
    impl_->current = Path();
    impl_->fill(p, rule);
}
void GraphicsContext::strokeCurrentPath() {
    Path p = std::move(impl_->current);
    impl_->current = Path();
    impl_->stroke(p);
}
void GraphicsContext::clipToCurrentPath(FillRule rule) {
    Path p = std::move(impl_->current);
    impl_->current = Path();
    clip(p, rule);
}

// Narrows the current clip to its overlap with the path. It cannot be widened again except by a
// restore() to a save made earlier. An empty path leaves no drawable area.
void GraphicsContext::clip(const Path& path, FillRule rule) {
    cairo_t* cr = impl_->cr;
    impl_->setPath(path);
    cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
}

void GraphicsContext::clipToRect(const Rect& r) { clip(Path::rect(r)); }

// The extents come back in user coordinates under the current transform, so the same clip gives a
// different rect after a translate or scale.
Rect GraphicsContext::clipBoundingBox() const {
    double x0, y0, x1, y1;
    cairo_clip_extents(impl_->cr, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Works on a sorted copy, since the gradient is const. The stable sort keeps stops at the same
// location in the order given, so two colours at 0.5 make a hard edge with the first one on the
// start side. Locations outside 0 to 1 are clamped.
void addStops(cairo_pattern_t* p, const Gradient& g, double alpha) {
    std::vector<GradientStop> stops = g.stops;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; });
    for (const GradientStop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, std::clamp(s.location, 0.0, 1.0), s.color.red, s.color.green,
                                          s.color.blue, s.color.alpha * alpha);
}

// Clips to the half-plane on the kept side of the line through `at` perpendicular to `dir`.
void clipHalfPlane(cairo_t* cr, Point at, Point dir, bool keepForward) {
    double len = std::hypot(dir.x, dir.y);
    if (len == 0) return;
    const double big = 1e6;
    Point u = dir * (1 / len), n(-u.y, u.x);
    Point f = keepForward ? u : u * -1;
    Point a = at + n * big, b = at - n * big;
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, b.x + f.x * big, b.y + f.y * big);
    cairo_line_to(cr, a.x + f.x * big, a.y + f.y * big);
    cairo_close_path(cr);
    cairo_clip(cr);
}
}  // namespace

// Paints the whole current clip, as there is no shape to limit it; callers clip first to confine a
// gradient. A gradient without stops draws nothing.
void GraphicsContext::drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options) {
    if (g.stops.empty()) return;
    cairo_t* cr = impl_->cr;
    impl_->render(
        [&](double a) {
            cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
            addStops(p, g, a);
            bool before = options & GradientDrawsBeforeStart, after = options & GradientDrawsAfterEnd;
            cairo_pattern_set_extend(p, (before || after) ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
            cairo_save(cr);
            // cairo's PAD extends both ends at once. When just one side is wanted, the other is
            // clipped away: with only the "after" option, everything ahead of `start` is cut off.
            // The inner save and restore keep that clip from outliving the paint.
            if (before != after) {
                if (!before) clipHalfPlane(cr, start, end - start, true);
                else clipHalfPlane(cr, end, end - start, false);
            }
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_pattern_destroy(p);
        },
        nullptr);
}

void GraphicsContext::drawRadialGradient(const Gradient& g, Point startCenter, double startRadius, Point endCenter,
                                         double endRadius, unsigned options) {
    if (g.stops.empty()) return;
    cairo_t* cr = impl_->cr;
    impl_->render(
        [&](double a) {
            cairo_pattern_t* p = cairo_pattern_create_radial(startCenter.x, startCenter.y, std::max(0.0, startRadius),
                                                             endCenter.x, endCenter.y, std::max(0.0, endRadius));
            addStops(p, g, a);
            // Padding covers both sides; only "after end" is told apart (inside a zero start
            // circle there is nothing before the start).
            cairo_pattern_set_extend(p, (options & GradientDrawsAfterEnd) ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
        },
        nullptr);
}

// The rect is normalised once and used for both the painting and the clip shape. The alpha goes to
// the paint call, so a translucent image without a shadow needs no group.
void GraphicsContext::drawImage(const Image& image, const Rect& rect) {
    cairo_t* cr = impl_->cr;
    Rect r = rect.standardized();
    cairo_filter_t filter = toFilter(impl_->state.interpolation);
    impl_->render([&](double a) { ImageAccess::paint(cr, image, r, a, filter); },
                  [&] { cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height()); });
}

void GraphicsContext::drawImage(const Image& image, Point topLeft) { drawImage(image, Rect(topLeft, image.size())); }

// The callback ignores its alpha argument. Passing foldsAlpha as false makes that correct: at any
// alpha below 1 render() uses a group, and composite() fades the finished text as a whole.
void GraphicsContext::drawText(const AttributedString& text, const Rect& rect, int maximumLines) {
    if (text.length() == 0) return;
    cairo_t* cr = impl_->cr;
    impl_->render(
        [&](double) {
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            text::draw(cr, text, rect.standardized(), maximumLines, false);
        },
        [&] { cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height()); }, false);
}

// Has no layout rect, so there is no shape to hand to render(), and unbounded blend modes reach as
// far as the current clip.
void GraphicsContext::drawText(const AttributedString& text, Point topLeft) {
    if (text.length() == 0) return;
    cairo_t* cr = impl_->cr;
    impl_->render(
        [&](double) {
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            text::draw(cr, text, Rect(topLeft, Size()), 0, true);
        },
        nullptr, false);
}

std::shared_ptr<Image> GraphicsContext::backdropImage(const Rect& rect) const { return backdropImage(rect, 0); }

namespace {

// The bounding box of a user-space rect in device pixels (the bitmap's grid), cut to the bitmap:
// x0, y0, x1, y1; empty when x1 <= x0 or y1 <= y0.
std::array<int, 4> deviceBox(cairo_t* cr, const Rect& rect, int width, int height) {
    double xs[4] = {rect.minX(), rect.maxX(), rect.minX(), rect.maxX()};
    double ys[4] = {rect.minY(), rect.minY(), rect.maxY(), rect.maxY()};
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]);
        y0 = std::min(y0, ys[i]);
        x1 = std::max(x1, xs[i]);
        y1 = std::max(y1, ys[i]);
    }
    return {std::max(0, static_cast<int>(std::floor(x0 + 1e-6))), std::max(0, static_cast<int>(std::floor(y0 + 1e-6))),
            std::min(width, static_cast<int>(std::ceil(x1 - 1e-6))),
            std::min(height, static_cast<int>(std::ceil(y1 - 1e-6)))};
}

// An area average along one axis, from `from` pixels down to `to`: output pixel i covers
// [i * from / to, (i + 1) * from / to) of the input, each input pixel weighed by how much of it
// lies inside, in 16-bit fixed point that adds up to exactly 1 per output pixel.
struct ShrinkTaps {
    std::vector<int> first;  // the first input pixel of each output pixel
    std::vector<int> begin;  // where its weights start in `weights` (one more at the end)
    std::vector<uint32_t> weights;
};

// Needs `to` between 1 and `from`. Going from 5 to 2, each output pixel covers 2.5 inputs. The
// first gets raw weights 26214, 26214 and 13107, and the missing 1 makes them 26215, 26214 and
// 13107. The result is first = {0, 2} and begin = {0, 3, 6}.
ShrinkTaps shrinkTaps(int from, int to) {
    ShrinkTaps t;
    const double step = double(from) / to;
    t.first.reserve(size_t(to));
    t.begin.reserve(size_t(to) + 1);
    for (int i = 0; i < to; ++i) {
        // The last output pixel ends at exactly `from`, so rounding in the multiplication cannot
        // lose or overrun the final input pixel.
        const double lo = i * step, hi = i + 1 == to ? from : (i + 1) * step;
        int j0 = std::clamp(static_cast<int>(std::floor(lo)), 0, from - 1);
        const int j1 = std::clamp(static_cast<int>(std::ceil(hi)), j0 + 1, from);
        const size_t at = t.weights.size();
        uint32_t total = 0;
        for (int j = j0; j < j1; ++j) {
            const double inside = std::min(hi, double(j + 1)) - std::max(lo, double(j));
            const auto w = static_cast<uint32_t>(std::lround(std::max(0.0, inside) / (hi - lo) * 65536));
            t.weights.push_back(w);
            total += w;
        }
        // Rounding's remainder goes to the heaviest share; edges that round to nothing are dropped.
        auto heaviest = std::max_element(t.weights.begin() + long(at), t.weights.end());
        *heaviest = uint32_t(int64_t(*heaviest) + 65536 - int64_t(total));
        // Dropping a leading weight has to move j0 along with it, or the remaining weights would
        // apply to the wrong pixels. At least one weight stays.
        while (t.weights.size() > at + 1 && t.weights[at] == 0) {
            t.weights.erase(t.weights.begin() + long(at));
            ++j0;
        }
        while (t.weights.size() > at + 1 && t.weights.back() == 0) t.weights.pop_back();
        t.first.push_back(j0);
        t.begin.push_back(int(at));
    }
    t.begin.push_back(int(t.weights.size()));
    return t;
}

// column[i] (+)= weight * in[i], in blocks of a fixed length, which the compiler makes vector code.
void weighLine(uint32_t* __restrict column, const unsigned char* __restrict in, uint32_t weight, size_t n, bool add) {
    size_t i = 0;
    if (add) {
        for (; i + 16 <= n; i += 16)
            for (size_t j = i; j < i + 16; ++j) column[j] += weight * in[j];
        for (; i < n; ++i) column[i] += weight * in[i];
    } else {
        for (; i + 16 <= n; i += 16)
            for (size_t j = i; j < i + 16; ++j) column[j] = weight * in[j];
        for (; i < n; ++i) column[i] = weight * in[i];
    }
}

// Sums of 8-bit values with 16 bits of fraction, rounded to 8 bits of fraction.
void keepEightBitsOfFraction(uint32_t* __restrict out, const uint32_t* __restrict sums, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
        for (size_t j = i; j < i + 16; ++j) out[j] = (sums[j] + 128) >> 8;
    for (; i < n; ++i) out[i] = (sums[i] + 128) >> 8;
}

// The four channels of a pixel as one vector register.
using PixelSums = uint32_t __attribute__((vector_size(16)));

// The device pixels [x0, x0 + w) x [y0, y0 + h) of a bitmap (premultiplied, four bytes each)
// averaged down to sw x sh (each at most the input's): columns first over whole lines, which is
// one tight loop, then along each short line. An opaque bitmap's alpha byte is taken as full.
cairo_surface_t* shrinkPixels(cairo_surface_t* from, int x0, int y0, int w, int h, int sw, int sh, bool opaque) {
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
    if (cairo_surface_status(small) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(small);
        return nullptr;
    }
    cairo_surface_flush(small);
    const unsigned char* src = cairo_image_surface_get_data(from);
    unsigned char* dst = cairo_image_surface_get_data(small);
    const size_t ss = size_t(cairo_image_surface_get_stride(from)), ds = size_t(cairo_image_surface_get_stride(small));
    const ShrinkTaps across = shrinkTaps(w, sw), down = shrinkTaps(h, sh);
    const size_t n = size_t(w) * 4;
    std::vector<uint32_t> column(n);
    // A line of column averages, 8 bits of fraction kept.
    std::vector<PixelSums> line(static_cast<size_t>(w));
    // Half of 2^24, added up front so that the shift by 24 rounds to nearest. Even with it, the
    // largest sum, 65280 * 65536 + 2^23, fits in 32 bits.
    const PixelSums half = {1u << 23, 1u << 23, 1u << 23, 1u << 23};
    for (int y = 0; y < sh; ++y) {
        const int k0 = down.begin[size_t(y)], k1 = down.begin[size_t(y) + 1];
        for (int k = k0; k < k1; ++k) {
            const unsigned char* in = src + size_t(y0 + down.first[size_t(y)] + k - k0) * ss + size_t(x0) * 4;
            weighLine(column.data(), in, down.weights[size_t(k)], n, k > k0);
        }
        // The vector line is filled through a plain uint32_t pointer: each source byte becomes one
        // lane, so a pixel's four channels end up in one PixelSums.
        keepEightBitsOfFraction(reinterpret_cast<uint32_t*>(line.data()), column.data(), n);
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + size_t(y) * ds);
        for (int x = 0; x < sw; ++x) {
            PixelSums sum = half;
            const PixelSums* in = line.data() + across.first[size_t(x)];
            for (int k = across.begin[size_t(x)]; k < across.begin[size_t(x) + 1]; ++k)
                sum += across.weights[size_t(k)] * *in++;
            sum >>= 24;
            // Puts the channels back in the byte order they were read in on a little-endian
            // machine, where lane 0 is the lowest byte.
            out[x] = sum[0] | sum[1] << 8 | sum[2] << 16 | (opaque ? 0xffu : sum[3]) << 24;
        }
    }
    cairo_surface_mark_dirty(small);
    return small;
}

}  // namespace

// Compares the pixels under rect with the snapshot in `last`, and replaces the snapshot when they
// differ. An empty `last` counts as changed, so a first call returns false and fills it. Pass the
// same vector again on the next call.
bool GraphicsContext::backdropUnchanged(const Rect& rect, std::vector<uint8_t>& last) const {
    auto [px0, py0, px1, py1] = deviceBox(impl_->cr, rect, pixelWidth(), pixelHeight());
    const int w = std::max(0, px1 - px0), h = std::max(0, py1 - py0);
    // The snapshot starts with this box, so a moved or resized area counts as changed even if its
    // pixels happen to match. A 10 x 2 area takes 16 bytes of box and two rows of 40, 96 bytes in
    // total.
    const int32_t box[4] = {px0, py0, w, h};
    const size_t row = size_t(w) * 4, size = sizeof box + row * size_t(h);
    cairo_surface_flush(impl_->surface);
    const unsigned char* src = cairo_image_surface_get_data(impl_->surface);
    const size_t stride = size_t(cairo_image_surface_get_stride(impl_->surface));
    // Structured bindings cannot be captured before C++20.
    const size_t left = size_t(px0) * 4, top = size_t(py0);
    auto line = [&](int y) { return src + (top + size_t(y)) * stride + left; };
    bool same = last.size() == size && std::memcmp(last.data(), box, sizeof box) == 0;
    // Stops at the first row that differs. Rows are packed in the snapshot but lie a full stride
    // apart in the bitmap, so they cannot be compared in one call.
    for (int y = 0; same && y < h; ++y) same = std::memcmp(last.data() + sizeof box + row * size_t(y), line(y), row) == 0;
    if (same) return true;
    last.resize(size);
    std::memcpy(last.data(), box, sizeof box);
    for (int y = 0; y < h; ++y) std::memcpy(last.data() + sizeof box + row * size_t(y), line(y), row);
    return false;
}

// Copies the pixels under rect, averaged down when pixelScale is positive and below the context's
// scale; any other value, such as the 0 from the overload above, keeps full resolution. Returns
// nullptr when the area misses the bitmap or allocation fails. Drawing in a layer that is still
// open is not included.
std::shared_ptr<Image> GraphicsContext::backdropImage(const Rect& rect, double pixelScale) const {
    auto [px0, py0, px1, py1] = deviceBox(impl_->cr, rect, pixelWidth(), pixelHeight());
    if (px1 <= px0 || py1 <= py0) return nullptr;
    cairo_surface_flush(impl_->surface);
    int w = px1 - px0, h = py1 - py0;
    if (pixelScale > 0 && pixelScale < impl_->scale) {
        const double k = pixelScale / impl_->scale;
        const int sw = std::max(1, static_cast<int>(std::lround(w * k)));
        const int sh = std::max(1, static_cast<int>(std::lround(h * k)));
        // An area average of our own: cairo's box filter weighs each pixel of the result apart,
        // a few times slower for the same picture.
        cairo_surface_t* small = shrinkPixels(impl_->surface, px0, py0, w, h, sw, sh, impl_->opaque);
        if (!small) return nullptr;
        // The image's scale follows from the rounded width so that its size in points is
        // preserved. For 100 pixels at scale 3 reduced to pixelScale 1, sw is 33 and the scale
        // 0.99, and 33 / 0.99 is the original 33.3 points.
        return ImageAccess::adopt(small, impl_->scale * double(sw) / w, impl_->opaque);
    }
    cairo_surface_t* copy = graphicsContextCopyPixels(impl_->surface, px0, py0, w, h, impl_->opaque);
    if (!copy) return nullptr;
    return ImageAccess::adopt(copy, impl_->scale, impl_->opaque);
}

// Redirects drawing into a group until endTransparencyLayer(). The state is stored before alpha,
// blend mode and shadow are reset, because these apply to the finished layer as a whole; left in
// place they would also affect each shape inside it.
void GraphicsContext::beginTransparencyLayer() {
    impl_->layers.push_back({impl_->state, impl_->saved.size()});
    cairo_push_group(impl_->cr);
    impl_->state.alpha = 1;
    impl_->state.blend = BlendMode::Normal;
    impl_->state.shadow = false;
}

// Puts the layer down with the settings from when it began; changes made to the state inside it
// are dropped. A call without an open layer does nothing.
void GraphicsContext::endTransparencyLayer() {
    if (impl_->layers.empty()) return;
    // Saves left open inside the layer are closed first: cairo needs them balanced.
    while (impl_->saved.size() > impl_->layers.back().savedDepth) restore();
    // The group is popped first so that cairo is back on the surface beneath, and the outer state
    // returns before composite(), which reads alpha, blend mode and shadow from it.
    cairo_pattern_t* group = cairo_pop_group(impl_->cr);
    impl_->state = impl_->layers.back().state;
    impl_->layers.pop_back();
    // At zero alpha the layer is discarded unseen, but the pattern still has to be destroyed.
    if (impl_->state.alpha > 0) impl_->composite(group);
    cairo_pattern_destroy(group);
}

}  // namespace phone
