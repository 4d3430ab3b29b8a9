// Skin smoothing and whitening: the curve's values, level 0 as no whitening, smoothing that
// flattens texture but keeps an edge, the same bytes on any number of threads, levels that do
// not accumulate, calls from several threads at once, and pictures packed while the screen is
// covered that come back to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "app/photo/ZRPicBeautifyService.h"
#include "phone/foundation/RunLoop.h"

namespace {

// Dark noisy skin on the left, bright noisy skin on the right: texture to flatten, an edge to keep.
phone::ImagePtr beautifyTestPhoto(int w, int h) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> noise(-8, 8);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const int base = x < w / 2 ? 60 : 200;
            p[0] = static_cast<uint8_t>(base + noise(rng));
            p[1] = static_cast<uint8_t>(base - 20 + noise(rng));
            p[2] = static_cast<uint8_t>(base - 30 + noise(rng));
            p[3] = 255;
        }
    return phone::Image::fromRGBA(w, h, px.data());
}

double spread(const std::vector<uint8_t>& px, int w, int x0, int x1, int h) {
    double sum = 0, sq = 0, n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = x0; x < x1; ++x) {
            const double v = px[(static_cast<size_t>(y) * w + x) * 4];
            sum += v;
            sq += v * v;
            ++n;
        }
    const double mean = sum / n;
    return std::sqrt(sq / n - mean * mean);
}

// The recursion written plainly, one channel at a time, walking columns in place: in single
// precision with the service's exponential, what its faster arrangement (lines in step, blocks,
// threads) must equal to the bit; in double precision with std::exp, what it must stay within
// a level of.
template <class Real>
void referenceLine(Real* f, Real* c, Real* k, int n, size_t stride, double sigma, double d) {
    const bool single = sizeof(Real) == sizeof(float);
    const Real g = static_cast<Real>(-0.5 / (sigma * sigma)), dd = static_cast<Real>(d), q = static_cast<Real>(1 / (1 + d)),
               onePlusD = static_cast<Real>(1 + d), centre = static_cast<Real>((1 - d) / (1 + d));
    auto step = [&](Real x, Real prev) {
        const Real t = x - onePlusD * prev;
        const Real a = t * (g * t);
        const Real w = (single ? static_cast<Real>(ZRPicBeautifyService::smoothingExp(static_cast<float>(a))) : std::exp(a)) * dd;
        return prev * w + x * (1 - w) * q;
    };
    for (int ch = 0; ch < 3; ++ch) {
        f[ch] = f[ch] * q;
        for (int i = 1; i < n; ++i) f[i * stride + ch] = step(f[i * stride + ch], f[(i - 1) * stride + ch]);
        for (int i = 0; i < n; ++i) c[i * stride + ch] = c[i * stride + ch] * centre;
        k[(n - 1) * stride + ch] = k[(n - 1) * stride + ch] * q;
        for (int i = n - 2; i >= 0; --i) k[i * stride + ch] = step(k[i * stride + ch], k[(i + 1) * stride + ch]);
    }
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 3; ++ch) k[i * stride + ch] += f[i * stride + ch] - c[i * stride + ch];
}

template <class Real>
std::vector<uint8_t> referenceOrder(const std::vector<uint8_t>& in, int w, int h, bool rowsFirst, double sigma, double d) {
    std::vector<Real> c(in.begin(), in.end()), f = c, k = c;
    auto rows = [&] {
        for (int y = 0; y < h; ++y) {
            const size_t at = static_cast<size_t>(y) * w * 4;
            referenceLine(&f[at], &c[at], &k[at], w, 4, sigma, d);
        }
    };
    auto columns = [&] {
        for (int x = 0; x < w; ++x) referenceLine(&f[x * 4], &c[x * 4], &k[x * 4], h, static_cast<size_t>(w) * 4, sigma, d);
    };
    if (rowsFirst) rows(); else columns();
    c = f = k;
    if (rowsFirst) columns(); else rows();
    std::vector<uint8_t> out = in;
    for (size_t i = 0; i < out.size(); ++i)
        if (i % 4 != 3) out[i] = static_cast<uint8_t>(k[i]);
    return out;
}

