/*
 * Downloads pictures, checks them and stores them both as files and as ready textures. A file's
 * name is a hash of its URL, so a later lookup finds the picture without an index. The two halves
 * are joined by the caller: downloadImage hands over the raw reply, failed or not, and the
 * callback passes it to saveDownloadedImage, which does the checking. The hash helpers serve
 * cityHash64, which picks a routine by input length.
 */
#include "app/game/GameImageDownload.h"

#include <cstring>
#include <utility>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLData.h"
#include "quillon/base/QLDirector.h"
#include "quillon/network/QLHttpClient.h"
#include "quillon/network/QLHttpRequest.h"
#include "quillon/network/QLHttpResponse.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLTextureCache.h"

namespace {

// The multipliers of CityHash64. Changing one, or any step below, renames every picture and so
// orphans the files already cached.
constexpr uint64_t k0 = 0xc3a5c85c97cb3127ULL;
constexpr uint64_t k1 = 0xb492b66fbe98f273ULL;
constexpr uint64_t k2 = 0x9ae16a3b2f90404fULL;
constexpr uint64_t k3 = 0xc949d7c7509e6557ULL;

uint64_t fetch64(const char* p) {
    uint64_t v;
    // Copied with memcpy because p can have any alignment; a cast pointer would be undefined
    // behaviour.
    std::memcpy(&v, p, sizeof v);
    return v;
}
uint32_t fetch32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Shift 0 is kept apart because shifting a 64-bit value by 64 is undefined.
uint64_t rotate(uint64_t v, int shift) { return shift == 0 ? v : ((v >> shift) | (v << (64 - shift))); }
// Needs a shift of 1 to 63; its one caller passes a length of 9 to 16.
uint64_t rotateByAtLeast1(uint64_t v, int shift) { return (v >> shift) | (v << (64 - shift)); }
uint64_t shiftMix(uint64_t v) { return v ^ (v >> 47); }
uint64_t hashLen16(uint64_t u, uint64_t v) {
    const uint64_t mul = 0x9ddfea08eb382d69ULL;
    uint64_t a = (u ^ v) * mul;
    a ^= (a >> 47);
    uint64_t b = (v ^ a) * mul;
    b ^= (b >> 47);
    return b * mul;
}

uint64_t hashLen0to16(const char* s, size_t len) {
    // Two 8-byte reads that overlap cover 9 to 16 bytes: for 12 they take bytes 0-7 and 4-11. The
    // 4-byte reads below do the same for 4 to 8.
    if (len > 8) {
        const uint64_t a = fetch64(s);
        const uint64_t b = fetch64(s + len - 8);
        return hashLen16(a, rotateByAtLeast1(b + len, static_cast<int>(len))) ^ b;
    }
    if (len >= 4) {
        const uint64_t a = fetch32(s);
        return hashLen16(len + (a << 3), fetch32(s + len - 4));
    }
    // First, middle and last byte cover lengths 1 to 3; for length 2 the middle and the last are
    // both s[1].
    if (len > 0) {
        const uint8_t a = static_cast<uint8_t>(s[0]);
        const uint8_t b = static_cast<uint8_t>(s[len >> 1]);
        const uint8_t c = static_cast<uint8_t>(s[len - 1]);
        const uint32_t y = static_cast<uint32_t>(a) + (static_cast<uint32_t>(b) << 8);
        const uint32_t z = static_cast<uint32_t>(len) + (static_cast<uint32_t>(c) << 2);
        return shiftMix(y * k2 ^ z * k3) * k2;
    }
    return k2;
}

// Reads the first 16 and the last 16 bytes, which overlap below 32: for 20 they are 0-15 and 4-19.
uint64_t hashLen17to32(const char* s, size_t len) {
    const uint64_t a = fetch64(s) * k1;
    const uint64_t b = fetch64(s + 8);
    const uint64_t c = fetch64(s + len - 8) * k2;
    const uint64_t d = fetch64(s + len - 16) * k0;
    return hashLen16(rotate(a - b, 43) + rotate(c, 30) + d, a + rotate(b ^ k3, 20) - c + len);
}

// Stirs 32 bytes and two seeds into a pair, cheaply; the final hashLen16 calls in cityHash64 do
// the stronger mixing.
std::pair<uint64_t, uint64_t> weakHashLen32WithSeeds(uint64_t w, uint64_t x, uint64_t y, uint64_t z, uint64_t a,
                                                     uint64_t b) {
    a += w;
    b = rotate(b + a + z, 21);
    const uint64_t c = a;
    a += x;
    a += y;
    b += rotate(a, 44);
    return {a + z, b + c};
}
std::pair<uint64_t, uint64_t> weakHashLen32WithSeeds(const char* s, uint64_t a, uint64_t b) {
    return weakHashLen32WithSeeds(fetch64(s), fetch64(s + 8), fetch64(s + 16), fetch64(s + 24), a, b);
}

// Mixes the first 32 and the last 32 bytes in two like rounds, then joins them; for 40 bytes these
// are 0-31 and 8-39.
uint64_t hashLen33to64(const char* s, size_t len) {
    uint64_t z = fetch64(s + 24);
    uint64_t a = fetch64(s) + (len + fetch64(s + len - 16)) * k0;
    uint64_t b = rotate(a + z, 52);
    uint64_t c = rotate(a, 37);
    a += fetch64(s + 8);
    c += rotate(a, 7);
    a += fetch64(s + 16);
    const uint64_t vf = a + z;
    const uint64_t vs = b + rotate(a, 31) + c;
    a = fetch64(s + 16) + fetch64(s + len - 32);
    z = fetch64(s + len - 8);
    b = rotate(a + z, 52);
    c = rotate(a, 37);
    a += fetch64(s + len - 24);
    c += rotate(a, 7);
    a += fetch64(s + len - 16);
    const uint64_t wf = a + z;
    const uint64_t ws = b + rotate(a, 31) + c;
    const uint64_t r = shiftMix((vf + ws) * k2 + (wf + vs) * k0);
    return shiftMix(r * k0 + vs) * k2;
}

}  // namespace

