// Pixel conversion byte for byte, uploads in every format read back from a real frame, the
// failure paths of texture creation, the texture atlas, and the texture cache's loader thread.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "RendererTestSupport.h"
#include "tests/support/FailingRealloc.h"
#include "phone/graphics/Image.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLQuadCommand.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"
#include "quillon/renderer/QLTextureCache.h"
#include "quillon/renderer/QLTextureCube.h"

using namespace quillon;
using namespace quillon::test;
using PF = Texture2D::PixelFormat;

namespace {

// Runs one conversion and returns its bytes as a vector, so a case can be compared by value. The
// call hands back either a new block or the input pointer itself; both are copied first, and the
// pixel format it returns goes to the caller through result.
std::vector<unsigned char> convert(const std::vector<unsigned char>& in, PF from, PF to, PF* result) {
    unsigned char* out = nullptr;
    ssize_t len = 0;
    *result = Texture2D::convertDataToFormat(in.data(), static_cast<ssize_t>(in.size()), from, to, &out, &len);
    std::vector<unsigned char> bytes(out, out + len);
    // When nothing was converted, out is the input's own storage, which belongs to the vector;
    // freeing it here would corrupt the heap. Any other pointer is a block of the conversion's
    // own, released with free to match how it was allocated.
    if (out != in.data()) free(out);
    return bytes;
}

// Lays a 16-bit pixel out in the host's byte order, the way a uint16_t sits in memory. On a
// little-endian machine 0xCE59 becomes {0x59, 0xCE}, so the tables can give packed pixels as plain
// hex words.
std::vector<unsigned char> word(uint16_t w) {
    unsigned char b[2];
    memcpy(b, &w, 2);
    return {b[0], b[1]};
}

}  // namespace

// Packed targets keep the top bits of each channel. For grey 200, RGB565 takes 200 >> 3 = 25, 200
// >> 2 = 50 and 25 again: 25 << 11 | 50 << 5 | 25 = 0xCE59. RGBA5551 takes 25 three times and an
// alpha bit: 25 << 11 | 25 << 6 | 25 << 1 | 1 = 0xCE73.
TEST(PixelConversion, ConvertsEachSupportedPairByteForByte) {
    struct Case {
        PF from;
        std::vector<unsigned char> in;
        PF to;
        std::vector<unsigned char> out;
    };
    // The one-bit alpha is the top bit of the source's alpha: 200 sets it, 127 leaves it clear.
    // The small grey cases pin the rounding of the weighted sum: with weights 0.299, 0.587 and
    // 0.114, red 1 gives 0.299 and ends at 0, red 2 gives 0.598 and ends at 1, and blue 5 gives
    // 0.57 and ends at 1. Truncation would turn the last two into 0.
    const std::vector<Case> cases = {
        {PF::I8, {200}, PF::RGBA8888, {200, 200, 200, 255}},
        {PF::I8, {200}, PF::RGB888, {200, 200, 200}},
        {PF::I8, {200}, PF::RGB565, word(0xCE59)},
        {PF::I8, {200}, PF::AI88, {200, 255}},
        {PF::I8, {200}, PF::RGBA4444, word(0xCCCF)},
        {PF::I8, {200}, PF::RGBA5551, word(0xCE73)},
        {PF::AI88, {200, 100}, PF::RGBA8888, {200, 200, 200, 100}},
        {PF::AI88, {200, 100}, PF::RGB888, {200, 200, 200}},
        {PF::AI88, {200, 100}, PF::RGB565, word(0xCE59)},
        {PF::AI88, {200, 100}, PF::A8, {100}},
        {PF::AI88, {200, 100}, PF::I8, {200}},
        {PF::AI88, {200, 100}, PF::RGBA4444, word(0xCCC6)},
        {PF::AI88, {200, 200}, PF::RGBA5551, word(0xCE73)},
        {PF::AI88, {200, 100, 7}, PF::I8, {200}},  // a trailing half pixel is ignored
        {PF::RGB888, {255, 128, 0}, PF::RGBA8888, {255, 128, 0, 255}},
        {PF::RGB888, {255, 128, 0}, PF::RGB565, word(0xFC00)},
        {PF::RGB888, {255, 128, 0}, PF::RGBA4444, word(0xF80F)},
        {PF::RGB888, {255, 128, 0}, PF::RGBA5551, word(0xFC01)},
        {PF::RGB888, {255, 255, 255}, PF::I8, {255}},
        {PF::RGB888, {1, 0, 0}, PF::I8, {0}},
        {PF::RGB888, {2, 0, 0}, PF::AI88, {1, 255}},
        {PF::RGB888, {0, 0, 5}, PF::I8, {1}},
        {PF::RGBA8888, {255, 128, 0, 127}, PF::RGBA5551, word(0xFC00)},
        {PF::RGBA8888, {255, 128, 0, 127}, PF::RGB888, {255, 128, 0}},
        {PF::RGBA8888, {255, 128, 0, 127}, PF::RGB565, word(0xFC00)},
        {PF::RGBA8888, {255, 128, 0, 127}, PF::A8, {127}},
        {PF::RGBA8888, {255, 255, 255, 127}, PF::I8, {255}},
        {PF::RGBA8888, {255, 255, 255, 127}, PF::AI88, {255, 127}},
        {PF::RGBA8888, {255, 128, 0, 127}, PF::RGBA4444, word(0xF807)},
    };
    for (const auto& c : cases) {
        PF result;
        EXPECT_EQ(convert(c.in, c.from, c.to, &result), c.out)
            << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to);
        // The returned format is what tells a caller how to read the bytes, so it is checked apart
        // from them; a pass-through would return c.from here.
        EXPECT_EQ(result, c.to);
    }
}

