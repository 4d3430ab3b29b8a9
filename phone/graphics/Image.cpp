/*
 * Holds pictures as cairo ARGB32 surfaces and loads, builds, transforms, draws and encodes them. A
 * new picture is made through ImageAccess::adopt, which takes over the caller's surface reference
 * and turns down surfaces that failed or have another format. Orientation and cap insets are kept
 * beside the pixels and applied when drawing, so changing them or the scale shares the surface
 * instead of copying it. For that reason the methods here write only into surfaces they have just
 * made. Drawing goes from ImageAccess::paint through paintRegion, one call per slice, to
 * paintSurface, which splits very long pictures into tiles, and ends in paintPattern.
 */
#include "phone/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"
#include "phone/graphics/ImageAtScale.h"
#include "phone/graphics/ImageBlockShrinker.h"
#include "phone/graphics/internal/ImageAccess.h"
#include "phone/graphics/internal/ImageCodec.h"

namespace phone {

// Several images can hold the same surface, each with a reference of its own, so its pixels must
// stay as they are once an image has adopted it.
struct Image::Impl {
    cairo_surface_t* surface = nullptr;  // ARGB32 premultiplied, never null
    double scale = 1.0;
    bool opaque = false;
    // How the stored pixels have to be turned for display; the pixels themselves stay in stored
    // order.
    ImageOrientation orientation = ImageOrientation::Up;
    // In points of the upright picture: paint multiplies them by the scale and cuts in display
    // space, so they stay right when the orientation is baked into the pixels.
    EdgeInsets caps;

