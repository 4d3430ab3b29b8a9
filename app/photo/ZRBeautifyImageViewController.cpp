#include "app/photo/ZRBeautifyImageViewController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRNavigationView.h"
#include "app/Records/ZRRunningResult.h"
#include "app/photo/ZRShareViewController.h"
#include "phone/foundation/FreedPages.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

namespace {
// The value the panel sent under `key`, or T's zero when the event came without it.
template <class T>
T beautifyValue(const phone::UserInfo& info, const phone::UserInfoKey<T>& key) {
    const T* value = phone::userInfoValue(info, key);
    return value ? *value : T();
}
}  // namespace

ZRBeautifyImageViewController::~ZRBeautifyImageViewController() {
    if (alert_) alert_->setDelegate(nullptr);
}

void ZRBeautifyImageViewController::viewDidLoad() {
    navHeight_ = DeviceHelper::iPhone4() || DeviceHelper::iPad() ? 44 : 60;
    view()->setBackgroundColor(phone::Color(0, 0, 0, 1));
    grindingImage_ = tailoredImage;
    setUpNaviagtionView();
    setUpImageView();
    setUpBeautifyOperationView();
    view()->bringSubviewToFront(saveButton_.get());
}

void ZRBeautifyImageViewController::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    restoreShownPictures();
}

void ZRBeautifyImageViewController::viewDidDisappear(bool animated) {
    phone::ViewController::viewDidDisappear(animated);
    releaseShownPictures();
}

// The share screen compresses the saved picture while this one lies beneath it: the pictures
// that are made again the same when it shows would be six more bitmaps of the square's size
// beside the compressor's working set (the shot and the smoothing's source stay as PNG bytes,
// a fraction of their bitmaps for a photo).
void ZRBeautifyImageViewController::releaseShownPictures() {
    if (picturesReleased_ || !imageView_) return;
    picturesReleased_ = true;
    imageView_->setImage(nullptr);
    if (auto* frame = dynamic_cast<phone::ImageView*>(imageView_->viewWithTag(kFrameTag))) frame->setImage(nullptr);
    filterService_.reset();
    if (picBeautifyService_ && pending_ == 0) {
        // The smoothing's result is the service's whitening of its latest smoothing (JPEG coding
        // is deterministic), unless a request is still on its way or none was made.
        if (grindingImage_ != tailoredImage) grindingImage_.reset();
        // The service packs its latest smoothing, and the shot when only it and this screen
        // hold it: a screen that handed it over and still keeps it would only get a packed copy
        // beside it.
        picBeautifyService_->pack(!grindingImage_ && tailoredImage.use_count() == 2);
        if (picBeautifyService_->isPhotoPacked()) tailoredImage.reset();
    } else if (!picBeautifyService_ && grindingImage_ == tailoredImage && tailoredImage.use_count() == 2) {
        // Nothing edited yet: the shot is all this screen shows.
        packedShot_ = ZRPicBeautifyService::packedPicture(*tailoredImage);
        if (!packedShot_.empty()) {
            packedShotScale_ = tailoredImage->scale();
            tailoredImage.reset();
            grindingImage_.reset();
        }
    }
    // As when a screen goes: glibc keeps the freed pages resident in its heap otherwise, beside
    // the fresh ones the compressor's float copy is mapped into.
    phone::giveFreedPagesBack();
}

void ZRBeautifyImageViewController::restoreShownPictures() {
    if (!picturesReleased_) return;
    picturesReleased_ = false;
    if (picBeautifyService_) {
        picBeautifyService_->unpack();
        if (!tailoredImage) tailoredImage = picBeautifyService_->originalImage();
    } else {
        unpackShot();
    }
    if (!grindingImage_ && picBeautifyService_) grindingImage_ = picBeautifyService_->whiteWithBeta(picBeautifyService_->currentBeta());
    if (auto* frame = dynamic_cast<phone::ImageView*>(imageView_->viewWithTag(kFrameTag)); frame && !frameName_.empty())
        frame->setImage(phone::imageNamed(frameName_));
    showPicture();
}

void ZRBeautifyImageViewController::unpackShot() {
    if (packedShot_.empty()) return;
    tailoredImage = grindingImage_ = ZRPicBeautifyService::unpackedPicture(packedShot_, packedShotScale_);
    std::string().swap(packedShot_);
}