// Covers four reasons for not converting: equal formats, AUTO as the target, and two pairs without
// a conversion. In each the caller gets the source format back rather than the one it asked for,
// so it has to go by the return value and not by its request.
TEST(PixelConversion, PassesTheSourceThroughWhenNothingConverts) {
    const std::vector<unsigned char> rgb = {1, 2, 3};
    for (auto [from, to] : {std::pair{PF::RGB888, PF::RGB888}, std::pair{PF::RGB888, PF::AUTO},
                            std::pair{PF::RGB888, PF::A8}, std::pair{PF::BGRA8888, PF::RGBA8888}}) {
        unsigned char* out = nullptr;
        ssize_t len = 0;
        EXPECT_EQ(Texture2D::convertDataToFormat(rgb.data(), 3, from, to, &out, &len), from);
        // Pointer identity is the signal that no block was allocated. A caller that frees out
        // without this comparison would free its own input.
        EXPECT_EQ(out, rgb.data());
        EXPECT_EQ(len, 3);
    }
}

// The alignment is the largest of 8, 4, 2 and 1 that divides the bytes in a row: 64 x 4 = 256
// gives 8, 100 x 3 = 300 gives 4, 3 x 2 = 6 gives 2, and 101 x 3 = 303 gives 1.
TEST(PixelFormats, BitsPerPixelAndUnpackAlignmentFollowTheTable) {
    EXPECT_EQ(Texture2D::bitsPerPixelForFormat(PF::NONE), 0u);
    EXPECT_EQ(Texture2D::bitsPerPixelForFormat(PF::AUTO), 0u);
    EXPECT_EQ(Texture2D::bitsPerPixelForFormat(PF::AI88), 16u);
    EXPECT_EQ(Texture2D::bitsPerPixelForFormat(PF::PVRTC2_RGB), 2u);
    EXPECT_EQ(Texture2D::bitsPerPixelForFormat(PF::PVRTC2_RGBA), 2u);
    EXPECT_EQ(Texture2D::getPixelFormatInfoMap().size(), 13u);
    // The table's alpha flag is false even for the alpha-only format, so code can't use it to find
    // out whether a format stores alpha.
    EXPECT_FALSE(Texture2D::getPixelFormatInfoMap().at(PF::A8).alpha);
    EXPECT_EQ(Texture2D::unpackAlignmentFor(64, PF::RGBA8888), 8);
    EXPECT_EQ(Texture2D::unpackAlignmentFor(100, PF::RGB888), 4);
    EXPECT_EQ(Texture2D::unpackAlignmentFor(3, PF::RGB565), 2);
    EXPECT_EQ(Texture2D::unpackAlignmentFor(101, PF::RGB888), 1);
}

// Adds to the frame fixture a way to see what a texture really holds on the GPU: draw it, then
// read a pixel back. The checks thus cover upload, sampling and blending together, not just return
// values.
class Textures : public GLFrameTest {
protected:
    // Draws the texture over the whole frame (cleared to transparent black, so premultiplied
    // blending leaves the sampled colour as it is) and reads the middle pixel.
    RGBA drawn(Texture2D* texture) {
        GLProgramState* state =
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        ColoredTexturedQuad q;
        // White vertices multiply the sampled colour by one, so the pixel read back is the texel's
        // own colour.
        const Color4B white(255, 255, 255, 255);
        // Positions run from -1 to 1 and the command gets an identity matrix, so the quad fills
        // the frame. Texture row 0 is at the top: v is 0 on the upper corners and 1 on the lower
        // ones.
        q.topLeft = {Vec3(-1, 1, 0), white, {0, 0}};
        q.bottomLeft = {Vec3(-1, -1, 0), white, {0, 1}};
        q.topRight = {Vec3(1, 1, 0), white, {1, 0}};
        q.bottomRight = {Vec3(1, -1, 0), white, {1, 1}};
        QuadCommand cmd;
        cmd.init(0, texture->getName(), state, BlendFunc::PREMULTIPLIED_OVER, &q, 1, Mat4(), 0);
        renderer->setClearColor(Color4F(0, 0, 0, 0));
        renderer->clear();
        // The command is queued by address and refers to q, so both locals have to stay alive
        // until render() returns.
        renderer->addCommand(&cmd);
        renderer->render();
        return pixel(32, 32);
    }
};

