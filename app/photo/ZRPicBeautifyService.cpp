#include "app/photo/ZRPicBeautifyService.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "phone/foundation/DispatchQueue.h"
#include "phone/ui/ProgressHUD.h"

ZRPicBeautifyService::ZRPicBeautifyService(phone::ImagePtr image) : originalImage_(std::move(image)) {
    if (originalImage_) {
        imageW_ = originalImage_->pixelWidth();
        imageH_ = originalImage_->pixelHeight();
        originalScale_ = originalImage_->scale();
        dealedMoPiRawData_ = copyRGBAsFromImage(*originalImage_);
    }
}

std::vector<uint8_t> ZRPicBeautifyService::copyRGBAsFromImage(const phone::Image& image) {
    return image.premultipliedRGBAPixels();
}

phone::ImagePtr ZRPicBeautifyService::roundTrip(const phone::ImagePtr& image) const {
    if (!image) return nullptr;
    return phone::Image::fromData(image->jpegData(1.0), image->scale());
}

phone::ImagePtr ZRPicBeautifyService::createImageFromRGBAs(const uint8_t* rgba) const {
    if (!rgba || imageW_ <= 0 || imageH_ <= 0) return nullptr;
    return roundTrip(phone::Image::fromRGBA(imageW_, imageH_, rgba, 0, true, originalScale_));
}

double ZRPicBeautifyService::changeOldValue(int oldValue, float beta) {
    const float betaLess1 = beta - 1.0f;
    return std::log(1.0 + (oldValue / 255.0) * static_cast<double>(betaLess1)) / std::log(static_cast<double>(beta));
}

void ZRPicBeautifyService::whitenRGBA(uint8_t* rgba, size_t pixelCount, float beta) {
    // The curve depends on the byte alone: one evaluation per value, then a lookup per channel.
    uint8_t curve[256];
    for (int v = 0; v < 256; ++v) curve[v] = static_cast<uint8_t>(clam(static_cast<int>(changeOldValue(v, beta) * 255)));
    for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        rgba[0] = curve[rgba[0]];
        rgba[1] = curve[rgba[1]];
        rgba[2] = curve[rgba[2]];
    }
}

// --- smoothing -----------------------------------------------------------------------------

namespace {

// Floats a pixel in the smoothing's buffer: red, green and blue (alpha is not filtered).
constexpr size_t kSmoothingChannels = 3;

// One line of n pixels filtered in place: the forward pass on a copy f, the centre pass on the
// line itself, the backward pass on a copy k, then line = k + (f - centre). The three channels'
// recursions are independent, so they step together: their exponentials overlap instead of
// waiting on each other, and each channel sees exactly the same operations.
void smoothingLine(float* line, float* f, float* k, int n, double sigma, double d) {
    constexpr size_t C = kSmoothingChannels;
    const size_t count = static_cast<size_t>(n) * C;
    std::copy_n(line, count, f);
    std::copy_n(line, count, k);
    const double g = -0.5 / (sigma * sigma);
    const double onePlusD = 1 + d, centre = (1 - d) / (1 + d);
    auto step = [&](float* p, const float* from) {
        for (size_t ch = 0; ch < C; ++ch) {
            const double x = p[ch], prev = from[ch];
            const double t = x - onePlusD * prev;
            const double w = std::exp(t * (g * t)) * d;
            p[ch] = static_cast<float>(prev * w + x * (1 - w) / onePlusD);
        }
    };
    // recursiveForwardPass
    for (size_t ch = 0; ch < C; ++ch) f[ch] = static_cast<float>(f[ch] / onePlusD);
    for (int i = 1; i < n; ++i) step(f + C * i, f + C * (i - 1));
    // recursiveCentreScale
    for (size_t j = 0; j < count; ++j) line[j] = static_cast<float>(line[j] * centre);
    // recursiveBackwardPass
    float* last = k + C * (n - 1);
    for (size_t ch = 0; ch < C; ++ch) last[ch] = static_cast<float>(last[ch] / onePlusD);
    for (int i = n - 2; i >= 0; --i) step(k + C * i, k + C * (i + 1));
    for (size_t j = 0; j < count; ++j) line[j] = k[j] + (f[j] - line[j]);
}

// Runs fn(begin, end) over [0, count) on up to `threads` threads. The range is handed out in
// small blocks as threads come free, so one thread the system puts aside does not hold up the
// rest at the join; every index is still done exactly once, so the bytes do not depend on it.
template <class Fn>
void smoothingParallel(int count, int threads, Fn fn) {
    threads = std::max(1, std::min(threads, count));
    if (threads == 1) {
        fn(0, count);
        return;
    }
    const int block = std::max(1, std::min(16, count / (threads * 4)));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int b; (b = next.fetch_add(block)) < count;) fn(b, std::min(count, b + block));
    };
    std::vector<std::thread> team;
    for (int t = 1; t < threads; ++t) team.emplace_back(work);
    work();
    for (auto& th : team) th.join();
}

