#pragma once
// A full-screen sheet that previews a run picture on the city-skin card with its time line and
// shares a screenshot to WeChat moments, a WeChat chat, Weibo or QQ (colour-quantised once per
// sheet, behind the progress HUD), or saves it unquantised to the photo album. Self-contained:
// made by whoever holds a run picture. Main thread only.
#include <memory>
#include <string>

#include "phone/foundation/Error.h"
#include "phone/graphics/Image.h"
#include "phone/ui/Control.h"
#include "phone/ui/View.h"

class ZRRunningResultScreenshotView : public phone::View {
public:
    static constexpr const char* kSavedText = "保存截图成功!";

    ZRRunningResultScreenshotView(phone::ImagePtr image, phone::ImagePtr screenshot, std::string time);

    void show();
    void hide();
    // 0-3 moments, chat, Weibo, QQ; 4 the album.
    void shareButtonClick(int tag);

    const phone::ImagePtr& image() const { return image_; }
    const phone::ImagePtr& screenshotImage() const { return screenshotImage_; }
    const phone::ImagePtr& compressScreenshot() const { return compressScreenshot_; }
    const std::string& time() const { return time_; }
    phone::View* containerView() const { return containerView_.get(); }
    phone::Control* maskView() const { return maskView_.get(); }
    int compressionCount() const { return compressions_; }

private:
    void setupUI();
    // The photo album's answer to saving `saved` (image() is the picture shown).
    void imageDidFinishSavingWithErrorContextInfo(const phone::ImagePtr& saved, const phone::Error* error);
    phone::ImagePtr image_, screenshotImage_, compressScreenshot_;
    std::string time_;
    std::shared_ptr<phone::View> containerView_;
    std::shared_ptr<phone::Control> maskView_;
    bool compressionTried_ = false;
    int compressions_ = 0;
};