void ZRBeautifyImageViewController::setUpNaviagtionView() {
    const double W = phone::Screen::main().bounds().size.width;
    navigationView_ = std::make_shared<ZRNavigationView>(phone::Rect(0, 0, W, navHeight_), "编辑状态",
                                                         ColorHelper::colorWithHexString("ffffff", 0.6f), nullptr);
    navigationView_->backImageView()->setBackgroundColor(phone::Color(0, 0, 0, 1));
    navigationView_->leftBarBtn()->setImage(phone::imageNamed("revise_back"));
    navigationView_->leftBarBtn()->setAccessibilityLabel("返回");
    navigationView_->rightBarBtn()->setHidden(true);
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    navigationView_->leftBarBtn()->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
        if (auto s = std::static_pointer_cast<ZRBeautifyImageViewController>(weak.lock())) s->backBtnClick();
    });
    view()->insertSubviewAtIndex(navigationView_, 1);
    saveButton_ = std::make_shared<ZRExpandButton>(phone::Rect(W - 95, 0, 80, navHeight_));
    saveButton_->setTitle("保存");
    saveButton_->setTitleColor(ColorHelper::colorWithHexString("#ffba42"));
    saveButton_->titleLabel()->setFont(phone::Font::systemFont(15));
    saveButton_->setContentHorizontalAlignment(phone::ContentHorizontalAlignment::Right);
    saveButton_->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
        if (auto s = std::static_pointer_cast<ZRBeautifyImageViewController>(weak.lock())) s->finishBtnClick();
    });
    view()->addSubview(saveButton_);
}

void ZRBeautifyImageViewController::setUpImageView() {
    const double W = phone::Screen::main().bounds().size.width;
    imageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, navHeight_, W, W));
    imageView_->setContentMode(phone::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setImage(tailoredImage);
    view()->insertSubviewAtIndex(imageView_, 0);
    watermarkView_ = std::make_shared<phone::ImageView>(watermarkFrame(nullptr, W));
    watermarkView_->setImage(phone::imageNamed("sticker_logo_appname"));
    imageView_->insertSubviewAtIndex(watermarkView_, 0);
}

phone::Rect ZRBeautifyImageViewController::watermarkFrame(const phone::Image* overlay, double side) {
    constexpr double kW = 75, kH = 24, kMargin = 4;
    const phone::Rect home(side - 100, 25, kW, kH);
    const int n = static_cast<int>(std::lround(side));
    if (!overlay || n <= 0) return home;
    // A point of the square is covered where the frame drawn over it is more than kWatermarkCover
    // opaque; counted in a summed table, so that any rect's count is four lookups.
    auto scaled = overlay->scaledTo(phone::Size(n, n), 1);
    if (!scaled || scaled->pixelWidth() != n || scaled->pixelHeight() != n) return home;
    const std::vector<uint8_t> px = scaled->rgbaPixels();
    const int limit = static_cast<int>(kWatermarkCover * 255);
    std::vector<int> sum(static_cast<size_t>(n + 1) * (n + 1), 0);
    auto at = [&](int x, int y) -> int& { return sum[static_cast<size_t>(y) * (n + 1) + x]; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            at(x + 1, y + 1) = (px[(static_cast<size_t>(y) * n + x) * 4 + 3] > limit ? 1 : 0) + at(x, y + 1) + at(x + 1, y) - at(x, y);
    auto covered = [&](const phone::Rect& r) {
        const int x0 = std::max(0, static_cast<int>(std::floor(r.minX() - kMargin)));
        const int y0 = std::max(0, static_cast<int>(std::floor(r.minY() - kMargin)));
        const int x1 = std::min(n, static_cast<int>(std::ceil(r.maxX() + kMargin)));
        const int y1 = std::min(n, static_cast<int>(std::ceil(r.maxY() + kMargin)));
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) > 0;
    };
    if (!covered(home)) return home;
    std::optional<phone::Rect> best;
    double bestDistance = 0;
    for (int y = static_cast<int>(kMargin); y + kH + kMargin <= n; ++y) {
        for (int x = static_cast<int>(kMargin); x + kW + kMargin <= n; ++x) {
            const double d = std::hypot(x - home.x(), y - home.y());
            if (best && d >= bestDistance) continue;
            const phone::Rect r(x, y, kW, kH);
            if (covered(r)) continue;
            best = r;
            bestDistance = d;
        }
    }
    return best.value_or(home);  // a frame with no opening that fits: the name where it always stands
}