// Each format goes through the same steps: fill four texels, upload, check the recorded format,
// draw, compare. The expected colours are what the packed bits expand to, not the orange they came
// from.
TEST_F(Textures, UploadsEveryUncompressedFormatAndSamplesTheColour) {
    // One orange, half-transparent texel (255, 128, 0, 127) in each layout, 2 x 2 texels.
    struct Case {
        PF format;
        std::vector<unsigned char> texel;
        RGBA expect;
        int tolerance;
    };
    // A channel of n bits expands as value / (2^n - 1) x 255. Green in 0xFC00 is 32 of 63 as
    // RGB565, about 130, but 16 of 31 as RGBA5551, about 132; in 0xF807 it is 8 of 15, which is
    // 136, and alpha 7 of 15 is 119. The tolerances absorb the rounding of the GPU. A8 samples as
    // black with alpha, I8 as opaque grey.
    const std::vector<Case> cases = {
        {PF::RGBA8888, {255, 128, 0, 127}, {255, 128, 0, 127}, 1},
        {PF::RGB888, {255, 128, 0}, {255, 128, 0, 255}, 1},
        {PF::RGB565, word(0xFC00), {255, 130, 0, 255}, 3},
        {PF::RGBA4444, word(0xF807), {255, 136, 0, 119}, 3},
        {PF::RGBA5551, word(0xFC00), {255, 132, 0, 0}, 5},
        {PF::A8, {127}, {0, 0, 0, 127}, 1},
        {PF::I8, {200}, {200, 200, 200, 255}, 1},
        {PF::AI88, {200, 127}, {200, 200, 200, 127}, 1},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> data;
        // Rows are packed without padding. Two RGB888 texels make a 6-byte row, so under GL's
        // default unpack alignment of 4 the second row would be read from byte 8 instead of byte
        // 6; the upload has to set the alignment to suit.
        for (int i = 0; i < 4; ++i) data.insert(data.end(), c.texel.begin(), c.texel.end());
        auto* t = new Texture2D();
        ASSERT_TRUE(t->initWithData(data.data(), static_cast<ssize_t>(data.size()), c.format, 2, 2, Size(2, 2)))
            << static_cast<int>(c.format);
        EXPECT_EQ(t->getPixelFormat(), c.format);
        EXPECT_TRUE(near(drawn(t), c.expect, c.tolerance)) << "format " << static_cast<int>(c.format);
        t->release();
    }
}

// The image is RGBA8888 and the request RGBA4444, so the pixels are converted on the way. Green
// 128 >> 4 = 8 comes back as 8 / 15 x 255 = 136, which shows that the texture really holds four
// bits a channel.
TEST_F(Textures, ImagesConvertToTheRequestedFormatBeforeUpload) {
    unsigned char rgba[4 * 4];
    for (int i = 0; i < 4; ++i) {
        rgba[i * 4] = 255, rgba[i * 4 + 1] = 128, rgba[i * 4 + 2] = 0, rgba[i * 4 + 3] = 255;
    }
    auto* image = new Image();
    // The last three arguments are width, height and bits per component; 2 x 2 texels of four
    // bytes match the 16 bytes passed.
    ASSERT_TRUE(image->initWithRawData(rgba, sizeof rgba, 2, 2, 8));
    auto* t = new Texture2D();
    ASSERT_TRUE(t->initWithImage(image, PF::RGBA4444));
    EXPECT_EQ(t->getPixelFormat(), PF::RGBA4444);
    EXPECT_TRUE(near(drawn(t), {255, 136, 0, 255}, 3));
    // A partial update takes pixels in the texture's own format, so one RGBA4444 texel is two
    // bytes. The temporary vector lives until the end of the full expression, which keeps its
    // data() valid throughout the call.
    EXPECT_TRUE(t->updateSubImage(word(0x0F0F).data(), 0, 0, 1, 1));
    t->release();
    image->release();
}

