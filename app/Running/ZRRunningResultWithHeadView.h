#pragma once
// Page 2 of the result screen: the user's avatar and nickname over a gradient with the run's
// distance, pace and duration; a date line shown only while the page is rendered for sharing.
// Main thread only.
#include <memory>

#include "phone/net/ImageLoader.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRRunningResult;

class ZRRunningResultWithHeadView : public phone::View {
public:
    ZRRunningResultWithHeadView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result);
    ~ZRRunningResultWithHeadView() override;

    const std::shared_ptr<ZRRunningResult>& runningResult() const { return runningResult_; }
    phone::Label* dateLabel() const { return dateLabel_.get(); }
    phone::ImageView* avatarView() const { return avatar_.get(); }
    phone::Label* nickNameLabel() const { return nickName_.get(); }
    phone::ImageView* pictureView() const { return picture_.get(); }
    // The picture under the values (2.3 MB) is held only while the page is in view: the result
    // screen starts on its first page. Empty until shown.
    void setPicturesShown(bool shown);

private:
    void setUpSubViews();
    std::shared_ptr<ZRRunningResult> runningResult_;
    std::shared_ptr<phone::Label> dateLabel_, nickName_;
    std::shared_ptr<phone::ImageView> avatar_, picture_;
    std::unique_ptr<phone::ImageLoader> images_;
    std::shared_ptr<phone::ImageLoader::Load> faceLoad_;
};
