// Files of every format with bytes changed at random (a fixed seed): decoding may succeed or
// fail, but must never read or write outside its buffers (run under the sanitizers to see it).
#include <gtest/gtest.h>

#include <random>

#include "PlatformTestSupport.h"
#include "quillon/platform/QLImage.h"

using namespace quillon;
using namespace platform_test;

using Mutations = PlatformTest;

TEST_F(Mutations, ChangedBytesNeverBreakTheDecoders) {
    const std::string src = root + "/m.png";
    ASSERT_TRUE(run("convert -size 20x12 gradient:red-blue -alpha set -channel A -fx 'i/w' +channel PNG32:" + src));
    std::vector<std::string> files;
    for (const char* out : {"m.jpg", "m.tif", "m.tga", "m.dds", "m.webp", "m.gif"}) {
        const std::string path = root + "/" + out;
        std::string args = std::string(out) == "m.tga" ? " -compress RLE " : " ";
        if (std::string(out) == "m.dds") args = " -define dds:compression=dxt5 -define dds:mipmaps=2 ";
        ASSERT_TRUE(run("convert " + src + args + path)) << out;
        files.push_back(readFile(path));
    }
    files.push_back(readFile(src));
    // Texture containers by hand: PVR v2 (RGBA4444, 8 x 8, mipmaps), PVR v3 (ETC1), KTX (ATC), PKM.
    auto le = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
    };
    std::string pvr2;
    for (uint32_t v : {52u, 8u, 8u, 4u, 0x10u, 170u, 16u, 0u, 0u, 0u, 0u}) le(pvr2, v);
    pvr2 += "PVR!";
    le(pvr2, 1);
    pvr2 += std::string(170, '\x11');
    files.push_back(pvr2);
    std::string pvr3("PVR\x03", 4);
    for (uint32_t v : {0u, 6u, 0u, 0u, 0u, 8u, 8u, 1u, 1u, 1u, 2u, 0u}) le(pvr3, v);
    pvr3 += std::string(40, '\x22');
    files.push_back(pvr3);
    std::string ktx("\xabKTX 11\xbb\r\n\x1a\n", 12);
    for (uint32_t v : {0x04030201u, 0u, 1u, 0u, 0x87EEu, 0u, 8u, 8u, 0u, 0u, 1u, 2u, 0u}) le(ktx, v);
    le(ktx, 64);
    ktx += std::string(64, '\x33');
    le(ktx, 16);
    ktx += std::string(16, '\x44');
    files.push_back(ktx);
    std::string pkm("PKM 10\0\0\0\x08\0\x08\0\x07\0\x07", 16);
    pkm += std::string(32, '\x55');
    files.push_back(pkm);

    std::mt19937 rng(20261215);
    int decoded = 0;
    for (const auto& original : files) {
        for (int round = 0; round < 150; ++round) {
            std::string bytes = original;
            const int changes = 1 + int(rng() % 4);
            for (int c = 0; c < changes; ++c) {
                // Mostly the header, where sizes and offsets live.
                const size_t span = round % 3 == 0 ? bytes.size() : std::min<size_t>(bytes.size(), 128);
                bytes[rng() % span] = char(rng());
            }
            if (round % 5 == 0) bytes.resize(rng() % bytes.size() + 1);
            Image* img = new Image();
            {
                LogLines log;
                if (img->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), ssize_t(bytes.size())))
                    ++decoded;
            }
            img->release();
        }
    }
    EXPECT_GT(decoded, 0);
}
