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
    const double scale = originalImage_ ? originalImage_->scale() : 1.0;
    return roundTrip(phone::Image::fromRGBA(imageW_, imageH_, rgba, 0, true, scale));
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

// One line of n pixels (4 floats each, red, green and blue filtered) of the three copies:
// forward pass on f, centre pass on c, backward pass on k, then k = k + (f - c). The three
// channels' recursions are independent, so they step together: their exponentials overlap
// instead of waiting on each other, and each channel sees exactly the same operations.
void smoothingLine(float* f, float* c, float* k, int n, double sigma, double d) {
    const double g = -0.5 / (sigma * sigma);
    const double onePlusD = 1 + d, centre = (1 - d) / (1 + d);
    auto step = [&](float* p, const float* from) {
        for (int ch = 0; ch < 3; ++ch) {
            const double x = p[ch], prev = from[ch];
            const double t = x - onePlusD * prev;
            const double w = std::exp(t * (g * t)) * d;
            p[ch] = static_cast<float>(prev * w + x * (1 - w) / onePlusD);
        }
    };
    // recursiveForwardPass
    for (int ch = 0; ch < 3; ++ch) f[ch] = static_cast<float>(f[ch] / onePlusD);
    for (int i = 1; i < n; ++i) step(f + 4 * i, f + 4 * (i - 1));
    // recursiveCentreScale
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 3; ++ch) c[4 * i + ch] = static_cast<float>(c[4 * i + ch] * centre);
    // recursiveBackwardPass
    float* last = k + 4 * (n - 1);
    for (int ch = 0; ch < 3; ++ch) last[ch] = static_cast<float>(last[ch] / onePlusD);
    for (int i = n - 2; i >= 0; --i) step(k + 4 * i, k + 4 * (i + 1));
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 3; ++ch) k[4 * i + ch] = k[4 * i + ch] + (f[4 * i + ch] - c[4 * i + ch]);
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

struct SmoothingBuffers {
    // Left uninitialised: every float is written before it is read, and the pages are first
    // touched by the team's own loops instead of one thread zeroing them up front. The forward
    // copy lives only while its line is filtered, so it is one line per block of lines.
    std::unique_ptr<float[]> centre, backward;
    explicit SmoothingBuffers(size_t pixels) : centre(new float[pixels * 4]), backward(new float[pixels * 4]) {}
    // `lines` lines of `n` pixels each, every line starting from its centre copy.
    void passes(int lines, int n, double sigma, double d, int threads) {
        smoothingParallel(lines, threads, [&](int b, int e) {
            const size_t count = static_cast<size_t>(n) * 4;
            std::unique_ptr<float[]> forward(new float[count]);
            for (int l = b; l < e; ++l) {
                const size_t at = static_cast<size_t>(l) * count;
                std::copy_n(&centre[at], count, forward.get());
                std::copy_n(&centre[at], count, &backward[at]);
                smoothingLine(forward.get(), &centre[at], &backward[at], n, sigma, d);
            }
        });
    }
};

// Red, green and blue of `from` (rows of w pixels, h rows) into `to` transposed (w lines of h).
void smoothingTranspose(const float* from, float* to, int w, int h, int threads) {
    smoothingParallel(w, threads, [=](int b, int e) {
        for (int x = b; x < e; ++x)
            for (int y = 0; y < h; ++y) {
                const float* s = from + (static_cast<size_t>(y) * w + x) * 4;
                float* t = to + (static_cast<size_t>(x) * h + y) * 4;
                t[0] = s[0];
                t[1] = s[1];
                t[2] = s[2];
            }
    });
}

void smoothRowsThenColumns(uint8_t* rgba, int w, int h, double sigma, double s, int threads) {
    const size_t n = static_cast<size_t>(w) * h;
    const double d = 1 - s;
    SmoothingBuffers buf(n);
    smoothingParallel(h, threads, [&](int b, int e) {
        for (size_t i = static_cast<size_t>(b) * w * 4; i < static_cast<size_t>(e) * w * 4; ++i) buf.centre[i] = rgba[i];
    });
    buf.passes(h, w, sigma, d, threads);
    smoothingTranspose(buf.backward.get(), buf.centre.get(), w, h, threads);
    buf.passes(w, h, sigma, d, threads);
    smoothingParallel(h, threads, [&](int b, int e) {
        for (int y = b; y < e; ++y)
            for (int x = 0; x < w; ++x) {
                const float* k = &buf.backward[(static_cast<size_t>(x) * h + y) * 4];
                uint8_t* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
                p[0] = static_cast<uint8_t>(k[0]);
                p[1] = static_cast<uint8_t>(k[1]);
                p[2] = static_cast<uint8_t>(k[2]);
            }
    });
}

void smoothColumnsThenRows(uint8_t* rgba, int w, int h, double sigma, double s, int threads) {
    const size_t n = static_cast<size_t>(w) * h;
    const double d = 1 - s;
    SmoothingBuffers buf(n);
    smoothingParallel(w, threads, [&](int b, int e) {
        for (int x = b; x < e; ++x)
            for (int y = 0; y < h; ++y) {
                const uint8_t* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
                float* c = &buf.centre[(static_cast<size_t>(x) * h + y) * 4];
                c[0] = p[0];
                c[1] = p[1];
                c[2] = p[2];
                c[3] = 0;
            }
    });
    buf.passes(w, h, sigma, d, threads);
    smoothingTranspose(buf.backward.get(), buf.centre.get(), h, w, threads);
    buf.passes(h, w, sigma, d, threads);
    // Each byte is (forward - centre) + backward, which the last passes left in backward.
    smoothingParallel(h, threads, [&](int b, int e) {
        for (size_t i = static_cast<size_t>(b) * w; i < static_cast<size_t>(e) * w; ++i)
            for (int ch = 0; ch < 3; ++ch) rgba[i * 4 + ch] = static_cast<uint8_t>(buf.backward[i * 4 + ch]);
    });
}

}  // namespace

int ZRPicBeautifyService::defaultThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n == 0 ? 1u : n, 1u, 8u));
}

void ZRPicBeautifyService::smoothRGBA(uint8_t* rgba, int w, int h, double deviation, double spatialDecay, int threads) {
    if (!rgba || w <= 0 || h <= 0) return;
    if (threads <= 0) threads = defaultThreads();
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    std::vector<uint8_t> a(rgba, rgba + bytes), b(rgba, rgba + bytes);
    // One order after the other, each with the whole team: side by side they held both orders'
    // three float copies at once (96 bytes a pixel, 54 MB for a 750 x 750 square; now 18 MB).
    smoothRowsThenColumns(a.data(), w, h, deviation, spatialDecay, threads);
    smoothColumnsThenRows(b.data(), w, h, deviation, spatialDecay, threads);
    for (size_t i = 0; i < bytes; ++i) rgba[i] = static_cast<uint8_t>((a[i] + b[i]) >> 1);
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
    return whitenLocked(beta);
}

phone::ImagePtr ZRPicBeautifyService::moPiWithDeviation(double deviation, double spatialDecay) {
    std::lock_guard<std::mutex> lock(mutex_);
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

double ZRPicBeautifyService::currentBeta() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return currentBeta_;
}

std::vector<uint8_t> ZRPicBeautifyService::dealedMoPiRawData() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dealedMoPiRawData_;
}

phone::ImagePtr ZRPicBeautifyService::currentImage() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return currentImage_ ? currentImage_ : originalImage_;
}

void ZRPicBeautifyService::setCurrentImage(phone::ImagePtr image) {
    std::lock_guard<std::mutex> lock(mutex_);
    currentImage_ = std::move(image);
}
