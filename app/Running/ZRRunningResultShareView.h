#pragma once
// The share sheet of the run result screen: the picture of the current result page with a
// branded footer under it, over a dark backdrop, and a bar of five targets (WeChat moments,
// WeChat chat, Weibo, QQ, the photo album). A platform share sends the page and its footer
// compressed once per sheet by the app's PNG compressor (the first platform tapped decides the
// footer); saving writes the uncompressed picture with the normal footer. Main thread only.
#include <memory>

#include "phone/foundation/Error.h"
#include "phone/graphics/Image.h"
#include "phone/ui/Button.h"
#include "phone/ui/View.h"

class ZRRunningResultShareView : public phone::View {
public:
    static constexpr const char* kSavedText = "保存截图成功!";
    static constexpr int kSaveTag = 4;

    ZRRunningResultShareView(const phone::Rect& frame, phone::ImagePtr runningResultImage, const phone::Rect& imageFrame);

    void show();
    void hide();
    void shareButtonClick(phone::Button& button);
    // Shows the footer of the tag and renders the share content (picture and footer).
    phone::ImagePtr getShareImage(int tag);
    // The sharing kit's platform number of a target tag (0 for the album).
    static int platformOfTag(int tag);

    const phone::ImagePtr& runningResultImage() const { return runningResultImage_; }
    phone::Rect imageFrame() const { return imageFrame_; }
    const phone::ImagePtr& shareImage() const { return shareImage_; }
    phone::View* closeButton() const { return closeButton_.get(); }
    phone::View* shareContentView() const { return shareContentView_.get(); }
    phone::View* normalFlagView() const { return normalFlagView_.get(); }
    phone::View* sinaFlagView() const { return sinaFlagView_.get(); }
    phone::View* operationView() const { return operationView_.get(); }
    phone::Button* targetButton(int tag) const;
    // How many times this sheet ran the compressor (at most once).
    int compressionCount() const { return compressions_; }

private:
    void setUpSubviews();
    void setUpBackgroundView();
    void setUpCloseBtn();
    void setUpShareContentView();
    void setUpNormalFlagView();
    void setUpSinaFlagView();
    void setUpOperationView();
    // Makes shareImage_ (once) and shares again; false when it is already made.
    bool compress(phone::Button& button, const phone::ImagePtr& picture);
    // The photo album's answer to saving `saved`.
    void image(const phone::ImagePtr& saved, const phone::Error* error);
    phone::Rect footerFrame() const;

    phone::ImagePtr runningResultImage_;
    phone::Rect imageFrame_;
    std::shared_ptr<phone::View> backgroundView_, closeButton_, shareContentView_, normalFlagView_, sinaFlagView_,
        barContainer_, operationView_;
    std::vector<std::shared_ptr<phone::Button>> buttons_;
    phone::ImagePtr shareImage_;
    bool compressionTried_ = false;
    bool closeTapAdded_ = false;
    int compressions_ = 0;
};
