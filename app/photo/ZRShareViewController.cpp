/*
 * Shows the finished picture with a bar of share targets under it and hands the chosen target to
 * the share service. A tap arrives through the bar's delegate call; when tempImage is still empty,
 * the tap goes through a background queue and back to the main queue, where the compressed copy is
 * made, stored in tempImage and shared. Later taps find tempImage set and share at once. The image
 * has to be assigned before the view loads, because the image view takes it only then.
 */
#include "app/photo/ZRShareViewController.h"

#include <stdlib.h>

#include <filesystem>

#include "app/Category/ColorHelper.h"
#include "app/Category/PNGCompression.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRNavigationView.h"
#include "app/Foundation/ZRPath.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/Services/ZRAnalysisService.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"

// The bar keeps a pointer to this controller as its delegate, so it is cleared in case something
// else still holds the bar. The bar is null when the view never loaded.
ZRShareViewController::~ZRShareViewController() {
    if (shareWaysView_) shareWaysView_->setDelegate(nullptr);
}

void ZRShareViewController::viewDidLoad() {
    const phone::Size screen = phone::Screen::main().bounds().size;
    view()->setBackgroundColor(phone::Color(1, 1, 1, 1));
    navigationView_ = std::make_shared<ZRNavigationView>(phone::Rect(0, 0, screen.width, 60), phone::imageNamed("revise_back"), "",
                                                         std::nullopt, "完成", ColorHelper::colorWithHexString("#ffba42"));
    navigationView_->setBackgroundColor(phone::Color(0, 0, 0, 1));
    navigationView_->leftBarBtn()->setAccessibilityLabel("返回");
    // The button closures live in a view this controller owns; a strong capture would form a cycle
    // and keep both alive.
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    navigationView_->leftBtnClick = [weak](phone::Button&) {
        auto s = weak.lock();
        if (s && s->navigationController()) s->navigationController()->popViewControllerAnimated(true);
    };
    navigationView_->rightBtnClick = [weak](phone::Button&) {
        auto s = weak.lock();
        if (s && s->navigationController()) s->navigationController()->popToRootViewControllerAnimated(true);
    };
    view()->addSubview(navigationView_);
    imageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, navigationView_->frame().maxY(), screen.width, screen.width));
    imageView_->setContentMode(phone::ContentMode::ScaleAspectFit);
    imageView_->setImage(image);
    view()->addSubview(imageView_);
    // The picture area is a square as wide as the screen and the bar gets the rest: on 375 x 667
    // the square ends at 60 + 375 = 435, leaving 232 for the bar.
    const double top = imageView_->frame().maxY();
    shareWaysView_ = std::make_shared<ZRShareWaysView>(phone::Rect(0, top, screen.width, screen.height - top));
    shareWaysView_->setDelegate(this);
    view()->addSubview(shareWaysView_);
}

void ZRShareViewController::viewDidAppear(bool animated) {
    phone::ViewController::viewDidAppear(animated);
    ZRHUD::showWithStatus(kSavedToast);
}

int ZRShareViewController::platformTypeOf(long index) {
    switch (index) {
        case 0: return 23;
        case 1: return 22;
        case 2: return 24;
        case 3: return 1;
        default: return 0;
    }
}

phone::ImagePtr ZRShareViewController::compressForSharing(const phone::Image& picture) {
    std::error_code ec;
    std::filesystem::path base = ZRPath::tempPath();
    if (base.empty() || !std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path(ec);
    // mkdtemp overwrites the six X's in place, so from then on the string holds the real folder's
    // path.
    std::string pattern = (base / "zr-share-XXXXXX").string();
    // mkdtemp makes the folder with mode 0700: no other user can read the picture or put a file
    // where the compressor writes its result.
    if (!::mkdtemp(pattern.data())) return nullptr;
    phone::ImagePtr result = compressPNGImage(picture, pattern);
    // Runs whether or not the compressor gave a picture; a failed removal lands in ec and the
    // result is still returned.
    std::filesystem::remove_all(pattern, ec);
    return result;
}

void ZRShareViewController::shareWaysView(ZRShareWaysView&, long type) {
    if (tempImage) {
        share(type);
        return;
    }
    phone::ProgressHUD::show();
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    // A hop through a background queue lets the HUD come up before the compression holds the
    // main thread.
    phone::DispatchQueue::global(phone::DispatchQueue::Priority::High).async([weak, type] {
        phone::DispatchQueue::main().async([weak, type] {
            auto self = std::static_pointer_cast<ZRShareViewController>(weak.lock());
            if (!self) return;
            // Checked again because two quick taps can both queue a block before tempImage is set;
            // the second then shares without compressing.
            if (!self->tempImage && self->image) {
                ++self->compressions_;
                self->tempImage = compressForSharing(*self->image);
                // No compressed copy: the saved picture goes as it is, and is not compressed again.
                if (!self->tempImage) self->tempImage = self->image;
            }
            phone::ProgressHUD::dismiss();
            if (self->tempImage) self->share(type);
        });
    });
}

// The callbacks capture nothing of the controller, so they don't depend on it still existing when
// the share ends.
void ZRShareViewController::share(long index) {
    ZRThirdOperateService::shareNeedImageDescriptionPlatformType(
        {tempImage}, "", platformTypeOf(index),
        [](const std::string& message) {
            ZRAnalysisService::sharedService().recordEvent(kShareSucceedEvent);
            ZRHUD::showWithStatus(message);
        },
        [](const std::string& message) { ZRHUD::showWithStatus(message); });
}
