#include "app/photo/ZRPicBeautifyService.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

float ZRPicBeautifyService::smoothingExp(float a) {
    // exp(a) = 2^n e^r, n the nearest integer to a / ln 2 (rounded by adding 1.5 * 2^23, whose
    // last bits are then n), r what is left (ln 2 in two parts), e^r a polynomial good to about
    // one unit in the last place; 2^n goes straight into the exponent bits. Below -80 (a weight
    // under 1e-34) the argument is held at -80, which keeps every result a normal float.
    constexpr float magic = 12582912.f;
    a = std::max(a, -80.f);
    const float shifted = a * 1.44269504f + magic;
    const float n = shifted - magic;
    const float r = (a - n * 0.693359375f) - n * -2.12194440e-4f;
    float p = 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    const float y = p * (r * r) + r + 1.f;
    uint32_t shiftedBits, yBits, magicBits;
    std::memcpy(&shiftedBits, &shifted, sizeof shiftedBits);
    std::memcpy(&magicBits, &magic, sizeof magicBits);
    std::memcpy(&yBits, &y, sizeof yBits);
    yBits += (shiftedBits - magicBits) << 23;
    float out;
    std::memcpy(&out, &yBits, sizeof out);
    return out;
}

namespace {

// Floats a pixel in the smoothing's buffer: red, green and blue (alpha is not filtered).
constexpr size_t kSmoothingChannels = 3;
// Lines filtered side by side: a block of rows gathered into one buffer, or a block of adjacent
// columns walked down in place. Each line is independent, so the block shape changes no value;
// it keeps a block's picture, its forward copy and its lines within the core's own cache.
constexpr int kSmoothingRowBlock = 16, kSmoothingColumnBlock = 16;

// The recursion's constants, in single precision (the values run 0-255 and each step pulls
// towards the current pixel, so rounding errors do not grow along a line).
struct SmoothingCoefficients {
    float g, d, q, centre, onePlusD;
    SmoothingCoefficients(double sigma, double d_)
        : g(static_cast<float>(-0.5 / (sigma * sigma))), d(static_cast<float>(d_)), q(static_cast<float>(1 / (1 + d_))),
          centre(static_cast<float>((1 - d_) / (1 + d_))), onePlusD(static_cast<float>(1 + d_)) {}
};

// The filtered value after `prev`: the range weight d * exp(g t^2) of the difference t, then the
// pixel's and the neighbour's share. Written as the same single operations as the 4-lane form
// below, so a line gives the same floats whichever of the two does it.
inline float smoothingStep(float x, float prev, const SmoothingCoefficients& c) {
    const float t = x - c.onePlusD * prev;
    const float w = ZRPicBeautifyService::smoothingExp(t * (c.g * t)) * c.d;
    return prev * w + x * (1 - w) * c.q;
}

#if defined(__SSE2__)
// smoothingExp and smoothingStep on four lanes.
struct SmoothingStep4 {
    explicit SmoothingStep4(const SmoothingCoefficients& c)
        : g(_mm_set1_ps(c.g)), d(_mm_set1_ps(c.d)), q(_mm_set1_ps(c.q)), onePlusD(_mm_set1_ps(c.onePlusD)) {}
    static __m128 exp(__m128 a) {
        const __m128 magic = _mm_set1_ps(12582912.f);
        a = _mm_max_ps(a, _mm_set1_ps(-80.f));
        const __m128 shifted = _mm_add_ps(_mm_mul_ps(a, _mm_set1_ps(1.44269504f)), magic);
        const __m128 n = _mm_sub_ps(shifted, magic);
        const __m128 r = _mm_sub_ps(_mm_sub_ps(a, _mm_mul_ps(n, _mm_set1_ps(0.693359375f))), _mm_mul_ps(n, _mm_set1_ps(-2.12194440e-4f)));
        __m128 p = _mm_set1_ps(1.9875691500e-4f);
        p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(1.3981999507e-3f));
        p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(8.3334519073e-3f));
        p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(4.1665795894e-2f));
        p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(1.6666665459e-1f));
        p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(5.0000001201e-1f));
        const __m128 y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(p, _mm_mul_ps(r, r)), r), _mm_set1_ps(1.f));
        const __m128i scale = _mm_slli_epi32(_mm_sub_epi32(_mm_castps_si128(shifted), _mm_castps_si128(magic)), 23);
        return _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(y), scale));
    }
    __m128 operator()(__m128 x, __m128 prev) const {
        const __m128 t = _mm_sub_ps(x, _mm_mul_ps(onePlusD, prev));
        const __m128 w = _mm_mul_ps(exp(_mm_mul_ps(t, _mm_mul_ps(g, t))), d);
        return _mm_add_ps(_mm_mul_ps(prev, w), _mm_mul_ps(_mm_mul_ps(x, _mm_sub_ps(_mm_set1_ps(1.f), w)), q));
    }
    __m128 g, d, q, onePlusD;
};
#endif

