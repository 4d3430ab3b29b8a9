#pragma once
// The pixel-format enumeration shared by images and textures. It belongs to the renderer's
// Texture2D; until that class is in the tree, the enumeration is declared here with the same
// name and values, and the renderer's header takes over as soon as it exists.
#if __has_include("quillon/renderer/QLTexture2D.h")
#include "quillon/renderer/QLTexture2D.h"
#else
#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class Texture2D : public Ref {
public:
    enum class PixelFormat {
        NONE = -1,
        AUTO = 0,
        BGRA8888,
        RGBA8888,
        RGB888,
        RGB565,
        A8,
        I8,
        AI88,
        RGBA4444,
        RGB5A1,
        PVRTC4,
        PVRTC4A,
        PVRTC2,
        PVRTC2A,
        ETC,
        S3TC_DXT1,
        S3TC_DXT3,
        S3TC_DXT5,
        ATC_RGB,
        ATC_EXPLICIT_ALPHA,
        ATC_INTERPOLATED_ALPHA,
        DEFAULT = AUTO,
    };
};

NS_QL_END
#endif