void ZRBeautifyImageViewController::setUpBeautifyOperationView() {
    const phone::Size screen = phone::Screen::main().bounds().size;
    const double top = imageView_->frame().maxY();
    const bool indoor = calendarCard && calendarCard->runResult && calendarCard->runResult->type == ZRRunningResult::kIndoor;
    operationView_ = std::make_shared<ZRBeautifyOperationView>(phone::Rect(0, top, screen.width, screen.height - top),
                                                               shareRunningData.has_value(), indoor);
    view()->addSubview(operationView_);
}

ZRPicBeautifyService& ZRBeautifyImageViewController::picBeautifyService() {
    if (!picBeautifyService_) {
        unpackShot();  // a request while covered
        picBeautifyService_ = std::make_shared<ZRPicBeautifyService>(tailoredImage);
    }
    return *picBeautifyService_;
}
ZRFilterService& ZRBeautifyImageViewController::filterService() {
    if (!filterService_) filterService_.emplace();
    return *filterService_;
}
ZRStickerService& ZRBeautifyImageViewController::stickerService() {
    if (!stickerService_) stickerService_.emplace();
    return *stickerService_;
}

void ZRBeautifyImageViewController::routerEventWithName(const std::string& name, const phone::UserInfo& info) {
    if (name == ZRBeautifyPhotoTypeEvent) addFrameWith(info);
    else if (name == ZRBeautifyFilterTypeEvent) addFilterWith(info);
    else if (name == ZRBeautifyFilterDegreeEvent) addFilterDegreeWith(info);
    else if (name == ZRBeautifyGrindingDegreeEvent) grindingImageWithDegree(info);
    else if (name == ZRBeautifyGrindingWhiteEvent) grindingImageWithWhite(info);
    else if (name == ZRBeautifyStickerTypeEvent) stickerWith(info);
    else phone::ViewController::routerEventWithName(name, info);
}

// The picture shown is always the latest smoothing or whitening result, filtered when a table
// is chosen (an unusable table shows it unfiltered).
void ZRBeautifyImageViewController::showPicture() {
    phone::ImagePtr shown = grindingImage_;
    if (!filterLookUpTable_.empty())
        if (auto filtered = filterService().createNewImage(grindingImage_, filterLookUpTable_, filterCurrentDegree_)) shown = filtered;
    imageView_->setImage(shown);
}

void ZRBeautifyImageViewController::addFrameWith(const phone::UserInfo& info) {
    if (phone::View* old = imageView_->viewWithTag(kFrameTag)) old->removeFromSuperview();
    auto frame = std::make_shared<phone::ImageView>(imageView_->bounds());
    frame->setBackgroundColor(phone::Color(0, 0, 0, 0));
    frame->setTag(kFrameTag);
    frame->setUserInteractionEnabled(false);
    const std::string name = beautifyValue(info, ZRBeautifyPhotoNameKey);
    frameName_ = name;
    if (!name.empty()) frame->setImage(phone::imageNamed(name));
    imageView_->insertSubviewAtIndex(frame, 2);
    if (watermarkView_) watermarkView_->setFrame(watermarkFrame(frame->image().get(), imageView_->bounds().width()));
}

void ZRBeautifyImageViewController::addFilterWith(const phone::UserInfo& info) {
    filterLookUpTable_ = beautifyValue(info, ZRBeautifyFilterNameKey);
    filterCurrentDegree_ = 1;
    showPicture();
}

void ZRBeautifyImageViewController::addFilterDegreeWith(const phone::UserInfo& info) {
    filterLookUpTable_ = beautifyValue(info, ZRBeautifyFilterNameKey);
    filterCurrentDegree_ = static_cast<float>(beautifyValue(info, ZRBeautifyFilterDegreeKey));
    showPicture();
}

