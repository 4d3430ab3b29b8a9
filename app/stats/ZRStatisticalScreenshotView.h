#pragma once
// The share panel of the statistics screen: a preview of the page's picture on a dark blurred
// backdrop and a bar of five targets (moments, chat, Weibo, QQ, save). What leaves the app is
// the page's picture with a white footer carrying the logo, the product name, the slogan and
// the QR code; platform shares send it colour-quantised (once per panel), saving keeps it as is.
#include <memory>

#include "phone/foundation/Error.h"
#include "phone/graphics/Image.h"
#include "phone/ui/Control.h"
#include "phone/ui/View.h"

class ZRStatisticalScreenshotView : public phone::View {
public:
    static constexpr const char* kSavedText = "保存截图成功!";

    explicit ZRStatisticalScreenshotView(const phone::ImagePtr& image);

    const phone::ImagePtr& image() const { return image_; }
    const phone::ImagePtr& screenshotImage() const { return screenshotImage_; }
    const phone::ImagePtr& compressScreenshot() const { return compressScreenshot_; }
    const std::shared_ptr<phone::View>& containerView() const { return containerView_; }
    const std::shared_ptr<phone::Control>& maskView() const { return maskView_; }

    void show();
    void hide();
    // 0-3 share to moments, chat, Weibo, QQ; 4 saves to the album.
    void shareButtonClick(int tag);
    // The page picture with the footer, at the screen's width.
    static phone::ImagePtr createPerView(const phone::ImagePtr& image);
    static int platformOfTag(int tag);

private:
    void setupUI();
    // The photo album's answer to saving `saved` (image() is the picture shown).
    void imageDidFinishSavingWithErrorContextInfo(const phone::ImagePtr& saved, const phone::Error* error);
    phone::ImagePtr image_, screenshotImage_, compressScreenshot_;
    bool compressionTried_ = false;
    std::shared_ptr<phone::View> containerView_;
    std::shared_ptr<phone::Control> maskView_;
};