template <class Real>
std::vector<uint8_t> referenceSmoothing(const std::vector<uint8_t>& in, int w, int h, double sigma, double d) {
    std::vector<uint8_t> a = referenceOrder<Real>(in, w, h, true, sigma, d), b = referenceOrder<Real>(in, w, h, false, sigma, d);
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>((a[i] + b[i]) >> 1);
    return a;
}

class ZRPicBeautifyServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(0);
    }
    void TearDown() override { phone::RunLoop::main().reset(); }
};

TEST_F(ZRPicBeautifyServiceTest, TheCurveKeepsTheEndsAndLiftsTheMiddle) {
    const int values[] = {0, 1, 64, 128, 200, 254, 255};
    const int base2[] = {0, 1, 82, 149, 213, 254, 255};
    const int base7[] = {0, 3, 120, 182, 228, 254, 255};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ZRPicBeautifyService::clam(int(ZRPicBeautifyService::changeOldValue(values[i], 2.0f) * 255)), base2[i]) << values[i];
        EXPECT_EQ(ZRPicBeautifyService::clam(int(ZRPicBeautifyService::changeOldValue(values[i], 7.0f) * 255)), base7[i]) << values[i];
    }
    EXPECT_EQ(ZRPicBeautifyService::clam(-3), 0);
    EXPECT_EQ(ZRPicBeautifyService::clam(300), 255);
}

TEST_F(ZRPicBeautifyServiceTest, LevelZeroIsNoWhiteningAndLevelFiveLiftsGreyTo182) {
    ZRPicBeautifyService service(phone::Image::withColor(phone::Color(128 / 255.0, 128 / 255.0, 128 / 255.0, 1), phone::Size(40, 40)));
    auto none = service.whiteWithBeta(0);
    ASSERT_TRUE(none);
    EXPECT_NEAR(none->pixelColor(20, 20).red * 255, 128, 1) << "the slider at rest changes nothing";
    auto white = service.whiteWithBeta(5);
    ASSERT_TRUE(white);
    EXPECT_NEAR(white->pixelColor(20, 20).red * 255, 182, 1);
    EXPECT_TRUE(white->isOpaque());
    EXPECT_DOUBLE_EQ(service.currentBeta(), 5);
    // Whitening twice works on the same smoothing result: no accumulation.
    auto again = service.whiteWithBeta(5);
    EXPECT_EQ(again->rgbaPixels(), white->rgbaPixels());
    // No smoothing (decay 0.5) keeps the stored level; back at level 0 it is the photo.
    EXPECT_NEAR(service.moPiWithDeviation(30, 0.5)->pixelColor(3, 3).red * 255, 182, 1);
    service.whiteWithBeta(0);
    EXPECT_NEAR(service.moPiWithDeviation(30, 0.5)->pixelColor(3, 3).red * 255, 128, 1);
}

TEST_F(ZRPicBeautifyServiceTest, SmoothingFlattensTextureAndKeepsTheEdge) {
    const int w = 120, h = 80;
    auto photo = beautifyTestPhoto(w, h);
    ZRPicBeautifyService service(photo);
    const std::vector<uint8_t> before = photo->premultipliedRGBAPixels();
    ASSERT_TRUE(service.moPiWithDeviation(30, 0.1));
    const std::vector<uint8_t> after = service.dealedMoPiRawData();
    // Inside each half the noise mostly goes.
    EXPECT_LT(spread(after, w, 5, w / 2 - 5, h), spread(before, w, 5, w / 2 - 5, h) * 0.5);
    EXPECT_LT(spread(after, w, w / 2 + 5, w - 5, h), spread(before, w, w / 2 + 5, w - 5, h) * 0.5);
    // Across the edge the step stays: a few pixels either side still differ by most of 140.
    const size_t row = static_cast<size_t>(h / 2) * w;
    EXPECT_GT(int(after[(row + w / 2 + 2) * 4]) - int(after[(row + w / 2 - 3) * 4]), 110);
    // Alpha is untouched.
    for (size_t i = 3; i < after.size(); i += 4) ASSERT_EQ(after[i], 255);
}

