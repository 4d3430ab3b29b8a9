/*
 * Builds a cube map in two passes: all six faces are loaded and checked first, and only then is a
 * GL texture made and filled, so a refused cube leaves no GL object behind. The decoded images
 * live only until the upload is done. Both init and setTexParameters bind the cube on texture unit
 * 0 through the GL state cache and leave that unit's cube binding at 0.
 */
#include "quillon/renderer/QLTextureCube.h"

#include <new>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLGLStateCache.h"

NS_QL_BEGIN

namespace {

// The caller owns the returned image and must release it. Null stands for an unresolved path, a
// failed allocation or a failed decode alike.
Image* loadFaceImage(const std::string& path) {
    const std::string fullpath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullpath.empty()) return nullptr;
    auto* image = new (std::nothrow) Image();
    if (image && !image->initWithImageFile(fullpath)) {
        image->release();
        return nullptr;
    }
    return image;
}

// The face's upload format by its render format: with alpha the image's bytes as they are
// (AUTO), without alpha and with at least 8 bits a pixel as RGB888; fewer bits (the PVRTC
// formats) RGB565, which the cube does not upload.
unsigned char* prepareFaceData(Image* img, Texture2D::PixelFormat& format) {
    const auto& infos = Texture2D::getPixelFormatInfoMap();
    const auto info = infos.find(img->getRenderFormat());
    // A format not in the table counts as having no alpha and 0 bits, which ends in the RGB565
    // case.
    const bool alpha = info != infos.end() && info->second.alpha;
    const int bpp = info != infos.end() ? info->second.bpp : 0;
    if (alpha) {
        format = Texture2D::PixelFormat::AUTO;
    } else if (bpp >= 8) {
        format = Texture2D::PixelFormat::RGB888;
    } else {
        format = Texture2D::PixelFormat::RGB565;
    }
    // The pointer belongs to the image, which must stay alive until the upload has read it.
    return img->getData();
}

}  // namespace

TextureCube::TextureCube() { _imgPath.resize(6); }
TextureCube::~TextureCube() {}

TextureCube* TextureCube::create(const std::string& positive_x, const std::string& negative_x,
                                 const std::string& positive_y, const std::string& negative_y,
                                 const std::string& positive_z, const std::string& negative_z) {
    return createAutoreleased<TextureCube>([&](TextureCube* ret) {
        return ret->init(positive_x, negative_x, positive_y, negative_y, positive_z, negative_z);
    });
}

bool TextureCube::init(const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
                       const std::string& negative_y, const std::string& positive_z, const std::string& negative_z) {
    // This order is that of the GL face targets, on which the upload loop relies.
    _imgPath = {positive_x, negative_x, positive_y, negative_y, positive_z, negative_z};
    std::vector<Image*> images;
    // A failed face is stored as null rather than skipped, so that an index still names its face.
    for (const auto& path : _imgPath) images.push_back(loadFaceImage(path));
    auto releaseAll = [&] {
        for (Image* img : images) QL_SAFE_RELEASE(img);
    };
    // Every face must have pixels in a layout the upload reads correctly (RGB888 or RGBA8888)
    // and the same square size as the first; a short face would be read past its end.
    for (Image* img : images) {
        // The tests run left to right, so a null image stops at the first. images[0] can be read
        // because the loop starts with it and returns if it is null. With a first face of 256 x
        // 256, a later one of 128 x 128 or 256 x 128 is refused.
        const bool usable = img && img->getData() && !img->isCompressed() &&
                            (img->getRenderFormat() == PixelFormat::RGBA8888 ||
                             img->getRenderFormat() == PixelFormat::RGB888) &&
                            img->getWidth() > 0 && img->getWidth() == img->getHeight() &&
                            img->getWidth() == images[0]->getWidth();
        if (!usable) {
            log("quillon: TextureCube: a face is missing or not an RGB888/RGBA8888 image of the cube's size");
            releaseAll();
            return false;
        }
    }

    GLuint handle = 0;
    glGenTextures(1, &handle);
    GL::bindTextureN(0, handle, GL_TEXTURE_CUBE_MAP);
    // Rows are tightly packed. An RGB888 face 5 pixels wide has 15 bytes a row, and GL's default
    // alignment of 4 would step 16, skewing the picture and reading past the end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 6; ++i) {
        Image* img = images[i];
        Texture2D::PixelFormat format = Texture2D::PixelFormat::NONE;
        unsigned char* data = prepareFaceData(img, format);
        // The six face targets are consecutive constants: i = 0 is +x, 1 is -x, 2 is +y, up to 5
        // for -z.
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + i;
        if (format == Texture2D::PixelFormat::RGBA8888 || format == Texture2D::PixelFormat::AUTO) {
            glTexImage2D(target, 0, GL_RGBA, img->getWidth(), img->getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        } else if (format == Texture2D::PixelFormat::RGB888) {
            glTexImage2D(target, 0, GL_RGB, img->getWidth(), img->getHeight(), 0, GL_RGB, GL_UNSIGNED_BYTE, data);
        }
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded, and GL's default minification filter needs mipmaps; without this
    // line the cube would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // OpenGL ES 2.0 also requires clamping to the edge for sizes that are not a power of two.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _name = handle;
    GL::bindTextureN(0, 0, GL_TEXTURE_CUBE_MAP);
    releaseAll();
    return true;
}

// Needs a cube whose init succeeded. As it has no mipmaps, minFilter must be GL_NEAREST or
// GL_LINEAR.
void TextureCube::setTexParameters(const TexParams& texParams) {
    QLASSERT(_name != 0, "setTexParameters");
    if (_name == 0) return;
    GL::bindTextureN(0, _name, GL_TEXTURE_CUBE_MAP);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, texParams.minFilter);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, texParams.magFilter);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, texParams.wrapS);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, texParams.wrapT);
    GL::bindTextureN(0, 0, GL_TEXTURE_CUBE_MAP);
}

NS_QL_END