// `lanes` lines of n pixel channels side by side, filtered in place: channel i of lane j at
// x[i * stride + j]. The forward pass into f (n * lanes floats), then the backward pass with its
// running value in k (lanes floats), each position finished as k + (f - centre) on the way. The
// lanes of one position step together: no step waits on another's exponential.
void smoothingLines(float* x, size_t stride, int n, size_t lanes, float* f, float* k, const SmoothingCoefficients& c) {
#if defined(__SSE2__)
    const SmoothingStep4 step4(c);
    const __m128 q4 = _mm_set1_ps(c.q), centre4 = _mm_set1_ps(c.centre);
    const size_t wide = lanes & ~size_t(3);
#else
    const size_t wide = 0;
#endif
    for (size_t j = 0; j < lanes; ++j) f[j] = x[j] * c.q;
    for (int i = 1; i < n; ++i) {
        const float* xi = x + i * stride;
        const float* prev = f + (i - 1) * lanes;
        float* fi = f + i * lanes;
        size_t j = 0;
#if defined(__SSE2__)
        for (; j < wide; j += 4) _mm_storeu_ps(fi + j, step4(_mm_loadu_ps(xi + j), _mm_loadu_ps(prev + j)));
#endif
        for (; j < lanes; ++j) fi[j] = smoothingStep(xi[j], prev[j], c);
    }
    for (int i = n - 1; i >= 0; --i) {
        float* xi = x + i * stride;
        const float* fi = f + i * lanes;
        const bool last = i == n - 1;
        size_t j = 0;
#if defined(__SSE2__)
        for (; j < wide; j += 4) {
            const __m128 xj = _mm_loadu_ps(xi + j);
            const __m128 kj = last ? _mm_mul_ps(xj, q4) : step4(xj, _mm_loadu_ps(k + j));
            _mm_storeu_ps(k + j, kj);
            _mm_storeu_ps(xi + j, _mm_add_ps(kj, _mm_sub_ps(_mm_loadu_ps(fi + j), _mm_mul_ps(xj, centre4))));
        }
#endif
        for (; j < lanes; ++j) {
            const float kj = last ? xi[j] * c.q : smoothingStep(xi[j], k[j], c);
            k[j] = kj;
            xi[j] = kj + (fi[j] - xi[j] * c.centre);
        }
    }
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

// The picture as floats, rows of w pixels, filtered in blocks of lines: a block of adjacent
// columns in place (a row of the block is a position of its lines, contiguous), a block of rows
// gathered into a buffer the same way round and put back. One copy of the picture (12 bytes a
// pixel) and, per thread, a block's lines and forward copy.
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
    void filterRows(const SmoothingCoefficients& c) {
        constexpr size_t C = kSmoothingChannels;
        const int blocks = (h_ + kSmoothingRowBlock - 1) / kSmoothingRowBlock;
        smoothingParallel(blocks, threads_, [&](int b, int e) {
            const size_t most = kSmoothingRowBlock * C, n = static_cast<size_t>(w_);
            std::unique_ptr<float[]> lines(new float[n * most]), f(new float[n * most]), k(new float[most]);
            for (int block = b; block < e; ++block) {
                const int y0 = block * kSmoothingRowBlock, rows = std::min(kSmoothingRowBlock, h_ - y0);
                const size_t lanes = static_cast<size_t>(rows) * C;
                for (int r = 0; r < rows; ++r)
                    for (size_t i = 0; i < n; ++i) std::copy_n(at(static_cast<int>(i), y0 + r), C, &lines[i * lanes + r * C]);
                smoothingLines(lines.get(), lanes, w_, lanes, f.get(), k.get(), c);
                for (int r = 0; r < rows; ++r)
                    for (size_t i = 0; i < n; ++i) std::copy_n(&lines[i * lanes + r * C], C, at(static_cast<int>(i), y0 + r));
            }
        });
    }
    void filterColumns(const SmoothingCoefficients& c) {
        constexpr size_t C = kSmoothingChannels;
        const int blocks = (w_ + kSmoothingColumnBlock - 1) / kSmoothingColumnBlock;
        smoothingParallel(blocks, threads_, [&](int b, int e) {
            const size_t most = kSmoothingColumnBlock * C;
            std::unique_ptr<float[]> f(new float[static_cast<size_t>(h_) * most]), k(new float[most]);
            for (int block = b; block < e; ++block) {
                const int x0 = block * kSmoothingColumnBlock, columns = std::min(kSmoothingColumnBlock, w_ - x0);
                smoothingLines(at(x0, 0), static_cast<size_t>(w_) * C, h_, static_cast<size_t>(columns) * C, f.get(), k.get(), c);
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
    const SmoothingCoefficients c(deviation, 1 - spatialDecay);
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    // Rows then columns into a copy, then columns then rows in place, one order after the other
    // with the whole team, each with one float copy of the picture (12 bytes a pixel, 6.75 MB for
    // a 750 x 750 square); the two results averaged.
    std::vector<uint8_t> rowsFirst(rgba, rgba + bytes);
    {
        SmoothingPicture picture(rowsFirst.data(), w, h, threads);
        picture.filterRows(c);
        picture.filterColumns(c);
        picture.store(rowsFirst.data());
    }
    {
        SmoothingPicture picture(rgba, w, h, threads);
        picture.filterColumns(c);
        picture.filterRows(c);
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