TEST_F(ZRPicBeautifyServiceTest, AUniformPhotoComesOutUnchangedAtEveryLevel) {
    auto photo = phone::Image::withColor(phone::Color(0.8, 0.6, 0.5, 1), phone::Size(33, 17));
    ZRPicBeautifyService service(photo);
    for (double decay : {0.1, 0.2, 0.3, 0.4, 0.5}) {
        service.moPiWithDeviation(30, decay);
        EXPECT_EQ(service.dealedMoPiRawData(), photo->premultipliedRGBAPixels()) << decay;
    }
}

TEST_F(ZRPicBeautifyServiceTest, LevelsDoNotAccumulateAndThreadsDoNotChangeABit) {
    auto photo = beautifyTestPhoto(64, 48);
    ZRPicBeautifyService a(photo), b(photo);
    a.moPiWithDeviation(30, 0.1);
    a.moPiWithDeviation(30, 0.3);
    b.moPiWithDeviation(30, 0.3);
    EXPECT_EQ(a.dealedMoPiRawData(), b.dealedMoPiRawData()) << "button 2 after 4 is button 2";

    std::vector<uint8_t> one = photo->premultipliedRGBAPixels(), many = one;
    ZRPicBeautifyService::smoothRGBA(one.data(), 64, 48, 30, 0.2, 1);
    ZRPicBeautifyService::smoothRGBA(many.data(), 64, 48, 30, 0.2, 7);
    EXPECT_EQ(one, many);
}

TEST_F(ZRPicBeautifyServiceTest, SmoothingIsThePlainRecursionToTheBit) {
    // Wider and taller than a block of lines, with a part block left over each way.
    const int w = 37, h = 23;
    auto photo = beautifyTestPhoto(w, h);
    std::vector<uint8_t> px = photo->premultipliedRGBAPixels();
    const std::vector<uint8_t> a = referenceSmoothing<float>(px, w, h, 30, 0.8);
    for (int threads : {1, 3}) {
        std::vector<uint8_t> ours = px;
        ZRPicBeautifyService::smoothRGBA(ours.data(), w, h, 30, 0.2, threads);
        EXPECT_EQ(ours, a) << threads << " threads";
    }
    // Single precision only rounds: within a level of the recursion in double with std::exp.
    const std::vector<uint8_t> exact = referenceSmoothing<double>(px, w, h, 30, 0.8);
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_LE(std::abs(int(a[i]) - int(exact[i])), 1) << i;
        differing += a[i] != exact[i];
    }
    EXPECT_LE(differing, a.size() / 100);
}

TEST_F(ZRPicBeautifyServiceTest, TheExponentialIsGoodToTheLastPlaces) {
    for (float a = -80; a <= 0; a += 0.01f) {
        const double e = std::exp(static_cast<double>(a));
        ASSERT_NEAR(ZRPicBeautifyService::smoothingExp(a), e, e * 2e-7) << a;
    }
    EXPECT_EQ(ZRPicBeautifyService::smoothingExp(0), 1.0f);
    EXPECT_EQ(ZRPicBeautifyService::smoothingExp(-1000), ZRPicBeautifyService::smoothingExp(-80));
}

