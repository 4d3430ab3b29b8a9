#include "quillon/base/QLNinePatchImageParser.h"

#include "quillon/base/QLDirector.h"
#include "quillon/base/QLUtils.h"
#include "quillon/platform/QLImage.h"

NS_QL_BEGIN

namespace {
bool isRGBA8888(const Image* image) {
    return image != nullptr && image->getRenderFormat() == Texture2D::PixelFormat::RGBA8888;
}
}  // namespace

NinePatchImageParser::NinePatchImageParser(Image* image, const Rect& frame, bool rotated) {
    setSpriteFrameInfo(image, frame, rotated);
}

void NinePatchImageParser::setSpriteFrameInfo(Image* image, const Rect& frame, bool rotated) {
    QLASSERT(isRGBA8888(image), "unsupported format, currently only supports rgba8888");
    _image = isRGBA8888(image) ? image : nullptr;
    _imageFrame = frame;
    _isRotated = rotated;
}

void NinePatchImageParser::parseLine(int startOffset, int step, int count, int* start, int* end) const {
    const unsigned char* data = _image->getData();
    *start = 0;
    *end = 0;
    if (count <= 0) return;
    unsigned char lastAlpha = data[startOffset + 3];
    for (int i = 0; i < count; ++i) {
        const unsigned char alpha = data[startOffset + i * step + 3];
        if (alpha != lastAlpha) {
            if (alpha != 0) {
                *start = i;
            } else {
                *end = i;
                break;
            }
        }
        lastAlpha = alpha;
    }
    // A run still open at the line's last pixel ends with the line, not at 0: an end of 0 would
    // put it before its start and give a negative inset.
    if (*end == 0 && lastAlpha != 0) *end = count;
}

Rect NinePatchImageParser::parseCapInset() const {
    if (_image == nullptr) return Rect::ZERO;
    const int imageWidth = _image->getWidth();
    const int imageHeight = _image->getHeight();
    // A sheet's frame rectangle comes from a data file: any float.
    const int frameX = utils::clampToInt(_imageFrame.origin.x);
    const int frameY = utils::clampToInt(_imageFrame.origin.y);
    const int storedWidth = utils::clampToInt(_imageFrame.size.width);
    const int storedHeight = utils::clampToInt(_imageFrame.size.height);
    const int frameWidth = _isRotated ? storedHeight : storedWidth;
    const int frameHeight = _isRotated ? storedWidth : storedHeight;
    // The scans walk frameWidth pixels of the top row and frameHeight of a column (a rotated
    // frame's sizes swapped): that area must lie inside the image and hold a pixel.
    if (frameWidth <= 0 || frameHeight <= 0 || frameX < 0 || frameY < 0 || frameX > imageWidth - frameWidth ||
        frameY > imageHeight - frameHeight) {
        return Rect::ZERO;
    }
    const int topRow = (frameY * imageWidth + frameX) * 4;
    const int verticalStart = _isRotated ? topRow + (frameWidth - 1) * 4 : topRow;
    int hStart = 0, hEnd = 0, vStart = 0, vEnd = 0;
    parseLine(topRow, 4, frameWidth, &hStart, &hEnd);
    parseLine(verticalStart, imageWidth * 4, frameHeight, &vStart, &vEnd);
    Rect rect;
    if (!_isRotated) {
        rect = Rect(static_cast<float>(hStart), static_cast<float>(vStart), static_cast<float>(hEnd - hStart),
                    static_cast<float>(vEnd - vStart));
    } else {
        rect = Rect(static_cast<float>(vEnd), static_cast<float>(storedHeight - hEnd), static_cast<float>(vEnd - vStart),
                    static_cast<float>(hEnd - hStart));
    }
    const Director* director = Director::getInstanceIfExists();
    const float scale = director ? director->getContentScaleFactor() : 1.0f;
    return Rect(rect.origin.x / scale, rect.origin.y / scale, rect.size.width / scale, rect.size.height / scale);
}

bool NinePatchImageParser::isNinePatchImage(const std::string& filepath) {
    return filepath.size() > 6 && filepath.compare(filepath.size() - 6, 6, ".9.png") == 0;
}

NS_QL_END