uint64_t cityHash64(const char* s, size_t len) {
    if (len <= 32) return len <= 16 ? hashLen0to16(s, len) : hashLen17to32(s, len);
    if (len <= 64) return hashLen33to64(s, len);
    // The state is seeded from the last 64 bytes, so the tail that the block loop does not reach
    // still counts.
    uint64_t x = fetch64(s + len - 40);
    uint64_t y = fetch64(s + len - 16) + fetch64(s + len - 56);
    uint64_t z = hashLen16(fetch64(s + len - 48) + len, fetch64(s + len - 24));
    auto v = weakHashLen32WithSeeds(s + len - 64, len, z);
    auto w = weakHashLen32WithSeeds(s + len - 32, y + k1, x);
    x = x * k1 + fetch64(s);
    // Rounds down to whole blocks, leaving out a last full one that the seeds already covered: 65
    // and 128 both give 64, 129 gives 128. With more than 64 bytes it is at least 64, so the loop
    // ends at exactly 0.
    len = (len - 1) & ~static_cast<size_t>(63);
    do {
        x = rotate(x + y + v.first + fetch64(s + 8), 37) * k1;
        y = rotate(y + v.second + fetch64(s + 48), 42) * k1;
        x ^= w.second;
        y += v.first + fetch64(s + 40);
        z = rotate(z + w.first, 33) * k1;
        v = weakHashLen32WithSeeds(s, v.second * k1, x + w.first);
        w = weakHashLen32WithSeeds(s + 32, z + y, fetch64(s + 16));
        std::swap(z, x);
        s += 64;
        len -= 64;
    } while (len != 0);
    return hashLen16(hashLen16(v.first, w.first) + shiftMix(y) * k1 + z, hashLen16(v.second, w.second) + x);
}

std::string imageFileNameForUrl(const std::string& url) {
    // The suffix is fixed whatever the picture's format, and URLs that differ only in their query
    // get separate files.
    return std::to_string(cityHash64(url.data(), url.size())) + ".jpg";
}

void downloadImage(const std::string& url, std::weak_ptr<void> alive, ImageDownloadCallback callback) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    auto* client = quillon::network::HttpClient::getInstance();
    // Returns without running the callback, so a caller must already show something in place of
    // the picture.
    if (!web || !client) return;
    auto* request = new quillon::network::HttpRequest();
    request->setUrl(url.c_str());
    request->setRequestType(quillon::network::HttpRequest::Type::GET);
    request->setResponseCallback([alive = std::move(alive), callback = std::move(callback)](
                                     quillon::network::HttpClient* c, quillon::network::HttpResponse* r) {
        // The request holds only a weak pointer, so a pending download does not keep its owner
        // alive, and a callback that captured the owner is not run after it is gone.
        if (alive.expired() || !callback) return;
        callback(c, r);
    });
    client->send(request);
    // Gives up the reference that came with new.
    request->release();
}

bool saveDownloadedImage(quillon::network::HttpResponse* response, const std::string& path, const std::string& shownAs,
                         bool durable) {
    if (!response || !response->isSucceed() || response->getResponseCode() != 200 || path.empty()) return false;
    const std::vector<char>* body = response->getResponseData();
    // Checked before decoding, so an oversized body never reaches the decoder; exactly
    // kMaxImageBytes still passes.
    if (!body || body->empty() || body->size() > kMaxImageBytes) {
        quillon::log("picture refused: %zu bytes", body ? body->size() : size_t(0));
        return false;
    }
    auto* image = new quillon::Image();
    const bool decodes = image->initWithImageData(reinterpret_cast<const unsigned char*>(body->data()),
                                                  static_cast<ssize_t>(body->size()));
    auto* files = quillon::FileUtils::getInstance();
    bool written = false;
    // Decoding comes before writing, so a reply that is no picture, such as an error page sent
    // with status 200, does not end up in the cache.
    if (!decodes) {
        quillon::log("picture refused: not an image");
    } else if (files) {
        quillon::Data data;
        // The body belongs to the response, while the durable write takes its data by move, hence
        // a copy.
        data.copy(reinterpret_cast<const unsigned char*>(body->data()), static_cast<ssize_t>(body->size()));
        written = durable ? files->writeDataToFile(std::move(data), path) : files->writeCacheFile(data, path);
    }
    // The picture decoded once: the texture that shows it is made from it, not from the file again.
    auto* director = quillon::Director::getInstanceIfExists();
    auto* cache = director ? director->getTextureCache() : nullptr;
    // Only a written picture becomes a texture, so the cache does not show one that has no file
    // behind it.
    if (written && cache && !shownAs.empty()) {
        // The cache's key for a name: the full path the search paths give it.
        const std::string key = files->fullPathForFilename(shownAs);
        if (!key.empty()) cache->addImage(image, key);
    }
    image->release();
    // True means the file was written, even when no texture was made because shownAs was empty or
    // no director exists.
    return written;
}