// The picture as floats, rows of w pixels, filtered a line at a time in place: rows are lines
// as they lie, a column is gathered into a line and put back. One copy of the picture (12 bytes
// a pixel) instead of a centre and a backward copy with a transposition between them.
class SmoothingPicture {
public:
    SmoothingPicture(const uint8_t* rgba, int w, int h, int threads) : w_(w), h_(h), threads_(threads),
        px_(new float[static_cast<size_t>(w) * h * kSmoothingChannels]) {
        // Left uninitialised: every float is written before it is read, and the pages are first
        // touched by the team's own loops instead of one thread zeroing them up front.
        smoothingParallel(h, threads, [&](int b, int e) {
            for (size_t i = static_cast<size_t>(b) * w; i < static_cast<size_t>(e) * w; ++i)
                for (size_t ch = 0; ch < kSmoothingChannels; ++ch) px_[i * kSmoothingChannels + ch] = rgba[i * 4 + ch];
        });
    }
    void filterRows(double sigma, double d) {
        smoothingParallel(h_, threads_, [&](int b, int e) {
            Scratch s(w_);
            for (int y = b; y < e; ++y) smoothingLine(&px_[static_cast<size_t>(y) * w_ * kSmoothingChannels], s.f.get(), s.k.get(), w_, sigma, d);
        });
    }
    void filterColumns(double sigma, double d) {
        smoothingParallel(w_, threads_, [&](int b, int e) {
            Scratch s(h_);
            std::unique_ptr<float[]> column(new float[static_cast<size_t>(h_) * kSmoothingChannels]);
            for (int x = b; x < e; ++x) {
                for (int y = 0; y < h_; ++y) std::copy_n(at(x, y), kSmoothingChannels, &column[static_cast<size_t>(y) * kSmoothingChannels]);
                smoothingLine(column.get(), s.f.get(), s.k.get(), h_, sigma, d);
                for (int y = 0; y < h_; ++y) std::copy_n(&column[static_cast<size_t>(y) * kSmoothingChannels], kSmoothingChannels, at(x, y));
            }
        });
    }
    // Red, green and blue back into the bytes (alpha stays as it is).
    void store(uint8_t* rgba) const {
        smoothingParallel(h_, threads_, [&](int b, int e) {
            for (size_t i = static_cast<size_t>(b) * w_; i < static_cast<size_t>(e) * w_; ++i)
                for (size_t ch = 0; ch < kSmoothingChannels; ++ch) rgba[i * 4 + ch] = static_cast<uint8_t>(px_[i * kSmoothingChannels + ch]);
        });
    }

private:
    // A line's forward and backward copies.
    struct Scratch {
        std::unique_ptr<float[]> f, k;
        explicit Scratch(int n)
            : f(new float[static_cast<size_t>(n) * kSmoothingChannels]), k(new float[static_cast<size_t>(n) * kSmoothingChannels]) {}
    };
    float* at(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * kSmoothingChannels]; }
    int w_, h_, threads_;
    std::unique_ptr<float[]> px_;
};

}  // namespace

int ZRPicBeautifyService::defaultThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n == 0 ? 1u : n, 1u, 8u));
}

void ZRPicBeautifyService::smoothRGBA(uint8_t* rgba, int w, int h, double deviation, double spatialDecay, int threads) {
    if (!rgba || w <= 0 || h <= 0) return;
    if (threads <= 0) threads = defaultThreads();
    const double d = 1 - spatialDecay;
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    // Rows then columns into a copy, then columns then rows in place, one order after the other
    // with the whole team, each with one float copy of the picture (12 bytes a pixel, 6.75 MB for
    // a 750 x 750 square); the two results averaged.
    std::vector<uint8_t> rowsFirst(rgba, rgba + bytes);
    {
        SmoothingPicture picture(rowsFirst.data(), w, h, threads);
        picture.filterRows(deviation, d);
        picture.filterColumns(deviation, d);
        picture.store(rowsFirst.data());
    }
    {
        SmoothingPicture picture(rgba, w, h, threads);
        picture.filterColumns(deviation, d);
        picture.filterRows(deviation, d);
        picture.store(rgba);
    }
    for (size_t i = 0; i < bytes; ++i) rgba[i] = static_cast<uint8_t>((rowsFirst[i] + rgba[i]) >> 1);
}

