#pragma once
// A 2D drawing context over a bitmap, in points: a bitmap of size × scale pixels, origin at
// the top left, y growing down. Paths are filled and stroked with the state's colours, line
// settings, alpha, blend mode and shadow; save()/restore() keep and bring back that state with
// the transform and the clip. cairo stays inside the implementation.
#include <cstdint>
#include <memory>
#include <vector>

#include "phone/graphics/AttributedString.h"
#include "phone/graphics/Color.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/Gradient.h"
#include "phone/graphics/Image.h"
#include "phone/graphics/Path.h"

namespace phone {

enum class BlendMode {
    Normal,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    SoftLight,
    HardLight,
    Difference,
    Exclusion,
    Hue,
    Saturation,
    Color,
    Luminosity,
    Clear,            // R = 0
    Copy,             // R = S
    SourceIn,         // R = S*Da
    SourceOut,        // R = S*(1 - Da)
    SourceAtop,       // R = S*Da + D*(1 - Sa)
    DestinationOver,  // R = S*(1 - Da) + D
    DestinationIn,    // R = D*Sa
    DestinationOut,   // R = D*(1 - Sa)
    DestinationAtop,  // R = S*(1 - Da) + D*Sa
    XOR,
    PlusLighter,      // R = MIN(1, S + D)
};

enum class InterpolationQuality { None, Low, Medium, High, Default };

class GraphicsContext {
public:
    // A bitmap of ceil(size × scale) pixels: transparent, or opaque black when `opaque`.
    // Throws phone::Exception for an empty or unreasonably large size.
    GraphicsContext(Size pointSize, double scale = 1.0, bool opaque = false);
    // The same, or nullptr where the constructor would throw.
    static std::unique_ptr<GraphicsContext> create(Size pointSize, double scale = 1.0, bool opaque = false);
    // A bitmap of exactly these pixels; its point size is pixels / scale. nullptr when empty
    // or unreasonably large.
    static std::unique_ptr<GraphicsContext> createWithPixels(int pixelWidth, int pixelHeight, double scale = 1.0,
                                                             bool opaque = false);
    // A context like GraphicsContext(pointSize, scale, opaque) that draws into the bitmap of
    // `spent` when the caller held the last reference to it and it has the same pixels, scale
    // and opacity (it is cleared first, so the context starts as a new one does); a new context
    // otherwise. For frames drawn one after another: the next frame reuses the memory of the last
    // one nobody kept, instead of the system handing out and zeroing fresh pages each time.
    static std::unique_ptr<GraphicsContext> reusing(std::shared_ptr<Image>&& spent, Size pointSize, double scale,
                                                    bool opaque);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    Size size() const;
    double scale() const;
    int pixelWidth() const;
    int pixelHeight() const;
    bool isOpaque() const;

    // A snapshot of the pixels as an image of the context's point size and scale.
    std::shared_ptr<Image> makeImage() const;
    // The same picture without copying the pixels: the image takes the context's bitmap, and the
    // context is left with an empty one of its own (what is drawn afterwards goes nowhere). For
    // the last call on a context, where a frame's bitmap becomes its image.
    std::shared_ptr<Image> takeImage();

    // State. restore() without a matching save() does nothing.
    void save();
    void restore();

    // Transforms apply to what is drawn afterwards, in the current user space.
    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double radians);  // positive turns clockwise on screen
    void concat(const AffineTransform& t);
    // User space to the context's points (the pixel scale is not included).
    AffineTransform transform() const;

    void setFillColor(const Color& c);
    void setStrokeColor(const Color& c);
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setMiterLimit(double limit);
    // Dash lengths in user space, starting `phase` into the pattern; an empty list is solid.
    void setLineDash(double phase, const std::vector<double>& lengths);
    void setAlpha(double alpha);
    void setBlendMode(BlendMode mode);
    // Offset and blur in points of the context, unaffected by the transform; a clear colour
    // or clearShadow() turns it off.
    void setShadow(Size offset, double blur, const Color& color = Color(0, 0, 0, 1.0 / 3));
    void clearShadow();
    void setInterpolationQuality(InterpolationQuality q);
    void setShouldAntialias(bool on);

    Color fillColor() const;
    Color strokeColor() const;
    double lineWidth() const;
    double alpha() const;
    BlendMode blendMode() const;

    // Drawing paths.
    void fillPath(const Path& path, FillRule rule = FillRule::NonZero);
    void strokePath(const Path& path);
    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    // Makes the rect transparent (opaque black in an opaque context), ignoring blend and alpha.
    void clearRect(const Rect& r);
    void fillEllipse(const Rect& r);
    void strokeEllipse(const Rect& r);
    void strokeLine(Point a, Point b);

    // The current path, in the platform's style: build it, then fill, stroke or clip it
    // (each of which empties it). Points are taken in the user space at the time of drawing.
    Path& currentPath();
    void fillCurrentPath(FillRule rule = FillRule::NonZero);
    void strokeCurrentPath();
    void clipToCurrentPath(FillRule rule = FillRule::NonZero);

    // Clipping narrows the drawable area until the state is restored.
    void clip(const Path& path, FillRule rule = FillRule::NonZero);
    void clipToRect(const Rect& r);
    // The clip's bounds in user space.
    Rect clipBoundingBox() const;

    // Gradients fill the clip along the line from start to end (linear) or between the two
    // circles (radial).
    void drawLinearGradient(const Gradient& g, Point start, Point end,
                            unsigned options = GradientDrawsNeither);
    void drawRadialGradient(const Gradient& g, Point startCenter, double startRadius, Point endCenter,
                            double endRadius, unsigned options = GradientDrawsNeither);

    // Images are drawn upright (orientation applied), nine-sliced when resizable.
    void drawImage(const Image& image, const Rect& rect);
    void drawImage(const Image& image, Point topLeft);  // at the image's point size

    // Text in lines from the top-left of the rect, wrapped in its width (no wrapping when the
    // width is infinite); lines below the rect or past `maximumLines` (0 = any) are left out.
    void drawText(const AttributedString& text, const Rect& rect, int maximumLines = 0);
    // One line with its top-left at the point, no wrapping.
    void drawText(const AttributedString& text, Point topLeft);

    // What has been drawn so far under `rect` (user space), as an image of its bounding box in
    // device pixels at the context's scale: the bitmap itself, so what is drawn inside open
    // transparency layers is not in it. nullptr when the rect misses the bitmap.
    std::shared_ptr<Image> backdropImage(const Rect& rect) const;
    // The same at `pixelScale` pixels per point (below the context's: smaller, box-filtered),
    // made in one pass without a full-size copy.
    std::shared_ptr<Image> backdropImage(const Rect& rect, double pixelScale) const;
    // Whether what has been drawn under `rect` is what `last` holds (the box and pixels an
    // earlier call left in it); when not, `last` takes the new ones. A blur over a backdrop that
    // did not change can keep the picture it made from it, without copying or scaling it again.
    bool backdropUnchanged(const Rect& rect, std::vector<uint8_t>& last) const;

    // Everything drawn until endTransparencyLayer() is composited as one picture with the
    // alpha, blend mode and shadow that were in effect at begin (inside they start fresh).
    void beginTransparencyLayer();
    void endTransparencyLayer();

private:
    GraphicsContext(int pixelWidth, int pixelHeight, Size pointSize, double scale, bool opaque);
    struct Impl;
    explicit GraphicsContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace phone