// Two routes into creation fail on size, one from an image and one from raw data, and both must
// leave the object as if nothing had been loaded: name 0 and format AUTO. The same object is used
// for both, so a failed load also has to leave it fit for another try.
TEST_F(Textures, FailedUploadsReportFailureAndLeaveNoGLName) {
    auto* image = new Image();
    // One texel past the device's limit, whatever that limit is. Keeping the image one row high
    // keeps the buffer small: for a limit of 16384 it is 16385 x 4 = 65540 bytes.
    const int big = Configuration::getInstance()->getMaxTextureSize() + 1;
    std::vector<unsigned char> row(static_cast<size_t>(big) * 4, 255);
    ASSERT_TRUE(image->initWithRawData(row.data(), static_cast<ssize_t>(row.size()), big, 1, 8));
    auto* t = new Texture2D();
    EXPECT_FALSE(t->initWithImage(image)) << "an image beyond the maximum size must not pass for a texture";
    EXPECT_EQ(t->getName(), 0u);

    // GL refuses the level (wider than the device allows): the new name is deleted again.
    EXPECT_FALSE(t->initWithData(row.data(), static_cast<ssize_t>(row.size()), PF::RGBA8888, big, 1, Size()));
    EXPECT_EQ(t->getName(), 0u);
    EXPECT_EQ(t->getPixelFormat(), PF::AUTO);
    // With no GL name there is nothing to update, so the call reports false instead of writing to
    // whatever texture is bound.
    EXPECT_FALSE(t->updateSubImage(row.data(), 0, 0, 1, 1));

    // The cache neither stores nor hands out such a texture.
    TextureCache cache(scheduler);
    EXPECT_EQ(cache.addImage(image, "too-big"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("too-big"), nullptr);
    t->release();
    image->release();
}

// A load builds no program: the texture's default one is taken from the cache when it is first
// asked for, and a program set before that is the one kept.
TEST_F(Textures, TheDefaultProgramIsTakenFromTheCacheWhenFirstAskedFor) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    // The count before the load is the baseline; it is compared rather than assumed to be zero,
    // since the cache is shared by the whole process.
    const size_t built = cache->size();
    const unsigned char texels[4 * 4] = {};
    auto* t = new Texture2D();
    ASSERT_TRUE(t->initWithData(texels, sizeof texels, PF::RGBA8888, 2, 2, Size(2, 2)));
    EXPECT_EQ(cache->size(), built);
    EXPECT_EQ(t->getGLProgram(), cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE));
    // Without this check the comparison above would also hold if both sides were null.
    ASSERT_NE(t->getGLProgram(), nullptr);

    GLProgram* other = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    auto* u = new Texture2D();
    ASSERT_TRUE(u->initWithData(texels, sizeof texels, PF::RGBA8888, 2, 2, Size(2, 2)));
    // Set before anyone has asked for the program, so the later getter has to find this one and
    // not fill in the default.
    u->setGLProgram(other);
    EXPECT_EQ(u->getGLProgram(), other);
    // Loaded again, it draws with the default program again.
    ASSERT_TRUE(u->initWithData(texels, sizeof texels, PF::RGBA8888, 2, 2, Size(2, 2)));
    EXPECT_EQ(u->getGLProgram(), cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE));
    t->release();
    u->release();
}

