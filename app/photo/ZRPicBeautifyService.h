#pragma once
// Skin smoothing and whitening of one photo, on the processor. Smoothing is an edge-preserving
// first-order recursive filter (each line filtered forwards and backwards with a Gaussian range
// weight, rows then columns and columns then rows, the two orders averaged); whitening a
// logarithmic tone curve on the latest smoothing result. Every returned picture has passed
// through JPEG at quality 1.0 and is opaque.
//
// Whitening level 0 is no whitening: the pixels stay as they are (a curve with base 2 at level
// 0 would lift every mid-tone with the slider at rest). Levels above 0 use base level + 2.
//
// While nobody works with it (its screen covered), the service can hold the photo and the
// latest smoothing result packed as PNG bytes instead of bitmaps; any call makes them again,
// identical to the bit, before it reads them.
//
// The calls may come from any thread; they are serialised on the service, so no buffer is
// replaced while another call reads it. The beautify screen still sends every call through one
// serial queue and applies only its latest request's answer.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "phone/graphics/Image.h"

class ZRPicBeautifyService {
public:
    explicit ZRPicBeautifyService(phone::ImagePtr image);  // initWithImage:

    // A new smoothed picture, whitened with the current level when it is above 0. A decay of
    // exactly 0.5 is no smoothing: the unedited photo with the current whitening.
    phone::ImagePtr moPiWithDeviation(double deviation, double spatialDecay);
    // A new picture of the latest smoothing result whitened at `beta` (stored as the level).
    phone::ImagePtr whiteWithBeta(double beta);

    // The curve value of one channel value (0..255) for a curve base, from 0 to 1.
    static double changeOldValue(int oldValue, float beta);
    static int clam(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

    // Premultiplied RGBA bytes of the image's bitmap, rows top to bottom.
    static std::vector<uint8_t> copyRGBAsFromImage(const phone::Image& image);
    // A picture of a premultiplied RGBA buffer of imageW x imageH pixels, through JPEG at 1.0.
    phone::ImagePtr createImageFromRGBAs(const uint8_t* rgba) const;

    // The filter itself on a premultiplied RGBA buffer of w x h pixels, in place: both orders
    // averaged, on up to `threads` threads; the bytes do not depend on it.
    static void smoothRGBA(uint8_t* rgba, int w, int h, double deviation, double spatialDecay, int threads = 0);
    // The whitening curve with base `beta` on the red, green and blue bytes of n pixels.
    static void whitenRGBA(uint8_t* rgba, size_t pixelCount, float beta);
    // e^a for a <= 0 in single precision, as the smoothing weighs a difference (within about
    // one unit in the last place; below e^-80 it answers e^-80).
    static float smoothingExp(float a);
    // The team size smoothRGBA uses for 0: the machine's cores, at most 8.
    static int defaultThreads();

    // Packs the latest smoothing result, and the photo too when `withPhoto` (let go of it only
    // when nobody else holds it). Pictures PNG would not give back to the bit stay as they are.
    void pack(bool withPhoto);
    // Makes the packed pictures again; every other call does so as well.
    void unpack();
    bool isPhotoPacked() const;
    // PNG bytes of an opaque upright picture, from which `unpackedPicture` makes it again to the
    // bit; empty for any other (PNG keeps straight colour, exact only at full alpha).
    static std::string packedPicture(const phone::Image& image);
    static phone::ImagePtr unpackedPicture(const std::string& png, double scale);

    phone::ImagePtr originalImage() const;
    int imageW() const { return imageW_; }
    int imageH() const { return imageH_; }
    double currentBeta() const;
    // The latest smoothing result before whitening (a copy).
    std::vector<uint8_t> dealedMoPiRawData() const;
    phone::ImagePtr currentImage() const;
    void setCurrentImage(phone::ImagePtr image);

private:
    phone::ImagePtr roundTrip(const phone::ImagePtr& image) const;
    phone::ImagePtr whitenLocked(double beta);
    void unpackLocked() const;

    mutable std::mutex mutex_;
    // Mutable for the const readers that make them again from their packed bytes; their values
    // never change by packing.
    mutable phone::ImagePtr originalImage_;
    int imageW_ = 0, imageH_ = 0;
    double originalScale_ = 1.0;
    mutable std::vector<uint8_t> dealedMoPiRawData_;
    mutable std::string packedOriginal_, packedMoPi_;
    double currentBeta_ = 0;
    phone::ImagePtr currentImage_;
};