    ~Impl() {
        if (surface) cairo_surface_destroy(surface);
    }
};

namespace {

bool swapsSides(ImageOrientation o) {
    return o == ImageOrientation::Left || o == ImageOrientation::Right ||
           o == ImageOrientation::LeftMirrored || o == ImageOrientation::RightMirrored;
}

// Maps display pixel coordinates (orientation applied) to stored bitmap coordinates.
cairo_matrix_t displayToBitmap(ImageOrientation o, double w, double h) {
    // w and h are the stored sides, not the displayed ones. For Right with a stored 4 x 3 bitmap
    // the display is 3 x 4, and its corner (0, 0) lands on (0, 3), the bottom left of the bitmap.
    cairo_matrix_t m;
    switch (o) {
        case ImageOrientation::Up: cairo_matrix_init(&m, 1, 0, 0, 1, 0, 0); break;
        case ImageOrientation::Down: cairo_matrix_init(&m, -1, 0, 0, -1, w, h); break;
        case ImageOrientation::UpMirrored: cairo_matrix_init(&m, -1, 0, 0, 1, w, 0); break;
        case ImageOrientation::DownMirrored: cairo_matrix_init(&m, 1, 0, 0, -1, 0, h); break;
        // cairo_matrix_init(xx, yx, xy, yy, x0, y0): x' = xx*u + xy*v + x0, y' = yx*u + yy*v + y0
        case ImageOrientation::Right: cairo_matrix_init(&m, 0, -1, 1, 0, 0, h); break;          // x=v, y=h-u
        case ImageOrientation::Left: cairo_matrix_init(&m, 0, 1, -1, 0, w, 0); break;           // x=w-v, y=u
        case ImageOrientation::LeftMirrored: cairo_matrix_init(&m, 0, 1, 1, 0, 0, 0); break;    // x=v, y=u
        case ImageOrientation::RightMirrored: cairo_matrix_init(&m, 0, -1, -1, 0, w, h); break; // x=w-v, y=h-u
    }
    return m;
}

// The caller owns the result, which starts out transparent. cairo reports a failed creation with a
// surface in an error state rather than null, so the status is checked and turned into nullptr for
// the callers to test.
cairo_surface_t* newSurface(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// Passes the reference in d.surface on to adopt, which consumes it even when it answers nullptr,
// so it must not be released again here.
std::shared_ptr<Image> fromDecoded(codec::Decoded& d, double scale) {
    return ImageAccess::adopt(d.surface, scale > 0 ? scale : 1.0, d.opaque, d.orientation);
}

// pixman draws nothing when the part of a source it samples for the destination, filter
// included, reaches a coordinate of 32,767 or more: a picture with a side of 32,767 (the largest
// cairo makes, and the decoders and the photo library take) is never drawn, and one a little
// shorter not when it is shrunk much. A picture longer than kUntiledSide is painted through views
// of its pixels (shared, not copied) of kTileRows rows (or columns) each, with kTileMargin real
// rows beyond them on both sides for the filter to reach (a shrink by 8,192 reaches that far).
// The views are put together in a group, each replacing what it overlaps of the one before, so
// that no pixel along a seam is left out or painted twice; the group is painted once as the
// picture would have been.
constexpr int kUntiledSide = 16384;
// A view holds at most 8192 + 2 * 4096 = 16384 rows, exactly kUntiledSide, so no view is longer
// than a picture painted whole. Changing either constant moves the margin with it.
constexpr int kTileRows = 8192;
constexpr int kTileMargin = (kUntiledSide - kTileRows) / 2;

// The matrix takes user space to pattern space, the direction cairo expects, and is fixed to the
// transform in effect at cairo_set_source. The context keeps its own reference to the pattern, so
// the one held here can be dropped after painting.
void paintPattern(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& userToBitmap, cairo_extend_t extend,
                  cairo_filter_t filter, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_matrix(p, &userToBitmap);
    cairo_pattern_set_extend(p, extend);
    cairo_pattern_set_filter(p, filter);
    cairo_set_source(cr, p);
    if (alpha >= 1) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(p);
}

void paintSurface(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& userToBitmap, cairo_extend_t extend,
                  cairo_filter_t filter, double alpha) {
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (w <= kUntiledSide && h <= kUntiledSide) return paintPattern(cr, surface, userToBitmap, extend, filter, alpha);
    // Pictures hold 2^26 pixels at most: only one side is that long.
    const bool rows = h >= w;
    // From here on "along" is the long axis, which is cut into tiles, and "across" is the short
    // one. With long columns the same steps run with x and y exchanged.
    const int n = rows ? h : w;
    cairo_matrix_t bitmapToUser = userToBitmap;
    // A matrix that can't be inverted flattens the picture to a line or a point, so nothing is
    // drawn.
    if (cairo_matrix_invert(&bitmapToUser) != CAIRO_STATUS_SUCCESS) return;
    // The area drawn, in bitmap space: the clip's device box, a pixel wider on each side than its
    // anti-aliased edges reach, carried over; and how many rows a step of a device pixel crosses.
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    double dx0 = HUGE_VAL, dy0 = HUGE_VAL, dx1 = -HUGE_VAL, dy1 = -HUGE_VAL;
    // All four corners are carried over because under a rotation or a flip any of them can become
    // the smallest or the largest.
    for (double x : {cx0, cx1})
        for (double y : {cy0, cy1}) {
            double u = x, v = y;
            cairo_user_to_device(cr, &u, &v);
            dx0 = std::min(dx0, u), dy0 = std::min(dy0, v), dx1 = std::max(dx1, u), dy1 = std::max(dy1, v);
        }
    // lo and hi bound the needed part along the tiled axis and may lie outside the picture, where
    // the extend mode supplies the pixels; across0 and across1 bound the other axis.
    double lo = HUGE_VAL, hi = -HUGE_VAL, across0 = HUGE_VAL, across1 = -HUGE_VAL;
    for (double x : {dx0 - 2, dx1 + 2})
        for (double y : {dy0 - 2, dy1 + 2}) {
            double u = x, v = y;
            cairo_device_to_user(cr, &u, &v);
            cairo_matrix_transform_point(&userToBitmap, &u, &v);
            const double along = rows ? v : u, other = rows ? u : v;
            lo = std::min(lo, along), hi = std::max(hi, along);
            across0 = std::min(across0, other), across1 = std::max(across1, other);
        }
    // Adds up how far a device step in x and one in y move along the tiled axis. An upright
    // picture shrunk by 4 gives 0 + 4 = 4.
    double step = 0;
    for (auto [x, y] : {std::pair{1.0, 0.0}, {0.0, 1.0}}) {
        cairo_device_to_user_distance(cr, &x, &y);
        cairo_matrix_transform_distance(&userToBitmap, &x, &y);
        step += std::fabs(rows ? y : x);
    }
    // Neighbouring tiles overlap by slightly more than one device pixel, so rounding at a seam
    // can't leave a gap: a step of 4 gives 5 rows. The cap of 2048 leaves at least half the margin
    // as real rows for the filter.
    const double overlap = std::min(std::ceil(step) + 1, double(kTileMargin) / 2);
    // Needed before the pixel memory is used directly, so that any drawing cairo still holds back
    // is in it.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The group starts transparent and saves the state, so the operator and clip changed below
    // come back when it is popped. The caller's clip and operator then act once, on the finished
    // picture.
    cairo_push_group(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // A side of 20000 gives tiles 0-8192, 8192-16384 and 16384-20000, whose views hold rows
    // 0-12288, 4096-20000 and 12288-20000.
    for (int first = 0; first < n; first += kTileRows) {
        const int last = std::min(n, first + kTileRows);
        // The first and last views also paint what lies beyond the picture's ends (its padding).
        const double from = first > 0 ? std::max(lo, first - overlap) : lo;
        const double to = last < n ? std::min(hi, last + overlap) : hi;
        // Tiles outside the clip are passed over; written this way round, the test also skips a
        // range that is not a number.
        if (!(to > from)) continue;
        const int v0 = std::max(0, first - kTileMargin), v1 = std::min(n, last + kTileMargin);
        // The view borrows the picture's memory: it starts v0 whole rows down, or v0 pixels of 4
        // bytes to the right, and keeps the full stride in both cases, since its rows lie as far
        // apart as the picture's.
        cairo_surface_t* view = cairo_image_surface_create_for_data(
            data + size_t(v0) * (rows ? size_t(stride) : 4), CAIRO_FORMAT_ARGB32, rows ? w : v1 - v0,
            rows ? v1 - v0 : h, stride);
        if (cairo_surface_status(view) == CAIRO_STATUS_SUCCESS) {
            cairo_matrix_t ctm;
            // The tile's rectangle is given in bitmap coordinates, which the extra transform
            // allows; the old matrix is put back before painting because userToBitmap starts from
            // user space.
            cairo_get_matrix(cr, &ctm);
            cairo_save(cr);
            cairo_transform(cr, &bitmapToUser);
            cairo_new_path(cr);
            if (rows) cairo_rectangle(cr, across0, from, across1 - across0, to - from);
            else cairo_rectangle(cr, from, across0, to - from, across1 - across0);
            // A smoothed clip edge would mix the tile with what lies under it and show as a line
            // along the seam; without smoothing a pixel is either replaced or left alone.
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_clip(cr);
            cairo_set_matrix(cr, &ctm);
            cairo_matrix_t shift, toView;
            // Applied after userToBitmap, this moves bitmap positions into the view: with v0 =
            // 4096, row 5000 becomes row 904.
            cairo_matrix_init_translate(&shift, rows ? 0 : -v0, rows ? -v0 : 0);
            cairo_matrix_multiply(&toView, &userToBitmap, &shift);
            // Painted at full strength, as the alpha is applied once to the whole group; applying
            // it here would change how the overlaps come out.
            paintPattern(cr, view, toView, extend, filter, 1);
            cairo_restore(cr);
        }
        // cairo_restore has already dropped the context's source pattern, so the borrowed view can
        // go before the next one is made.
        cairo_surface_destroy(view);
    }
    // Ends the group and makes it the source, with the state from before cairo_push_group back in
    // force.
    cairo_pop_group_to_source(cr);
    if (alpha >= 1) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
}

// Paints the display-space region `src` (pixels) of the image into the user-space rect `dst`.
void paintRegion(cairo_t* cr, const Image& image, const cairo_matrix_t& toBitmap, double sx0, double sy0,
                 double sx1, double sy1, double dx0, double dy0, double dx1, double dy1, double alpha,
                 cairo_filter_t filter) {
    // Empty regions are normal here: nine-slicing produces them when a cap is zero or the middle
    // has no room. Returning also keeps the divisions below away from zero.
    if (sx1 <= sx0 || sy1 <= sy0 || dx1 <= dx0 || dy1 <= dy0) return;
    // user -> display: u = sx0 + (X - dx0) * (sx1 - sx0) / (dx1 - dx0)
    cairo_matrix_t userToDisplay;
    // For source columns 0 to 100 drawn at 20 to 70, kx is 2 and the offset is 0 - 20 * 2 = -40,
    // so X = 20 reads column 0 and X = 70 reads column 100.
    double kx = (sx1 - sx0) / (dx1 - dx0), ky = (sy1 - sy0) / (dy1 - dy0);
    cairo_matrix_init(&userToDisplay, kx, 0, 0, ky, sx0 - dx0 * kx, sy0 - dy0 * ky);
    cairo_matrix_t m;
    // cairo applies the first operand first: user space to display pixels, then display to stored
    // pixels.
    cairo_matrix_multiply(&m, &userToDisplay, &toBitmap);
    // The clip is what confines the paint to the rect, because a padded source covers the whole
    // plane. The padding in turn keeps the picture's outer edges from fading into transparency
    // under the filter.
    cairo_save(cr);
    cairo_rectangle(cr, dx0, dy0, dx1 - dx0, dy1 - dy0);
    cairo_clip(cr);
    paintSurface(cr, ImageAccess::surface(image), m, CAIRO_EXTEND_PAD, filter, alpha);
    cairo_restore(cr);
}

// Reads the whole file as bytes. `ok` tells whether it could be opened, which separates a missing
// file from an empty one, as both give an empty string.
std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Scale of a file name's "@2x"/"@3x" stem suffix, 1 otherwise.
double scaleFromName(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    for (int s = 2; s <= 4; ++s) {
        std::string suffix = "@" + std::to_string(s) + "x";
        if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
            return s;
    }
    return 1;
}

}  // namespace

// The inputs are copies, so the caller may pass the same variables for the outputs.
void orientedPixelSize(ImageOrientation o, int w, int h, int& outW, int& outH) {
    outW = swapsSides(o) ? h : w;
    outH = swapsSides(o) ? w : h;
}

// The pointer is borrowed: no reference is added, so it is good only while some image or other
// owner keeps the surface alive.
cairo_surface_t* ImageAccess::surface(const Image& image) { return image.impl_->surface; }

// Consumes one reference to `surface` whatever the outcome: the image keeps it, or it is released
// when the surface is turned down. A caller that shares a surface must therefore add a reference
// first.
std::shared_ptr<Image> ImageAccess::adopt(cairo_surface_t* surface, double scale, bool opaque,
                                          ImageOrientation orientation, const EdgeInsets& caps) {
    if (!surface) return nullptr;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto impl = std::make_unique<Image::Impl>();
    impl->surface = surface;
    // A scale of zero, below zero or not a number becomes 1, so size() can divide by it.
    impl->scale = scale > 0 ? scale : 1.0;
    impl->opaque = opaque;
    impl->orientation = orientation;
    impl->caps = caps;
    return std::shared_ptr<Image>(new Image(std::move(impl)));
}

// Draws the picture upright in `r`, which may have negative sides, since it is standardized first.
// The source cuts are in display pixels and the destination cuts in user space; paintRegion joins
// the two.
void ImageAccess::paint(cairo_t* cr, const Image& image, const Rect& r, double alpha, cairo_filter_t filter) {
    Rect rect = r.standardized();
    if (rect.isEmpty() || alpha <= 0) return;
    int w = image.pixelWidth(), h = image.pixelHeight(), dw, dh;
    orientedPixelSize(image.orientation(), w, h, dw, dh);
    cairo_matrix_t toBitmap = displayToBitmap(image.orientation(), w, h);
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    const EdgeInsets& c = image.capInsets();
    if (!image.isResizable()) {
        paintRegion(cr, image, toBitmap, 0, 0, dw, dh, x0, y0, x1, y1, alpha, filter);
        return;
    }
    // Nine slices: caps keep their point size (shrunk in proportion when the rect is too small).
    double s = image.scale();
    double left = c.left, right = c.right, top = c.top, bottom = c.bottom;
    // With left 30, right 10 and a width of 20, k is 0.5 and the caps become 15 and 5. They then
    // meet exactly, the middle column has no width and paintRegion leaves it out.
    if (left + right > rect.width()) {
        double k = rect.width() / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > rect.height()) {
        double k = rect.height() / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // The source cuts use the insets as given, not the shrunk ones, so a squeezed cap still shows
    // all of its pixels. At scale 2, 60 pixels wide with insets of 10 on both sides, the cuts are
    // 0, 20, 40 and 60.
    double sx[4] = {0, std::min<double>(dw, c.left * s), std::max<double>(0, dw - c.right * s), double(dw)};
    double sy[4] = {0, std::min<double>(dh, c.top * s), std::max<double>(0, dh - c.bottom * s), double(dh)};
    // Insets that together exceed the picture would make the cuts cross. The left and top caps
    // then keep their share, the middle becomes empty and the other cap starts where the first
    // ends.
    if (sx[2] < sx[1]) sx[2] = sx[1];
    if (sy[2] < sy[1]) sy[2] = sy[1];
    double dx[4] = {x0, x0 + left, x1 - right, x1};
    double dy[4] = {y0, y0 + top, y1 - bottom, y1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            paintRegion(cr, image, toBitmap, sx[i], sy[j], sx[i + 1], sy[j + 1], dx[i], dy[j], dx[i + 1],
                        dy[j + 1], alpha, filter);
}

Image::Image(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Image::~Image() = default;

// The format is told from the bytes, not from a file name. Bytes recognised as PNG that fail to
// decode are not tried as JPEG; the answer is nullptr, as for an unknown format.
std::shared_ptr<Image> Image::fromData(const std::string& bytes, double scale) {
    codec::Decoded d;
    if (codec::looksLikePNG(bytes)) {
        if (codec::decodePNG(bytes, d)) return fromDecoded(d, scale);
    } else if (codec::looksLikeJPEG(bytes)) {
        if (codec::decodeJPEG(bytes, d)) return fromDecoded(d, scale);
    }
    return nullptr;
}

bool Image::headerOf(const std::string& bytes, int& pixelWidth, int& pixelHeight, ImageOrientation& orientation) {
    return codec::readHeader(bytes, pixelWidth, pixelHeight, orientation);
}

// Decodes to a smaller bitmap that should still cover `pixels`, given in display orientation. The
// result carries `scale` as passed, whatever the reduction, so its point size shrinks with its
// pixels.
std::shared_ptr<Image> Image::fromDataCovering(const std::string& bytes, Size pixels, double scale) {
    int w = 0, h = 0;
    ImageOrientation orientation = ImageOrientation::Up;
    // Stated as a negated test so that sizes that are not numbers also take the full decode,
    // together with sizes under one pixel and unreadable headers.
    if (!(pixels.width >= 1 && pixels.height >= 1) || !codec::readHeader(bytes, w, h, orientation))
        return fromData(bytes, scale);
    // The asked size in the stored orientation.
    const bool turned = orientation == ImageOrientation::Left || orientation == ImageOrientation::Right ||
                        orientation == ImageOrientation::LeftMirrored || orientation == ImageOrientation::RightMirrored;
    const double tw = turned ? pixels.height : pixels.width, th = turned ? pixels.width : pixels.height;
    // The smaller of the two ratios decides and is cut down to a whole number, so neither side
    // falls short: 4000 x 3000 for 500 x 400 gives min(8, 7.5) and a factor of 7, about 571 x 428.
    const double fit = std::min(w / std::ceil(tw), h / std::ceil(th));
    // The limit keeps the conversion to int within range; a ratio under 2 leaves nothing to gain.
    const int factor = fit >= 2 ? static_cast<int>(std::min(fit, 32768.0)) : 1;
    if (factor < 2) return fromData(bytes, scale);
    codec::Decoded d;
    if (codec::looksLikePNG(bytes)) {
        if (!codec::decodePNG(bytes, d, factor)) return nullptr;
        return fromDecoded(d, scale);
    }
    if (!codec::decodeJPEG(bytes, d, factor)) return nullptr;
    auto image = fromDecoded(d, scale);
    // DCT scaling stops at an eighth: the rest by whole blocks of that.
    const double rest = std::min(image->pixelWidth() / std::ceil(tw), image->pixelHeight() / std::ceil(th));
    // Measured on the bitmap the decoder really gave: 8000 x 6000 for 400 x 300 asks for 20,
    // arrives as 1000 x 750 at an eighth, leaves 2.5, and is shrunk by 2 to 500 x 375.
    if (rest < 2) return image;
    return image->shrunkBy(static_cast<int>(rest));
}

std::shared_ptr<Image> Image::fromFile(const std::string& path, double scale) {
    bool ok = false;
    std::string bytes = readFile(path, ok);
    if (!ok) return nullptr;
    // A scale of zero or less means that the name decides, which is how loadNamed passes on a name
    // with its own suffix.
    return fromData(bytes, scale > 0 ? scale : scaleFromName(path));
}

namespace {

// The file Image::named looks for, handed to `load` with the scale of its variant (0 for a name
// that gives its own "@Nx"); the first image `load` answers.
template <class Load>
std::shared_ptr<Image> loadNamed(const std::string& name, const std::string& folder, double screenScale, Load load) {
    // Checked before any path is built, so a name that AppFolders turns down never reaches the
    // file system.
    if (!AppFolders::isNameInsideFolder(name)) return nullptr;
    namespace fs = std::filesystem;
    std::string base = name, ext;
    std::string e = fs::path(name).extension().string();
    std::string lower = e;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    // Only these endings count as an extension, in either case. Another dotted part stays in the
    // name: "photo.v2" is looked for as "photo.v2.png", then with the other two.
    if (lower == ".png" || lower == ".jpg" || lower == ".jpeg") {
        base = name.substr(0, name.size() - e.size());
        ext = e;
    }
    std::vector<std::string> exts = ext.empty() ? std::vector<std::string>{".png", ".jpg", ".jpeg"}
                                                : std::vector<std::string>{ext};
    // Rounded and held to 1..3, the variants that are looked for: 2.6 gives 3, while zero or a
    // negative value gives 1.
    int want = std::max(1, std::min(3, static_cast<int>(std::lround(screenScale > 0 ? screenScale : 1))));
    std::vector<int> order{want};
    for (int s = want + 1; s <= 3; ++s) order.push_back(s);
    for (int s = want - 1; s >= 1; --s) order.push_back(s);
    // The added ".png" is there for stem() to strip; without it a dotted name such as
    // "photo.v2@2x" would lose ".v2@2x" and its suffix would be missed.
    bool hasSuffix = scaleFromName(base + ".png") > 1;
    for (int s : order) {
        // A name with its own suffix gets a single round: `want` is first in the order, its file
        // is looked for without a second suffix, and the break below ends the search.
        if (hasSuffix && s != want) continue;
        for (const std::string& x : exts) {
            std::string file = folder + "/" + base + (s > 1 && !hasSuffix ? "@" + std::to_string(s) + "x" : "") + x;
            // With the error code a failing query counts as a missing file instead of throwing.
            std::error_code ec;
            if (!fs::is_regular_file(file, ec)) continue;
            // When `load` answers nullptr, for instance for a file that does not decode, the
            // search goes on to the next candidate.
            if (auto img = load(file, hasSuffix ? 0 : s)) return img;
        }
        if (hasSuffix) break;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Image> Image::named(const std::string& name, const std::string& folder, double screenScale) {
    return loadNamed(name, folder, screenScale, [](const std::string& file, double s) { return fromFile(file, s); });
}

// Finds the file as Image::named does but reduces it by a whole factor on loading. The scale is
// divided by the same factor, so the point size stays the same apart from partly filled blocks at
// the edges.
std::shared_ptr<Image> namedImageAtScale(const std::string& name, const std::string& folder, double screenScale,
                                         double pixelsPerPoint) {
    return loadNamed(name, folder, screenScale, [pixelsPerPoint](const std::string& file, double s) -> std::shared_ptr<Image> {
        if (s <= 0) s = scaleFromName(file);
        // Never fewer pixels than asked for: a picture drawn larger than that stays sharp.
        const int factor = pixelsPerPoint > 0 ? static_cast<int>(std::floor(s / pixelsPerPoint + 1e-9)) : 1;
        if (factor < 2) return Image::fromFile(file, s);
        bool ok = false;
        const std::string bytes = readFile(file, ok);
        if (!ok) return nullptr;
        codec::Decoded d;
        if (codec::looksLikePNG(bytes)) {
            if (!codec::decodePNG(bytes, d, factor)) return nullptr;
            return fromDecoded(d, s / factor);
        }
        // Other formats are decoded whole first.
        auto whole = Image::fromData(bytes, s);
        auto small = whole ? whole->shrunkBy(factor) : nullptr;
        // shrunkBy keeps the old scale, so it is set here: 90 pixels at 3 are 30 points, and so
        // are 30 pixels at 1.
        return small ? small->withScale(s / factor) : nullptr;
    });
}

std::shared_ptr<Image> Image::withColor(const Color& color, Size size, double scale) {
    if (scale <= 0) scale = 1;
    // Fractions round up to a full pixel, but the small subtraction lets a product such as
    // 30.0000000001 stay 30 instead of becoming 31.
    int w = std::max(1, static_cast<int>(std::ceil(size.width * scale - 1e-9)));
    int h = std::max(1, static_cast<int>(std::ceil(size.height * scale - 1e-9)));
    if (size.isEmpty()) return nullptr;
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_paint(cr);
    cairo_destroy(cr);
    return ImageAccess::adopt(s, scale, color.alpha >= 1);
}

// Copies the pixels, so `data` need only live for the call. Channels are stored multiplied by
// alpha, as ARGB32 requires.
std::shared_ptr<Image> Image::fromRGBA(int width, int height, const uint8_t* data, size_t stride,
                                       bool premultiplied, double scale, ImageOrientation orientation) {
    if (!data || width <= 0 || height <= 0) return nullptr;
    // A stride of 0 stands for rows without gaps; one shorter than a row is refused, since the
    // rows would overlap.
    if (stride == 0) stride = size_t(width) * 4;
    if (stride < size_t(width) * 4) return nullptr;
    cairo_surface_t* s = newSurface(width, height);
    if (!s) return nullptr;
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int dstride = cairo_image_surface_get_stride(s);
    // Found from the pixels: a single alpha below 255 makes the whole image count as not opaque.
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = data + y * stride;
        uint32_t* q = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstride);
        for (int x = 0; x < width; ++x, p += 4) {
            uint32_t r = p[0], g = p[1], b = p[2], a = p[3];
            if (a != 255) opaque = false;
            if (premultiplied) {
                // A premultiplied channel above its alpha is not a valid ARGB32 colour, so it is
                // cut down to the alpha.
                r = std::min(r, a);
                g = std::min(g, a);
                b = std::min(b, a);
            } else if (a != 255) {
                // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 101, where plain
                // division would give 100.
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            q[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells cairo that the memory was written behind its back; together with the flush above this
    // is its rule for direct access.
    cairo_surface_mark_dirty(s);
    return ImageAccess::adopt(s, scale, opaque, orientation);
}

// `fill` writes straight into the new surface, which saves a copy, and must keep to the stride it
// is given. When it answers false the surface is released and the result is nullptr.
std::shared_ptr<Image> Image::fromOpaqueBGRXRows(int width, int height, double scale, ImageOrientation orientation,
                                                 const std::function<bool(uint8_t* rows, size_t stride)>& fill) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "ARGB32 words are B, G, R, A in memory");
    cairo_surface_t* s = newSurface(width, height);
    if (!s) return nullptr;
    cairo_surface_flush(s);
    if (!fill(cairo_image_surface_get_data(s), static_cast<size_t>(cairo_image_surface_get_stride(s)))) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_mark_dirty(s);
    // Marked opaque without looking at the pixels. The fourth byte is the alpha of an ARGB32 word,
    // so the rows need 255 in it.
    return ImageAccess::adopt(s, scale, true, orientation);
}

// Scales while reading, so only a window of source rows is in memory and never the full-size
// picture. `nextRow` is called from top to bottom, once per row; false from it gives up the whole
// result. All sizes are in stored orientation.
std::shared_ptr<Image> Image::scaledFromOpaqueBGRXRows(int width, int height, int outWidth, int outHeight,
                                                       ImageOrientation orientation,
                                                       const std::function<bool(uint8_t* row)>& nextRow) {
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return nullptr;
    cairo_surface_t* out = newSurface(outWidth, outHeight);
    if (!out) return nullptr;
    // Output rows go in bands, each painted as scaledTo paints the whole picture, from a window
    // of source rows that reaches past the band by more than the filter does (its widest box is
    // 16 source pixels), the window's rows offset by a whole number in the pattern. cairo sets
    // the filter's fixed-point phase around the middle of what it paints, so a band's pixels may
    // differ from the whole picture's by a level or two.
    const double ky = double(height) / outHeight;
    // For 4000 rows into 1000, ky is 4, the margin 6 and the capacity 128 + 12 + 2 = 142 rows.
    const int margin = int(std::ceil(std::min(ky, 16.0))) + 2;
    const int band = 32;
    const int capacity = std::min(height, int(std::ceil(band * ky)) + 2 * margin + 2);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    std::vector<uint8_t> window(size_t(stride) * size_t(capacity));
    int first = 0, count = 0;  // the source rows held: [first, first + count)
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    bool ok = true;
    for (int oy0 = 0; oy0 < outHeight && ok; oy0 += band) {
        const int oy1 = std::min(outHeight, oy0 + band);
        const int need0 = std::max(0, int(std::floor(oy0 * ky)) - margin);
        const int need1 = std::min(height, int(std::ceil(oy1 * ky)) + margin);
        // Rows above the new window are dropped and the rest moved to the front, as they can't be
        // read again. In that example the second band needs rows 122 to 262: 122 of the 134 held
        // go, 12 stay and 128 are read. The ranges can overlap, hence memmove.
        if (need0 > first) {
            const int drop = std::min(count, need0 - first);
            std::memmove(window.data(), window.data() + size_t(drop) * stride, size_t(count - drop) * stride);
            first += drop;
            count -= drop;
        }
        while (first + count < need1) {
            if (!nextRow(window.data() + size_t(count) * stride)) {
                ok = false;
                break;
            }
            ++count;
        }
        if (!ok) break;
        cairo_surface_t* src =
            cairo_image_surface_create_for_data(window.data(), CAIRO_FORMAT_ARGB32, width, count, stride);
        cairo_matrix_t m;
        // The offset makes up for the window not starting at row 0: output row 32 reads 4 * 32 -
        // 122 = row 6 of the window, which is source row 128.
        cairo_matrix_init(&m, double(width) / outWidth, 0, 0, ky, 0, -double(first));
        cairo_pattern_t* p = cairo_pattern_create_for_surface(src);
        cairo_pattern_set_matrix(p, &m);
        // Padding matters only at the real edges of the picture; inside it the margin supplies
        // true rows to the filter.
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
        cairo_save(cr);
        cairo_rectangle(cr, 0, oy0, outWidth, oy1 - oy0);
        cairo_clip(cr);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(p);
        // Finishing cuts the surface off from the window's memory before the next band moves and
        // overwrites those rows.
        cairo_surface_finish(src);
        cairo_surface_destroy(src);
    }
    cairo_destroy(cr);
    // The rest of the picture is read all the same: a truncated file fails as a whole decode does.
    std::vector<uint8_t> spare(static_cast<size_t>(stride));
    for (int y = first + count; ok && y < height; ++y) ok = nextRow(spare.data());
    if (!ok) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    return ImageAccess::adopt(out, 1.0, true, orientation);
}

int Image::pixelWidth() const { return cairo_image_surface_get_width(impl_->surface); }
int Image::pixelHeight() const { return cairo_image_surface_get_height(impl_->surface); }

// In points of the upright picture, so the sides are exchanged for a quarter turn, unlike
// pixelWidth() and pixelHeight().
Size Image::size() const {
    int w, h;
    orientedPixelSize(impl_->orientation, pixelWidth(), pixelHeight(), w, h);
    return {w / impl_->scale, h / impl_->scale};
}

double Image::scale() const { return impl_->scale; }
ImageOrientation Image::orientation() const { return impl_->orientation; }
bool Image::isOpaque() const { return impl_->opaque; }

// Rows come in stored orientation and without gaps, so the surface's stride is not carried into
// the result.
std::vector<uint8_t> Image::premultipliedRGBAPixels() const {
    cairo_surface_flush(impl_->surface);
    int w = pixelWidth(), h = pixelHeight(), stride = cairo_image_surface_get_stride(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    std::vector<uint8_t> out(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* o = out.data() + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, o += 4) {
            o[0] = (src[x] >> 16) & 0xff;
            o[1] = (src[x] >> 8) & 0xff;
            o[2] = src[x] & 0xff;
            o[3] = src[x] >> 24;
        }
    }
    return out;
}

std::vector<uint8_t> Image::rgbaPixels() const {
    std::vector<uint8_t> out = premultipliedRGBAPixels();
    for (size_t i = 0; i < out.size(); i += 4) {
        unsigned a = out[i + 3];
        // Fully opaque pixels need no division, and skipping alpha 0 avoids dividing by zero.
        if (a == 0 || a == 255) continue;
        // Half the alpha is added for rounding: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // The limit catches a channel larger than its alpha.
        for (int k = 0; k < 3; ++k) out[i + k] = static_cast<uint8_t>(std::min(255u, (out[i + k] * 255u + a / 2) / a));
    }
    return out;
}

// x and y count stored pixels, before orientation. A position outside the bitmap gives a clear
// colour, and so does a pixel of alpha 0, whose colour can't be recovered.
Color Image::pixelColor(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    cairo_surface_flush(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    uint32_t p = reinterpret_cast<const uint32_t*>(data + size_t(y) * cairo_image_surface_get_stride(impl_->surface))[x];
    double a = (p >> 24) / 255.0;
    if (a == 0) return Color::clear();
    return {((p >> 16) & 0xff) / 255.0 / a, ((p >> 8) & 0xff) / 255.0 / a, (p & 0xff) / 255.0 / a, a};
}

std::shared_ptr<Image> Image::withScale(double scale) const {
    // The new image needs a reference of its own, since adopt keeps the one it is given.
    cairo_surface_reference(impl_->surface);
    return ImageAccess::adopt(impl_->surface, scale, impl_->opaque, impl_->orientation, impl_->caps);
}

std::shared_ptr<Image> Image::withOrientation(ImageOrientation orientation) const {
    cairo_surface_reference(impl_->surface);
    return ImageAccess::adopt(impl_->surface, impl_->scale, impl_->opaque, orientation, impl_->caps);
}

// Bakes the orientation into the pixels. An upright image returns itself, through
// shared_from_this, so it has to be owned by a shared_ptr already.
std::shared_ptr<Image> Image::normalized() const {
    if (impl_->orientation == ImageOrientation::Up)
        return std::const_pointer_cast<Image>(shared_from_this());
    int dw, dh;
    orientedPixelSize(impl_->orientation, pixelWidth(), pixelHeight(), dw, dh);
    cairo_surface_t* s = newSurface(dw, dh);
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_matrix_t m = displayToBitmap(impl_->orientation, pixelWidth(), pixelHeight());
    // Quarter turns and mirrors put pixel centres exactly on pixel centres, so nearest sampling
    // copies the values unchanged, where a smoothing filter could only blur them.
    paintSurface(cr, impl_->surface, m, CAIRO_EXTEND_NONE, CAIRO_FILTER_NEAREST, 1);
    cairo_destroy(cr);
    return ImageAccess::adopt(s, impl_->scale, impl_->opaque, ImageOrientation::Up, impl_->caps);
}

// The rect is in stored pixels, not display ones, and is cut to the bitmap; nullptr when nothing
// is left. The pixels are copied, so the original can be freed, and the cap insets are not carried
// over.
std::shared_ptr<Image> Image::cropped(const Rect& pixelRect) const {
    Rect r = pixelRect.standardized().integral().intersection(Rect(0, 0, pixelWidth(), pixelHeight()));
    if (r.isEmpty()) return nullptr;
    int x0 = static_cast<int>(r.minX()), y0 = static_cast<int>(r.minY());
    int w = static_cast<int>(r.width()), h = static_cast<int>(r.height());
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_matrix_t m;
    // Pixel (0, 0) of the result reads pixel (x0, y0) of the source.
    cairo_matrix_init_translate(&m, x0, y0);
    paintSurface(cr, impl_->surface, m, CAIRO_EXTEND_NONE, CAIRO_FILTER_GOOD, 1);
    cairo_destroy(cr);
    return ImageAccess::adopt(s, impl_->scale, impl_->opaque, impl_->orientation);
}

// Unlike blurred(), which may return the image itself, a factor below 2 gives nullptr. The scale
// is kept, so the point size shrinks unless the caller sets a new one.
std::shared_ptr<Image> Image::shrunkBy(int factor) const {
    if (factor < 2) return nullptr;
    const int sw = pixelWidth(), sh = pixelHeight();
    // Rounded up so that a partial block at the end still gets a pixel: 10 by 4 gives 3.
    const int w = (sw + factor - 1) / factor, h = (sh + factor - 1) / factor;
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    cairo_surface_flush(impl_->surface);
    const unsigned char* src = cairo_image_surface_get_data(impl_->surface);
    const int srcStride = cairo_image_surface_get_stride(impl_->surface);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int dstStride = cairo_image_surface_get_stride(s);
    ImageBlockShrinker shrinker(sw, sh, factor);
    // Source rows go in from top to bottom; `by` moves to the next output row only when addRow
    // reports the current one finished.
    for (int y = 0, by = 0; y < sh; ++y)
        if (shrinker.addRow(reinterpret_cast<const uint32_t*>(src + size_t(y) * srcStride),
                            reinterpret_cast<uint32_t*>(dst + size_t(by) * dstStride)))
            ++by;
    cairo_surface_mark_dirty(s);
    return ImageAccess::adopt(s, impl_->scale, impl_->opaque, impl_->orientation);
}

// paint applies orientation and cap insets, so the result is upright and is adopted without
// either.
std::shared_ptr<Image> Image::scaledTo(Size pointSize, double scale) const {
    if (pointSize.isEmpty()) return nullptr;
    if (scale <= 0) scale = 1;
    int w = std::max(1, static_cast<int>(std::lround(pointSize.width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(pointSize.height * scale)));
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    // Downscaling by large factors wants a box filter; GOOD picks one.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The new context has no transform, so the rect is in pixels of the result and covers all of
    // it.
    ImageAccess::paint(cr, *this, Rect(0, 0, w, h), 1.0);
    cairo_destroy(cr);
    return ImageAccess::adopt(s, scale, impl_->opaque);
}

namespace {

// A premultiplied pixel's four channels as floats, in one vector register; the arithmetic is the
// same IEEE arithmetic per channel as on plain floats.
using Channels = float __attribute__((vector_size(16)));

// One box pass of half-width r along each of `lines` lines of `count` pixels: the running
// sum moves one pixel per step, edges clamp. Floats keep faint spreads from rounding away
// between passes.
void boxPassAlong(const Channels* src, Channels* dst, int count, int lines, int r) {
    const float window = float(2 * r + 1);
    const Channels w = {window, window, window, window};
    for (int line = 0; line < lines; ++line) {
        const Channels* s = src + size_t(line) * size_t(count);
        Channels* d = dst + size_t(line) * size_t(count);
        auto at = [&](int i) { return s[std::clamp(i, 0, count - 1)]; };
        Channels sum = {0, 0, 0, 0};
        // Fills the window around pixel 0; positions before the line count the first pixel again,
        // r + 1 times in all.
        for (int i = -r; i <= r; ++i) sum += at(i);
        for (int i = 0; i < count; ++i) {
            d[i] = sum / w;
            sum += at(i + r + 1) - at(i - r);
        }
    }
}

// The same pass down the columns of a width x height picture, worked a whole line at a time:
// a line of running sums, one per column, each taking the same steps as above.
void boxPassDown(const Channels* src, Channels* dst, int width, int height, int r) {
    const float window = float(2 * r + 1);
    const Channels w = {window, window, window, window};
    const size_t n = size_t(width);
    // Rows outside the picture stand for the nearest real row, which gives the same edges as the
    // pass along the lines.
    auto line = [&](int y) { return src + size_t(std::clamp(y, 0, height - 1)) * n; };
    std::vector<Channels> sums(n, Channels{0, 0, 0, 0});
    for (int y = -r; y <= r; ++y) {
        const Channels* in = line(y);
        for (size_t x = 0; x < n; ++x) sums[x] += in[x];
    }
    for (int y = 0; y < height; ++y) {
        Channels* d = dst + size_t(y) * n;
        const Channels* in = line(y + r + 1);
        // The row leaving the window; near the top it is row 0 again, which was counted r + 1
        // times at the start, so the sums stay balanced.
        const Channels* gone = line(y - r);
        for (size_t x = 0; x < n; ++x) {
            d[x] = sums[x] / w;
            sums[x] += in[x] - gone[x];
        }
    }
}

// lround for what a box pass gives, clamped to 0..top: for v >= 0, v + 0.5 is exact in double,
// so truncating it rounds half away from zero as lround does.
uint32_t roundedChannel(float v, uint32_t top) {
    // Written as a negation so that a value that is not a number gives 0 too, as do small negative
    // remains of the running sums.
    if (!(v > 0)) return 0;
    return std::min(top, static_cast<uint32_t>(double(v) + 0.5));
}

}  // namespace

// Works on premultiplied values, so transparent pixels lend no colour to their neighbours. Two
// float buffers of 16 bytes per pixel are held during the call. Below a radius of 0.5 the image
// itself is returned.
std::shared_ptr<Image> Image::blurred(double radius) const {
    if (radius < 0.5) return std::const_pointer_cast<Image>(shared_from_this());
    const int w = pixelWidth(), h = pixelHeight();
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    cairo_surface_flush(impl_->surface);
    std::vector<Channels> a(size_t(w) * size_t(h)), b(size_t(w) * size_t(h));
    const unsigned char* src = cairo_image_surface_get_data(impl_->surface);
    const size_t ss = size_t(cairo_image_surface_get_stride(impl_->surface));
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * ss);
        Channels* out = a.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            // Blue, green, red, alpha: the packing at the end relies on this order.
            out[x] = Channels{float(p & 0xff), float((p >> 8) & 0xff), float((p >> 16) & 0xff), float(p >> 24)};
        }
    }
    // Three boxes of this half-width spread about as far as a Gaussian of sigma = radius.
    const int r = std::max(1, static_cast<int>(std::lround(radius * 0.58)));
    // Each pass goes from a to b and back to a, so neither half works in place and the result ends
    // up in a.
    for (int pass = 0; pass < 3; ++pass) {
        boxPassAlong(a.data(), b.data(), w, h, r);
        boxPassDown(b.data(), a.data(), w, h, r);
    }
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const size_t ds = size_t(cairo_image_surface_get_stride(s));
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * ds);
        const Channels* in = a.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const Channels& v = in[x];
            // Alpha is rounded first because it is the upper limit for the other three channels.
            const uint32_t alpha = roundedChannel(v[3], 255);
            // Premultiplied: no channel above the alpha.
            row[x] = roundedChannel(v[0], alpha) | roundedChannel(v[1], alpha) << 8 |
                     roundedChannel(v[2], alpha) << 16 | alpha << 24;
        }
    }
    cairo_surface_mark_dirty(s);
    // An opaque picture stays opaque, since the edges repeat real pixels instead of drawing in
    // transparency from outside.
    return ImageAccess::adopt(s, impl_->scale, impl_->opaque, impl_->orientation, impl_->caps);
}

std::shared_ptr<Image> Image::resizable(const EdgeInsets& capInsets) const {
    cairo_surface_reference(impl_->surface);
    // Negative insets count as zero. With all four at zero isResizable() is false and paint
    // stretches the picture as a whole.
    EdgeInsets c(std::max(0.0, capInsets.top), std::max(0.0, capInsets.left), std::max(0.0, capInsets.bottom),
                 std::max(0.0, capInsets.right));
    return ImageAccess::adopt(impl_->surface, impl_->scale, impl_->opaque, impl_->orientation, c);
}

const EdgeInsets& Image::capInsets() const { return impl_->caps; }
bool Image::isResizable() const { return impl_->caps != EdgeInsets(); }

std::string Image::pngData() const {
    // The encoder gets upright pixels, so no orientation has to go with them. An empty string
    // means failure.
    auto up = normalized();
    return up ? codec::encodePNG(up->impl_->surface, impl_->opaque) : std::string();
}

std::string Image::jpegData(double quality) const {
    auto up = normalized();
    if (!up) return {};
    // Not-a-number is handled apart because clamp would let it through to the rounding; it counts
    // as best quality. Otherwise 0.85 becomes 85.
    double q = std::isnan(quality) ? 1.0 : std::clamp(quality, 0.0, 1.0);
    return codec::encodeJPEG(up->impl_->surface, static_cast<int>(std::lround(q * 100)));
}

void Image::writeToFile(const std::string& path, ImageFormat format, double quality) const {
    // Encoding comes before the file is opened, because opening empties it: a picture that can't
    // be encoded leaves an existing file as it was.
    std::string bytes = format == ImageFormat::PNG ? pngData() : jpegData(quality);
    if (bytes.empty()) throw Exception("phone.graphics", 1, "cannot encode image for " + path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, so that an error on writing out the last buffered bytes is reported
    // too.
    out.close();
    if (!out) throw Exception("phone.graphics", 2, "cannot write image to " + path);
}

}  // namespace phone
