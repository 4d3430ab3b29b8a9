#pragma once
// A bottom sheet that turns a picture into a branded share picture (the picture over a white
// footer with the logo, the product name and the slogan and QR code, or for Weibo the web
// address) and shares it to WeChat moments, WeChat, Weibo or QQ, or saves it to the photo
// album. Shares go through ZRThirdOperateService as a palette PNG; their outcome shows in the
// status toast and hides the sheet. Main thread only; made with std::make_shared.
#include <memory>
#include <vector>

#include "app/Foundation/ZRShareButton.h"
#include "phone/graphics/Image.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"

class ZRShareActionSheet : public phone::Control {
public:
    static constexpr double kPanelHeight = 320;
    static constexpr double kBoxHeight = 240;
    static constexpr double kAnimationSeconds = 0.3;
    enum Tag { TagMoments = 0, TagWechat = 1, TagWeibo = 2, TagQQ = 3, TagSave = 4 };

    explicit ZRShareActionSheet(phone::ImagePtr image);

    // Fades the dimmed background in on the key window and slides the panel up.
    void show();
    // Slides the panel down and clears the background, then takes the sheet away.
    void hide();
    // A share target or the save button (by its tag).
    void buttonClick(phone::Button& button);

    // The share picture: type 1 the Weibo variant (the web address, no QR code, made anew each
    // time), 0 the standard one (made once and kept).
    phone::ImagePtr shareImageWithType(int type);
    // The kit's platform number of a share tag (0 → 23, 1 → 22, 2 → 1, 3 → 24).
    static int platformOfTag(int tag);

    phone::View* containerView() const { return containerView_.get(); }
    phone::View* boxView() const { return boxView_.get(); }
    const std::vector<std::shared_ptr<ZRShareButton>>& buttons() const { return buttons_; }
    const std::vector<std::shared_ptr<phone::Label>>& captions() const { return captions_; }
    phone::Button* cancelButton() const { return cancelButton_.get(); }
    const phone::ImagePtr& image() const { return image_; }
    const phone::ImagePtr& shareImage() const { return shareImage_; }
    const phone::ImagePtr& compressShareImage() const { return compressShareImage_; }

private:
    void share(int tag);
    void save();

    std::shared_ptr<phone::View> containerView_;
    std::shared_ptr<phone::View> boxView_;
    std::vector<std::shared_ptr<ZRShareButton>> buttons_;
    std::vector<std::shared_ptr<phone::Label>> captions_;
    std::shared_ptr<phone::Button> cancelButton_;
    phone::ImagePtr image_;
    phone::ImagePtr shareImage_;
    phone::ImagePtr compressShareImage_;
};