void ZRBeautifyImageViewController::runOnBeautifyQueue(Work work) {
    if (!beautifyQueue_) beautifyQueue_ = std::make_shared<phone::DispatchQueue>("zestrel.beautify");
    picBeautifyService();
    const uint64_t request = ++latestRequest_;
    ++pending_;
    auto service = picBeautifyService_;
    auto self = std::static_pointer_cast<ZRBeautifyImageViewController>(shared_from_this());
    // The screen travels with the request and is let go on the main thread only: its last
    // reference must never be dropped on the queue's own thread, which the screen owns.
    beautifyQueue_->async([service, work, request, self]() mutable {
        phone::ImagePtr result = work(*service);
        phone::DispatchQueue::main().async([self = std::move(self), result, request] {
            --self->pending_;
            if (request != self->latestRequest_ || !result) return;  // a newer request's picture is coming
            self->grindingImage_ = result;
            self->showPicture();
        });
    });
}

void ZRBeautifyImageViewController::grindingImageWithDegree(const phone::UserInfo& info) {
    const int degree = static_cast<int>(beautifyValue(info, ZRBeautifyGrindingDegreeKey));
    runOnBeautifyQueue([degree](ZRPicBeautifyService& s) { return s.moPiWithDeviation(30, degree * 0.1); });
}

void ZRBeautifyImageViewController::grindingImageWithWhite(const phone::UserInfo& info) {
    // The slider's right end is level 5; every other position is level 0.
    const double level = std::trunc(beautifyValue(info, ZRBeautifyGrindingWhiteKey)) * 5;
    runOnBeautifyQueue([level](ZRPicBeautifyService& s) { return s.whiteWithBeta(level); });
}

void ZRBeautifyImageViewController::stickerWith(const phone::UserInfo& info) {
    const auto tmpl = ZRStickerTemplateOfUserInfo(info);
    if (!tmpl) return;
    if (!stickerView_) {
        stickerView_ = ZRStickerStageView::create(imageView_->bounds());
        stickerView_->setBackgroundColor(phone::Color(0, 0, 0, 0));
        imageView_->insertSubviewAtIndex(stickerView_, 3);
        imageView_->setUserInteractionEnabled(true);
        imageView_->bringSubviewToFront(stickerView_.get());
    }
    auto item = stickerService().creatStickerItemWith(*tmpl, shareRunningData, calendarCard);
    stickerView_->addStickerItemWithImg(item);
}

// The picture area drawn into a bitmap of its own, which becomes the picture: a view snapshot
// would keep its bitmap, the picture's size, for a next snapshot of that size that never comes,
// and copy it into the picture.
phone::ImagePtr ZRBeautifyImageViewController::renderPicture() {
    imageView_->layoutIfNeeded();
    auto ctx = phone::GraphicsContext::create(imageView_->bounds().size, phone::Screen::main().scale(), false);
    if (!ctx) return nullptr;
    ctx->translate(-imageView_->bounds().x(), -imageView_->bounds().y());
    imageView_->drawViewHierarchy(*ctx);
    return ctx->takeImage();
}

void ZRBeautifyImageViewController::finishBtnClick() {
    if (stickerView_) stickerView_->clearAllOnFirst();
    phone::ImagePtr picture = renderPicture();
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    phone::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(picture, [weak, picture](const phone::Error* error) {
        auto self = std::static_pointer_cast<ZRBeautifyImageViewController>(weak.lock());
        if (self) self->image(picture, error);
    });
}

void ZRBeautifyImageViewController::image(const phone::ImagePtr& picture, const phone::Error* error) {
    if (error) {
        alert_ = phone::AlertView::create("", kSaveFailedMessage, this, std::string("放弃"), {"确认"});
        alert_->show();
        return;
    }
    auto share = std::make_shared<ZRShareViewController>();
    share->image = picture;
    if (navigationController()) navigationController()->pushViewController(share, true);
    if (imageBlock) imageBlock(picture);
}

void ZRBeautifyImageViewController::alertViewClickedButtonAtIndex(phone::AlertView&, int index) {
    alert_.reset();
    if (index != 0) return;
    // "放弃": leave the whole photo flow.
    phone::ViewController* flow = navigationController() ? static_cast<phone::ViewController*>(navigationController()) : this;
    flow->dismissViewControllerAnimated(true);
}

void ZRBeautifyImageViewController::backBtnClick() {
    if (navigationController()) navigationController()->popViewControllerAnimated(true);
}