// --- the service ----------------------------------------------------------------------------

phone::ImagePtr ZRPicBeautifyService::whitenLocked(double beta) {
    currentBeta_ = beta;
    if (dealedMoPiRawData_.empty()) return nullptr;
    std::vector<uint8_t> buf = dealedMoPiRawData_;
    if (beta > 0) whitenRGBA(buf.data(), buf.size() / 4, static_cast<float>(beta + 2));
    return roundTrip(createImageFromRGBAs(buf.data()));
}

phone::ImagePtr ZRPicBeautifyService::whiteWithBeta(double beta) {
    std::lock_guard<std::mutex> lock(mutex_);
    unpackLocked();
    return whitenLocked(beta);
}

phone::ImagePtr ZRPicBeautifyService::moPiWithDeviation(double deviation, double spatialDecay) {
    std::lock_guard<std::mutex> lock(mutex_);
    unpackLocked();
    if (!originalImage_) return nullptr;
    if (spatialDecay == 0.5) {
        dealedMoPiRawData_ = copyRGBAsFromImage(*originalImage_);
        return whitenLocked(currentBeta_);
    }
    phone::DispatchQueue::main().async([] { phone::ProgressHUD::show(); });
    std::vector<uint8_t> src = copyRGBAsFromImage(*originalImage_);
    smoothRGBA(src.data(), imageW_, imageH_, deviation, spatialDecay);
    dealedMoPiRawData_ = src;
    if (currentBeta_ > 0) whitenRGBA(src.data(), src.size() / 4, static_cast<float>(currentBeta_ + 2));
    phone::ImagePtr result = roundTrip(createImageFromRGBAs(src.data()));
    phone::DispatchQueue::main().async([] { phone::ProgressHUD::showSuccessWithStatus(); });
    return result;
}

// --- packing -------------------------------------------------------------------------------

std::string ZRPicBeautifyService::packedPicture(const phone::Image& image) {
    if (!image.isOpaque() || image.orientation() != phone::ImageOrientation::Up || image.isResizable()) return {};
    return image.pngData();
}

phone::ImagePtr ZRPicBeautifyService::unpackedPicture(const std::string& png, double scale) {
    return png.empty() ? nullptr : phone::Image::fromData(png, scale);
}

void ZRPicBeautifyService::pack(bool withPhoto) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (withPhoto && originalImage_) {
        packedOriginal_ = packedPicture(*originalImage_);
        if (!packedOriginal_.empty()) originalImage_.reset();
    }
    if (!dealedMoPiRawData_.empty() && packedMoPi_.empty()) {
        // Opaque whenever the photo is: smoothing and whitening leave alpha as it is.
        if (auto raw = phone::Image::fromRGBA(imageW_, imageH_, dealedMoPiRawData_.data(), 0, true, originalScale_))
            packedMoPi_ = packedPicture(*raw);
        if (!packedMoPi_.empty()) std::vector<uint8_t>().swap(dealedMoPiRawData_);
    }
}

void ZRPicBeautifyService::unpack() {
    std::lock_guard<std::mutex> lock(mutex_);
    unpackLocked();
}

void ZRPicBeautifyService::unpackLocked() const {
    if (!packedOriginal_.empty()) {
        originalImage_ = unpackedPicture(packedOriginal_, originalScale_);
        std::string().swap(packedOriginal_);
    }
    if (!packedMoPi_.empty()) {
        if (auto raw = unpackedPicture(packedMoPi_, originalScale_)) dealedMoPiRawData_ = raw->premultipliedRGBAPixels();
        std::string().swap(packedMoPi_);
    }
}

bool ZRPicBeautifyService::isPhotoPacked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !packedOriginal_.empty();
}

phone::ImagePtr ZRPicBeautifyService::originalImage() const {
    std::lock_guard<std::mutex> lock(mutex_);
    unpackLocked();
    return originalImage_;
}

double ZRPicBeautifyService::currentBeta() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return currentBeta_;
}

std::vector<uint8_t> ZRPicBeautifyService::dealedMoPiRawData() const {
    std::lock_guard<std::mutex> lock(mutex_);
    unpackLocked();
    return dealedMoPiRawData_;
}

phone::ImagePtr ZRPicBeautifyService::currentImage() const {
    std::lock_guard<std::mutex> lock(mutex_);
    unpackLocked();
    return currentImage_ ? currentImage_ : originalImage_;
}

void ZRPicBeautifyService::setCurrentImage(phone::ImagePtr image) {
    std::lock_guard<std::mutex> lock(mutex_);
    currentImage_ = std::move(image);
}