TEST_F(ZRPicBeautifyServiceTest, APhotoOnePixelWideIsSmoothedAlongItsLengthOnly) {
    // A column of alternating 100/120: rows of one pixel stay, the column is flattened.
    std::vector<uint8_t> px;
    for (int y = 0; y < 40; ++y) px.insert(px.end(), {uint8_t(y % 2 ? 120 : 100), 50, 50, 255});
    std::vector<uint8_t> column = px;
    ZRPicBeautifyService::smoothRGBA(column.data(), 1, 40, 30, 0.1, 1);
    EXPECT_LT(std::abs(int(column[20 * 4]) - int(column[21 * 4])), 10);
    // A single pixel is itself.
    uint8_t dot[4] = {200, 100, 50, 255};
    ZRPicBeautifyService::smoothRGBA(dot, 1, 1, 30, 0.1, 1);
    EXPECT_NEAR(dot[0], 200, 1);
    EXPECT_NEAR(dot[1], 100, 1);
}

TEST_F(ZRPicBeautifyServiceTest, CallsFromSeveralThreadsAtOnceAreSerialised) {
    ZRPicBeautifyService service(beautifyTestPhoto(48, 48));
    std::vector<std::thread> team;
    for (int t = 0; t < 4; ++t)
        team.emplace_back([&, t] {
            for (int i = 0; i < 3; ++i) {
                if ((t + i) % 2) EXPECT_TRUE(service.moPiWithDeviation(30, 0.1 * (1 + (t + i) % 4)));
                else EXPECT_TRUE(service.whiteWithBeta(i % 2 ? 5 : 0));
            }
        });
    for (auto& th : team) th.join();
    EXPECT_EQ(service.dealedMoPiRawData().size(), 48u * 48u * 4u);
}

// Packed, the photo and the smoothing's result come back to the bit, for the calls that read
// them as for an explicit unpack; pictures PNG would not give back exactly stay as they are.
TEST_F(ZRPicBeautifyServiceTest, PackedPicturesComeBackToTheBit) {
    auto opaque = beautifyTestPhoto(64, 48)->withScale(2);
    std::vector<uint8_t> translucentPixels = opaque->premultipliedRGBAPixels();
    translucentPixels[(5 * 64 + 7) * 4 + 3] = 128;
    struct Case {
        const char* name;
        phone::ImagePtr photo;
        bool packs;
    } cases[] = {
        {"opaque, at scale 2", opaque, true},
        {"one pixel half transparent", phone::Image::fromRGBA(64, 48, translucentPixels.data(), 0, true), false},
        {"stored turned", opaque->withOrientation(phone::ImageOrientation::Right), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZRPicBeautifyService service(c.photo);
        service.moPiWithDeviation(30, 0.2);
        const std::vector<uint8_t> smoothed = service.dealedMoPiRawData();
        const std::vector<uint8_t> white = service.whiteWithBeta(5)->premultipliedRGBAPixels();
        const phone::Image* before = service.originalImage().get();

        service.pack(true);
        EXPECT_EQ(service.isPhotoPacked(), c.packs);
        service.unpack();
        const phone::ImagePtr photo = service.originalImage();
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo.get() == before, !c.packs) << "made again only when packed";
        EXPECT_EQ(photo->premultipliedRGBAPixels(), c.photo->premultipliedRGBAPixels());
        EXPECT_EQ(photo->isOpaque(), c.photo->isOpaque());
        EXPECT_EQ(photo->scale(), c.photo->scale());
        EXPECT_EQ(photo->orientation(), c.photo->orientation());
        EXPECT_EQ(service.dealedMoPiRawData(), smoothed);

        // Calls on a packed service work on what it packed.
        service.pack(true);
        EXPECT_EQ(service.whiteWithBeta(5)->premultipliedRGBAPixels(), white);
        EXPECT_FALSE(service.isPhotoPacked());
        service.pack(false);
        EXPECT_FALSE(service.isPhotoPacked()) << "the photo stays when asked to";
        EXPECT_EQ(service.moPiWithDeviation(30, 0.2)->premultipliedRGBAPixels(), service.whiteWithBeta(5)->premultipliedRGBAPixels());
        EXPECT_EQ(service.dealedMoPiRawData(), smoothed);
    }
}

}  // namespace
