#pragma once
// Immutable bitmap images, shared through std::shared_ptr<Image>.
//
// Pixels are kept premultiplied; pixel code reads and writes straight (non-premultiplied)
// RGBA bytes through rgbaPixels()/fromRGBA(). The size in points is the bitmap's pixel size
// divided by the scale, with width and height swapped for the four left/right orientations.
// Factories that read outside input return nullptr on undecodable input and never throw.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/graphics/Color.h"
#include "phone/graphics/Geometry.h"

namespace phone {

// How the stored bitmap must be turned to stand upright (the values match the platform's and
// the app's numbering: 0 up ... 7 right mirrored).
enum class ImageOrientation {
    Up = 0,             // as stored
    Down = 1,           // turned 180°
    Left = 2,           // stored turned 90° clockwise: display turns it counter-clockwise
    Right = 3,          // stored turned 90° counter-clockwise: display turns it clockwise
    UpMirrored = 4,     // flipped left to right
    DownMirrored = 5,   // flipped top to bottom
    LeftMirrored = 6,   // transposed
    RightMirrored = 7,  // transversed
};

enum class ImageFormat { PNG, JPEG };

struct ImageAccess;

class Image : public std::enable_shared_from_this<Image> {
public:
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Decodes PNG or JPEG bytes (a JPEG's EXIF orientation becomes the image's orientation).
    // nullptr when the bytes are no decodable image.
    static std::shared_ptr<Image> fromData(const std::string& bytes, double scale = 1.0);
    // fromData for a picture shown at `pixels` (upright, in pixels): decoded no larger than
    // it takes to cover that size, shrunk by a whole factor as it decodes (a JPEG by its DCT
    // scaling first), so the full picture is never held. Each side stays at least the asked one
    // and under twice it, unless the picture is smaller; an empty `pixels` decodes it whole.
    static std::shared_ptr<Image> fromDataCovering(const std::string& bytes, Size pixels, double scale = 1.0);
    // The stored pixel size and orientation a PNG or JPEG header gives, without decoding;
    // false for bytes that are neither.
    static bool headerOf(const std::string& bytes, int& pixelWidth, int& pixelHeight, ImageOrientation& orientation);
    // Reads and decodes a file; the scale comes from an "@2x"/"@3x" suffix of the file's stem
    // when `scale` is 0. nullptr when the file is missing or undecodable.
    static std::shared_ptr<Image> fromFile(const std::string& path, double scale = 0);
    // Looks up `name` in `folder`: "name@3x.png", "name@2x.png", "name.png" (and .jpg/.jpeg),
    // preferring the variant of `screenScale`, then the next larger, then smaller ones.
    // A name with an extension is looked up as given (with its scale variants). nullptr when
    // none exists or decodes, and for a name that leads outside `folder` (absolute, or with a
    // ".." part).
    static std::shared_ptr<Image> named(const std::string& name, const std::string& folder,
                                        double screenScale);
    // An image of `size` points filled with the colour (1x1 point by default).
    static std::shared_ptr<Image> withColor(const Color& color, Size size = Size(1, 1), double scale = 1.0);
    // From straight (or, with `premultiplied`, premultiplied) RGBA bytes, rows top to bottom,
    // `stride` bytes per row (0 means width * 4). nullptr when the sizes do not fit.
    static std::shared_ptr<Image> fromRGBA(int width, int height, const uint8_t* data, size_t stride = 0,
                                           bool premultiplied = false, double scale = 1.0,
                                           ImageOrientation orientation = ImageOrientation::Up);
    // An opaque image whose stored pixels `fill` writes in place (no copy of a decoded picture):
    // rows top to bottom, `stride` bytes apart, each pixel four bytes B, G, R, 255 in memory
    // order. nullptr when the size is empty or `fill` answers false.
    static std::shared_ptr<Image> fromOpaqueBGRXRows(int width, int height, double scale,
                                                     ImageOrientation orientation,
                                                     const std::function<bool(uint8_t* rows, size_t stride)>& fill);

    // fromOpaqueBGRXRows's picture (width × height) scaled to outWidth × outHeight as its rows
    // come, holding only a band of them: the pixels of its scaledTo(Size(outWidth, outHeight), 1)
    // to within two levels. `nextRow` writes the next row (width pixels B, G, R, 255), top to
    // bottom, and is asked for every row. nullptr when a size is empty or `nextRow` answers false.
    static std::shared_ptr<Image> scaledFromOpaqueBGRXRows(int width, int height, int outWidth, int outHeight,
                                                           ImageOrientation orientation,
                                                           const std::function<bool(uint8_t* row)>& nextRow);

    // Bitmap size in pixels, as stored (orientation not applied).
    int pixelWidth() const;
    int pixelHeight() const;
    // Size in points, orientation applied.
    Size size() const;
    double scale() const;
    ImageOrientation orientation() const;
    // True when every pixel is known to be fully opaque (JPEG, opaque contexts).
    bool isOpaque() const;

    // Straight RGBA bytes of the stored bitmap, width * 4 per row, rows top to bottom.
    std::vector<uint8_t> rgbaPixels() const;
    // Premultiplied RGBA bytes (red, green, blue, alpha order), width * 4 per row.
    std::vector<uint8_t> premultipliedRGBAPixels() const;
    // Straight colour of one stored pixel; clear outside the bitmap.
    Color pixelColor(int x, int y) const;

    // The same pixels with another scale or orientation.
    std::shared_ptr<Image> withScale(double scale) const;
    std::shared_ptr<Image> withOrientation(ImageOrientation orientation) const;
    // Pixels turned upright: this very image when it already is; otherwise a new image of the
    // same point size at the same scale with orientation Up.
    std::shared_ptr<Image> normalized() const;
    // The pixels inside `pixelRect` of the stored bitmap (clipped to it), keeping scale and
    // orientation; nullptr when the rect misses the bitmap.
    std::shared_ptr<Image> cropped(const Rect& pixelRect) const;
    // The stored bitmap shrunk by a whole `factor` (2 or more): each pixel the mean of a factor ×
    // factor block (the last row and column of blocks take what is left), keeping orientation
    // and scale. Much cheaper than scaledTo for a large reduction, which it can come before.
    // nullptr for a factor below 2.
    std::shared_ptr<Image> shrunkBy(int factor) const;
    // Redrawn upright at `pointSize` and `scale`, smoothly interpolated. nullptr for an empty size.
    std::shared_ptr<Image> scaledTo(Size pointSize, double scale = 1.0) const;
    // Blurred by `radius` stored pixels (three box passes each way, close to a Gaussian of that
    // spread; edges repeat their last pixel). The same image for a radius under half a pixel.
    std::shared_ptr<Image> blurred(double radius) const;

    // A copy that draws stretched: the cap insets (points) keep their size at the corners and
    // edges, the middle stretches (nine-slice).
    std::shared_ptr<Image> resizable(const EdgeInsets& capInsets) const;
    const EdgeInsets& capInsets() const;
    bool isResizable() const;

    // Encoded bytes of the upright pixels. JPEG quality is 0..1 (1 = best); JPEG has no alpha,
    // so transparent pixels come out as premultiplied onto black. Empty on failure.
    std::string pngData() const;
    std::string jpegData(double quality) const;
    // Writes the encoded bytes to a file; throws phone::Exception when it cannot.
    void writeToFile(const std::string& path, ImageFormat format = ImageFormat::PNG, double quality = 1.0) const;

private:
    struct Impl;
    explicit Image(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    friend struct ImageAccess;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace phone