// Each level halves the one before: 4 x 4 x 4 = 64 bytes, 2 x 2 x 4 = 16, then 1 x 1 x 4 = 4. The
// length beside each pointer has to match its level.
TEST_F(Textures, MipmapChainsUploadEveryLevel) {
    std::vector<unsigned char> l0(4 * 4 * 4, 255), l1(2 * 2 * 4, 255), l2(4, 255);
    MipmapInfo levels[3] = {{l0.data(), 64}, {l1.data(), 16}, {l2.data(), 4}};
    auto* t = new Texture2D();
    ASSERT_TRUE(t->initWithMipmaps(levels, 3, PF::RGBA8888, 4, 4));
    EXPECT_TRUE(t->hasMipmaps());
    GLint minFilter = 0;
    // Reads the parameter of whichever texture is bound to GL_TEXTURE_2D, so this relies on the
    // load leaving the new texture bound; the second query relies on setAliasTexParameters doing
    // the same.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
    t->setAliasTexParameters();
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    // With a mipmap chain the alias filter still has to be one of the mipmap filters; plain
    // GL_NEAREST would make GL sample level 0 alone.
    EXPECT_EQ(minFilter, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(t->getDescription(), "<Texture2D | Name = " + std::to_string(t->getName()) +
                                       " | Dimensions = 4 x 4 | Coordinates = (1.00, 1.00)>");
    t->release();
}

// GL is given a pointer and dimensions but no length, so the length has to be compared with width
// x height x bytes per pixel before the upload. Every refusal leaves the name at 0, and the same
// object then accepts a valid load.
TEST_F(Textures, LevelsShorterThanTheirPixelsAreRefusedBeforeUpload) {
    // 16 bytes claimed as 256 x 256 RGBA: GL would read 256 KiB from them.
    std::vector<unsigned char> small(16, 255);
    auto* t = new Texture2D();
    EXPECT_FALSE(t->initWithData(small.data(), 16, PF::RGBA8888, 256, 256, Size(256, 256)));
    EXPECT_EQ(t->getName(), 0u);
    // The second level of a chain is one byte short.
    std::vector<unsigned char> l0(4 * 4 * 4, 255), l1(2 * 2 * 4, 255);
    MipmapInfo levels[2] = {{l0.data(), 64}, {l1.data(), 15}};
    EXPECT_FALSE(t->initWithMipmaps(levels, 2, PF::RGBA8888, 4, 4));
    // The stated length is right here, but the pointer is null. GL would accept that and allocate
    // a level with undefined contents, so the length check alone doesn't catch it.
    MipmapInfo missing[2] = {{l0.data(), 64}, {nullptr, 16}};
    EXPECT_FALSE(t->initWithMipmaps(missing, 2, PF::RGBA8888, 4, 4));
    EXPECT_EQ(t->getName(), 0u);
    // Exactly enough is enough: RGB888 rows of 3 bytes, unaligned.
    std::vector<unsigned char> rgb(3 * 3 * 3, 9);
    // The 9-byte rows need an unpack alignment of 1. With 4, GL would step 12 bytes from row to
    // row and read 12 + 12 + 9 = 33 bytes out of 27.
    EXPECT_TRUE(t->initWithData(rgb.data(), 27, PF::RGB888, 3, 3, Size(3, 3)));
    t->release();
}

class Atlases : public GLFrameTest {};

TEST_F(Atlases, EditsKeepQuadsInUseContiguousAndRespectTheCapacity) {
    // While this object lives, a failed assertion throws AssertionFailure, which is what lets
    // EXPECT_THROW below observe a broken contract and the test carry on.
    ThrowingAssertions assertions;
    TextureAtlas* atlas = TextureAtlas::createWithTexture(nullptr, 10);
    ASSERT_NE(atlas, nullptr);
    ColoredTexturedQuad q{};
    q.topLeft.position.x = 5;
    // Writing at index 5 of an empty atlas raises the count to 6, index + 1. Quads 0 to 4 were
    // never written but now count as in use, so they have to be zeroed, not leftover memory.
    atlas->updateQuad(&q, 5);
    EXPECT_EQ(atlas->getTotalQuads(), 6);
    EXPECT_EQ(atlas->getQuads()[0].topLeft.position.x, 0);
    q.topLeft.position.x = 9;
    // Inserting at the front moves every quad up by one, taking the marked quad from 5 to 6 and
    // the count to 7; the removal below undoes both.
    atlas->insertQuad(&q, 0);
    EXPECT_EQ(atlas->getQuads()[6].topLeft.position.x, 5);
    atlas->removeQuadAtIndex(0);
    EXPECT_EQ(atlas->getQuads()[5].topLeft.position.x, 5);

    // 6 + 5 = 11 exceeds the capacity of 10. The check has to come before the count changes, as
    // the next line shows; 6 + 4 = 10 just fits.
    EXPECT_THROW(atlas->increaseTotalQuadsWith(5), AssertionFailure);
    EXPECT_EQ(atlas->getTotalQuads(), 6);
    EXPECT_TRUE(atlas->increaseTotalQuadsWith(4));
    EXPECT_EQ(atlas->getTotalQuads(), 10);

    // Shrinking below the quads in use cuts the count to the new capacity. Growing again to 8
    // leaves the count at 3, and the slots gained have to read as zero.
    EXPECT_TRUE(atlas->resizeCapacity(3));
    EXPECT_EQ(atlas->getTotalQuads(), 3);
    EXPECT_TRUE(atlas->resizeCapacity(8));
    EXPECT_EQ(atlas->getQuads()[7].topLeft.position.x, 0);
    EXPECT_EQ(atlas->getDescription(), "<TextureAtlas | totalQuads = 3>");

    // 16-bit indices address 16384 quads at most.
    auto* huge = new TextureAtlas();
    // Four vertices a quad: 16384 quads use vertices 0 to 65535, the whole range of a 16-bit
    // index. One quad more would wrap round to the first vertices.
    EXPECT_THROW(huge->initWithTexture(nullptr, 16385), AssertionFailure);
    huge->release();
}

TEST_F(Atlases, DrawingBeyondTheQuadsInUseIsClamped) {
    TextureAtlas* atlas = TextureAtlas::createWithTexture(nullptr, 4);
    ColoredTexturedQuad q{};
    // Marks the atlas dirty and makes one quad in use, so the count of 100 below has to be cut to
    // 1.
    atlas->updateQuad(&q, 0);
    atlas->drawNumberOfQuads(0, 0);
    EXPECT_TRUE(atlas->isDirty()) << "drawing nothing uploads nothing";
    atlas->drawNumberOfQuads(100, 0);  // would read past the buffers unclamped
    EXPECT_FALSE(atlas->isDirty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Atlases, AGrowThatRunsOutOfMemoryLeavesTheAtlasAsItWas) {
    // Either block may be the one that cannot grow; the indices' failing after the quads grew
    // once freed the quads twice.
    const struct {
        const char* block;
        // The size each block has after growing to 100 quads; six 2-byte indices a quad make 1200
        // bytes. The two sizes differ, so each case picks out one of the two reallocations to
        // fail.
        size_t bytes;
    } cases[] = {{"quads", sizeof(ColoredTexturedQuad) * 100}, {"indices", sizeof(GLushort) * 6 * 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        TextureAtlas* atlas = TextureAtlas::createWithTexture(nullptr, 4);
        ColoredTexturedQuad q{};
        q.topLeft.position.x = 7;
        atlas->updateQuad(&q, 0);
        atlas->updateQuad(&q, 1);
        {
            // Scoped to the failing call alone: the guard is gone before the retry below, which
            // needs memory again. The failure count proves that the intended reallocation was
            // reached, so the refusal did not come from elsewhere.
            quillon_test::FailingRealloc fail(c.bytes);
            EXPECT_FALSE(atlas->resizeCapacity(100));
            EXPECT_EQ(fail.failures(), 1);
        }
        EXPECT_EQ(atlas->getCapacity(), 4);
        EXPECT_EQ(atlas->getTotalQuads(), 2);
        ASSERT_NE(atlas->quadAt(1), nullptr);
        EXPECT_EQ(atlas->quadAt(1)->topLeft.position.x, 7);
        // Index 4 is out of range only while the capacity is 4, so null here confirms that the
        // limit did not move.
        EXPECT_EQ(atlas->quadAt(4), nullptr);
        // Drawing reads both blocks, so one that was freed or left at the wrong size would show
        // here.
        atlas->drawQuads();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        EXPECT_TRUE(atlas->resizeCapacity(100)) << "with memory back the same grow succeeds";
        EXPECT_EQ(atlas->getCapacity(), 100);
        EXPECT_EQ(atlas->quadAt(1)->topLeft.position.x, 7);
        EXPECT_EQ(atlas->quadAt(99)->topLeft.position.x, 0);
    }
}

// Supplies real files for the loader: red.png decodes, broken.png exists but doesn't, and a name
// never written stands for a missing file. These take different routes, since only a file that
// exists gets as far as the decoder.
class TextureCacheTest : public GLFrameTest {
protected:
    void SetUp() override {
        GLFrameTest::SetUp();
        // The process id keeps test processes running side by side from deleting each other's
        // files.
        dir = std::filesystem::temp_directory_path() / ("ql-texcache-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        unsigned char px[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
        phone::Image::fromRGBA(2, 2, px)->writeToFile((dir / "red.png").string());
        std::ofstream((dir / "broken.png").string()) << "not a png";
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        GLFrameTest::TearDown();
    }
    // Runs frames until the cache has nothing pending (the loader works in real time; bounded).
    void drain(TextureCache& cache) {
        // A loader that never finishes ends the wait after 20 seconds instead of hanging the run.
        // Nothing is reported here; the caller's own checks then fail.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (cache.getPendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            // Finished loads are handed over by a scheduled callback, so the pending count falls
            // only while frames are run; sleeping alone would wait for ever.
            scheduler->update(0.016f);
            std::this_thread::yield();
        }
    }
    std::filesystem::path dir;
};

TEST_F(TextureCacheTest, AsyncLoadsDeliverOnTheFrameThreadInRequestOrder) {
    TextureCache cache(scheduler);
    const auto frameThread = std::this_thread::get_id();
    std::vector<Texture2D*> delivered;
    bool allOnFrameThread = true;
    // Touches delivered without a lock, which is sound only because all deliveries come on this
    // thread; the flag records whether that held.
    auto callback = [&](Texture2D* t) {
        allOnFrameThread = allOnFrameThread && std::this_thread::get_id() == frameThread;
        delivered.push_back(t);
    };
    const std::string red = (dir / "red.png").string();
    cache.addImageAsync(red, callback);
    // The same path again while the first request is still pending. Both stay queued, hence the
    // count of 3, yet they end in a single texture.
    cache.addImageAsync(red, callback);
    cache.addImageAsync((dir / "broken.png").string(), callback);
    EXPECT_EQ(cache.getPendingCount(), 3);
    EXPECT_TRUE(delivered.empty()) << "nothing is delivered inside the request";
    drain(cache);
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_TRUE(allOnFrameThread);
    ASSERT_NE(delivered[0], nullptr);
    EXPECT_EQ(delivered[0], delivered[1]) << "the second completion finds the stored texture";
    EXPECT_EQ(delivered[2], nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    // Once the queue is empty the cache takes its callback off the scheduler, so an idle cache
    // costs nothing per frame.
    EXPECT_FALSE(scheduler->isScheduled(QL_SCHEDULE_SELECTOR(TextureCache::addImageAsyncCallBack), &cache));
    EXPECT_GT(delivered[0]->getName(), 0u);

    // Cached now: the callback runs inside the request.
    Texture2D* again = nullptr;
    cache.addImageAsync(red, [&](Texture2D* t) { again = t; });
    EXPECT_EQ(again, delivered[0]);
    // Missing: null at once, nothing pending.
    bool called = false;
    cache.addImageAsync((dir / "missing.png").string(), [&](Texture2D* t) { called = (t == nullptr); });
    EXPECT_TRUE(called);
    EXPECT_EQ(cache.getPendingCount(), 0);
    EXPECT_EQ(cache.getKeyForTexture(delivered[0]), red);
}

TEST_F(TextureCacheTest, DetachedCallbacksStayQuietButTheTextureIsCached) {
    TextureCache cache(scheduler);
    int calls = 0;
    const std::string red = (dir / "red.png").string();
    cache.addImageAsync(red, [&](Texture2D*) { ++calls; });
    cache.addImageAsync(red, [&](Texture2D*) { ++calls; });
    // Called before any frame has run, so neither delivery can have happened yet. Detaching goes
    // by path and silences both requests, but it doesn't cancel the load.
    cache.detachAsyncCallback(red);
    drain(cache);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(cache.getTextureForKey(red), nullptr);
    cache.removeTextureForKey(red);
    EXPECT_EQ(cache.getTextureForKey(red), nullptr);
}

// No frame runs between the request and the release, so the load is never delivered. Where the
// loader stands at that moment depends on timing, and several rounds give more chances to meet it
// at work. A fault would show as a crash or a hang, not as a failed expectation.
TEST_F(TextureCacheTest, DestroyingTheCacheWhileItsLoaderRunsStopsAndJoinsIt) {
    for (int round = 0; round < 3; ++round) {
        auto* cache = new TextureCache(scheduler);
        cache->addImageAsync((dir / "red.png").string(), [](Texture2D*) {});
        cache->release();  // the loader may be decoding right now
    }
    SUCCEED();
}

TEST_F(TextureCacheTest, SynchronousLoadsCacheByFullPathAndReportTheirSize) {
    TextureCache cache(scheduler);
    EXPECT_EQ(cache.getCachedTextureInfo(), "TextureCache dumpDebugInfo: 0 textures, for 0 KB (0.00 MB)\n");
    Texture2D* t = cache.addImage((dir / "red.png").string());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache.addImage((dir / "red.png").string()), t);
    // A file that doesn't decode leaves no entry behind, so the count below stays at 1.
    EXPECT_EQ(cache.addImage((dir / "broken.png").string()), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.getDescription(), "<TextureCache | Number of textures = 1>");
}

TEST_F(TextureCacheTest, CubeMapsTakeSixEqualRGBFacesAndRefuseAnyOther) {
    std::vector<std::string> faces;
    for (int i = 0; i < 6; ++i) {
        unsigned char px[4 * 4 * 4];
        for (int p = 0; p < 16; ++p) {
            // Face i gets red i x 40, from 0 to 200, so the values stay within a byte. Alpha is
            // 255 throughout.
            px[p * 4] = static_cast<unsigned char>(i * 40), px[p * 4 + 1] = 0, px[p * 4 + 2] = 0, px[p * 4 + 3] = 255;
        }
        const std::string path = (dir / ("face" + std::to_string(i) + ".png")).string();
        phone::Image::fromRGBA(4, 4, px)->writeToFile(path);
        faces.push_back(path);
    }
    TextureCube* cube = TextureCube::create(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
    ASSERT_NE(cube, nullptr);
    EXPECT_NE(cube->getName(), 0u);
    // A cube fills in its GL name but not the size and coordinates of the 2D base, so these print
    // as zero.
    EXPECT_EQ(cube->getDescription(), "<Texture2D | Name = " + std::to_string(cube->getName()) +
                                          " | Dimensions = 0 x 0 | Coordinates = (0.00, 0.00)>");

    // A missing face, a broken one and one of another size all refuse the cube.
    EXPECT_EQ(TextureCube::create(faces[0], faces[1], faces[2], faces[3], faces[4], (dir / "nope.png").string()),
              nullptr);
    EXPECT_EQ(TextureCube::create(faces[0], faces[1], faces[2], faces[3], faces[4], (dir / "broken.png").string()),
              nullptr);
    // red.png is a valid image, but 2 x 2 against the 4 x 4 of the others. In each refusal the bad
    // face comes last, after five that load.
    EXPECT_EQ(TextureCube::create(faces[0], faces[1], faces[2], faces[3], faces[4], (dir / "red.png").string()),
              nullptr);
}

TEST_F(TextureCacheTest, NinePatchFilesGetTheInsetsTheirBorderMarks) {
    // An 8 x 8 image whose top row marks columns 2..4 and whose left column marks rows 3..4.
    std::vector<unsigned char> px(8 * 8 * 4, 0);
    // p % 8 is the column and p / 8 the row. Alpha is 0 where either is 0, which leaves the top
    // row and left column clear for the marks drawn next.
    for (int p = 0; p < 64; ++p) px[p * 4] = 200, px[p * 4 + 3] = (p % 8 && p / 8) ? 255 : 0;
    for (int x = 2; x <= 4; ++x) px[x * 4 + 3] = 255;
    for (int y = 3; y <= 4; ++y) px[y * 8 * 4 + 3] = 255;
    const std::string ninePatch = (dir / "button.9.png").string();
    const std::string plain = (dir / "button.png").string();
    phone::Image::fromRGBA(8, 8, px.data())->writeToFile(ninePatch);
    phone::Image::fromRGBA(8, 8, px.data())->writeToFile(plain);

    TextureCache cache(scheduler);
    Texture2D* sync = cache.addImage(ninePatch);
    ASSERT_NE(sync, nullptr);
    ASSERT_TRUE(sync->hasNinePatchInfo());
    // Columns 2 to 4 give x = 2 and width 3, rows 3 to 4 give y = 3 and height 2. The positions
    // count from the image's corner, border included.
    EXPECT_TRUE(sync->getSpriteFrameCapInset(nullptr).equals(Rect(2, 3, 3, 2)));
    EXPECT_FALSE(cache.addImage(plain)->hasNinePatchInfo()) << "only .9.png names are nine-patch images";

    // With the texture still cached the request would be answered at once, and the loader's own
    // nine-patch handling would go untried. The pointer in sync isn't used after this.
    cache.removeAllTextures();
    Texture2D* async = nullptr;
    cache.addImageAsync(ninePatch, [&](Texture2D* t) { async = t; });
    drain(cache);
    ASSERT_NE(async, nullptr);
    ASSERT_TRUE(async->hasNinePatchInfo());
    EXPECT_TRUE(async->getSpriteFrameCapInset(nullptr).equals(Rect(2, 3, 3, 2)));
}

TEST_F(TextureCacheTest, AnAsyncImageThatDecodesButDoesNotUploadIsNeitherCachedNorHandedOut) {
    // Decodes fine, but is wider than the device's textures may be.
    const int wide = Configuration::getInstance()->getMaxTextureSize() + 1;
    std::vector<unsigned char> px(static_cast<size_t>(wide) * 4, 255);
    const std::string path = (dir / "wide.png").string();
    phone::Image::fromRGBA(wide, 1, px.data())->writeToFile(path);
    TextureCache cache(scheduler);
    bool called = false;
    // A marker that is neither null nor a real texture, and is never dereferenced. It tells a
    // delivered null from a callback that never wrote to the variable.
    Texture2D* delivered = reinterpret_cast<Texture2D*>(1);
    cache.addImageAsync(path, [&](Texture2D* t) {
        called = true;
        delivered = t;
    });
    drain(cache);
    EXPECT_TRUE(called);
    EXPECT_EQ(delivered, nullptr);
    EXPECT_EQ(cache.getTextureCount(), 0u);
    EXPECT_EQ(cache.addImage(path), nullptr) << "the synchronous path refuses it too";
    EXPECT_EQ(cache.getTextureCount(), 0u);
}
