#pragma once
// The share screen after the beautify screen saved its picture: the picture and a bar of four
// share targets. The first share makes a palette-compressed copy once (in a private temporary
// folder) and shares it; later shares reuse it. A compression that yields no picture shares the
// saved picture itself. "完成" goes back to the root of the stack. Main thread only.
#include <memory>

#include "app/Foundation/ZRShareWaysView.h"
#include "phone/graphics/Image.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/ViewController.h"

class ZRNavigationView;

class ZRShareViewController : public phone::ViewController, public ZRShareWaysViewDelegate {
public:
    static constexpr const char* kSavedToast = "图片已保存到本地相册";
    static constexpr const char* kShareSucceedEvent = "running_result_share_succeed";

    phone::ImagePtr image;
    phone::ImagePtr tempImage;

    ~ZRShareViewController() override;
    bool prefersStatusBarHidden() const override { return true; }
    void viewDidAppear(bool animated) override;
    void shareWaysView(ZRShareWaysView& view, long type) override;
    // The kit's platform of a target index: 23, 22, 24, 1; 0 for any other.
    static int platformTypeOf(long index);
    // The picture as a palette PNG, made in a folder of its own that only this user can open and
    // that is removed afterwards; nullptr when the compressor gave nothing.
    static phone::ImagePtr compressForSharing(const phone::Image& picture);

    ZRShareWaysView* shareWaysView() const { return shareWaysView_.get(); }
    phone::ImageView* imageView() const { return imageView_.get(); }
    ZRNavigationView* navigationView() const { return navigationView_.get(); }
    int compressions() const { return compressions_; }

protected:
    void viewDidLoad() override;

private:
    void share(long index);
    std::shared_ptr<ZRNavigationView> navigationView_;
    std::shared_ptr<phone::ImageView> imageView_;
    std::shared_ptr<ZRShareWaysView> shareWaysView_;
    int compressions_ = 0;
};
