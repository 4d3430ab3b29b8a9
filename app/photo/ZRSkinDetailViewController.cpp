/*
 * Builds the screen where one calendar style is previewed, shared and applied. The caller sets
 * style and detailInfo before the view loads, because viewDidLoad reads both once to make the
 * controls and the two previews. Those previews live in firstView_ and secondView_, and the
 * carousel asks for them back through its data source calls, so they must exist before reloadData.
 * A tap on the apply button runs done(), which leaves the screen first and then posts the chosen
 * style as a notification; nothing is stored here.
 */
#include "app/photo/ZRSkinDetailViewController.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Foundation/ZRBaseViewController.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageNamedAtScale.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/Layer.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

// The carousel was given this object as data source and delegate, and being shared it may outlive
// the controller, so both links are cut here. It is null when the view was never loaded.
ZRSkinDetailViewController::~ZRSkinDetailViewController() {
    if (carouselView_) {
        carouselView_->setDataSource(nullptr);
        carouselView_->setDelegate(nullptr);
    }
}

// A preview: the style's colour, its city picture standing on the bottom of a header of
// `headerHeight`, and the screen's outline over everything.
std::shared_ptr<phone::View> ZRSkinDetailViewController::makePreview(double headerHeight, const char* overlay) {
    const double VW = view()->bounds().size.width, VH = view()->bounds().size.height;
    // The height is the same VH - 137 that viewDidLoad gives the carousel, so a preview fills it
    // from top to bottom. The three must change together: this one, the carousel's frame and the
    // ph that k_ is worked out from.
    const double pw = DeviceHelper::iPhone4() ? VW - 116 : VW - 76, ph = VH - 137;
    auto preview = std::make_shared<phone::View>(phone::Rect(0, 0, pw, ph));
    preview->setClipsToBounds(true);
    const phone::Color colour = ColorHelper::colorWithHexString(style.calendarBackgroundColor.value_or(""));
    preview->setBackgroundColor(colour);
    auto header = std::make_shared<phone::View>(phone::Rect(0, 0, pw, headerHeight));
    header->setBackgroundColor(colour);
    header->setClipsToBounds(true);
    // An empty or absent name skips the lookup, and the dereference is reached only when the name
    // has a value.
    if (phone::ImagePtr city = style.cityImage.value_or("").empty() ? nullptr : phone::imageNamed(*style.cityImage)) {
        // The picture is as wide as the preview and keeps its proportions. With pw 299, a 750 by
        // 400 picture becomes about 159.5 high; in a header of 108 it starts at y = -51.5, and the
        // header's clipping cuts off its top. A picture lower than the header leaves the plain
        // colour above it.
        const double h = city->size().width > 0 ? pw * city->size().height / city->size().width : 0;
        auto picture = std::make_shared<phone::ImageView>(phone::Rect(0, headerHeight - h, pw, h));
        picture->setImage(city);
        header->addSubview(picture);
    }
    preview->addSubview(header);
    // Added after the header so that the outline is drawn over the colour and the picture.
    auto outline = std::make_shared<phone::ImageView>(phone::Rect(0, 0, pw, ph));
    outline->setImage(phone::imageNamed(overlay));
    outline->setContentMode(phone::ContentMode::ScaleToFill);
    preview->addSubview(outline);
    return preview;
}

void ZRSkinDetailViewController::viewDidLoad() {
    const double VW = view()->bounds().size.width, VH = view()->bounds().size.height;
    view()->setClipsToBounds(true);
    view()->setBackgroundColor(phone::Color(1, 1, 1, 1));
    // The background is drawn at half its size in points (1.2 times that when the screen is
    // larger): decoded with the pixels that takes, a quarter of its file's on a 2x screen.
    const double screenScale = phone::Screen::main().scale();
    auto background = std::make_shared<phone::ImageView>(phone::imageNamedAtScale("skin_detail_background", screenScale * 0.5));
    if (background->image()) {
        const phone::Size s = background->image()->size();
        background->setFrame(phone::Rect(0, 0, s.width * 0.5, s.height * 0.5));
        background->setCenter(phone::Point(VW / 2, VH / 2));
        // One side larger than the half-size picture is enough to enlarge it. The 0.6 in the new
        // decoding scale is 0.5 * 1.2, so the pixels still match the drawn size; change one of the
        // factors and the others must follow.
        if (VW > s.width * 0.5 || VH > s.height * 0.5) {
            background->setTransform(phone::AffineTransform::scale(1.2, 1.2));
            background->setImage(phone::imageNamedAtScale("skin_detail_background", screenScale * 0.6));
        }
    }
    view()->addSubview(background);

    auto backButton = std::make_shared<ZRExpandButton>(phone::Rect(15, 20, 22, 18));
    backButton->setImage(phone::imageNamed("skin_back"));
    backButton->setExpandMargin(20);
    backButton->setAccessibilityLabel("返回");
    // The buttons belong to the view, which the controller owns, so actions holding the controller
    // strongly would keep it alive in a cycle. Each action locks the weak pointer and does nothing
    // once the controller is gone.
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    backButton->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
        if (auto s = std::static_pointer_cast<ZRSkinDetailViewController>(weak.lock())) s->back();
    });
    view()->addSubview(backButton);
    auto title = std::make_shared<phone::Label>(phone::Rect(0, 20, VW, 20));
    title->setTextAlignment(phone::TextAlignment::Center);
    title->setFont(phone::Font::systemFont(18));
    title->setTextColor(ColorHelper::colorWithHexString("222222", 0.8f));
    title->setText(style.cityName.value_or(""));
    view()->addSubview(title);
    // A city the user reached can be shown off: its card, through the share sheet.
    if (detailInfo.is_object() && detailInfo.contains("cityId")) {
        auto share = std::make_shared<ZRExpandButton>(phone::Rect(VW - 37, 18, 22, 22));
        share->setExpandMargin(20);
        shareButton_ = share;
        shareButton_->setImage(phone::imageNamed("skin_share"));
        shareButton_->setAccessibilityLabel(kShareTitle);
        shareButton_->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
            if (auto s = std::static_pointer_cast<ZRSkinDetailViewController>(weak.lock())) s->share();
        });
        view()->addSubview(shareButton_);
    }

    const double ph = VH - 137;
    // Scales the header heights to the preview. On a screen 568 points high and under 750 pixels
    // wide, ph is 431 and k_ about 0.813, which gives headers of about 87.8 and 331 points. With
    // k_ at 1 and a height of 667 they are 108 and 407.
    k_ = phone::Screen::main().pixelSize().width >= 750 ? 1 : ph / 530;
    firstView_ = makePreview(108 * k_, "skin_calendar");
    secondView_ = makePreview(ph - 123 * k_, "skin_run_result");

    carouselView_ = std::make_shared<phone::Carousel>(phone::Rect(0, 60, VW, VH - 137));
    // Source and delegate are set before reloadData, which is what makes the carousel ask for its
    // items.
    carouselView_->setDataSource(this);
    carouselView_->setDelegate(this);
    carouselView_->setPagingEnabled(true);
    carouselView_->setBounceDistance(0.5);
    view()->addSubview(carouselView_);
    carouselView_->reloadData();

    applyButton_ = std::make_shared<phone::Button>(phone::Rect((VW - 155) / 2, VH - 60, 155, 45));
    applyButton_->setClipsToBounds(true);
    // Half the button's height rounds its ends fully. The colour is a background image, so the
    // clipping set above is needed to cut it to that shape.
    applyButton_->layer()->setCornerRadius(45 / 2.0);
    applyButton_->titleLabel()->setFont(phone::Font::systemFont(17));
    auto& service = ZRCalendarStyleService::sharedService();
    // The look is chosen once, at load. The action is attached in both cases, and done() checks
    // again whether the style is in use.
    if (service.isCurrentStyle(style.cityId)) {
        applyButton_->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("e1e1e1")));
        applyButton_->setTitle(kInUseTitle);
    } else {
        applyButton_->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("fec942")));
        applyButton_->setTitleColor(ColorHelper::colorWithHexString("222222", 0.8f));
        applyButton_->setTitle(kApplyTitle);
    }
    applyButton_->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
        if (auto s = std::static_pointer_cast<ZRSkinDetailViewController>(weak.lock())) s->done();
    });
    view()->addSubview(applyButton_);
}

void ZRSkinDetailViewController::share() { ZRHomeRouter::shared().open(ZRRoute::CityShareCard{.info = detailInfo}); }

// Both items are kept for the life of the screen, so the view offered for reuse is ignored. The
// index is 0 or 1, as the item count is 2.
std::shared_ptr<phone::View> ZRSkinDetailViewController::viewForItemAtIndex(phone::Carousel&, int index, std::shared_ptr<phone::View>) {
    return index == 0 ? firstView_ : secondView_;
}

// Moves the items along an arc: an item one place from the centre is turned by 45 degrees on a
// circle of radius R. For an item width of 299, R is about 425.9; offset 0 adds nothing, while
// offset 1 adds about 355 to x and -125 to z. Offset -1 mirrors x and has the same depth, so
// neighbours recede equally on both sides.
std::optional<phone::CarouselItemTransform> ZRSkinDetailViewController::itemTransformForOffset(
    phone::Carousel& carousel, double offset, const phone::CarouselItemTransform& base) {
    const double w = carousel.itemWidth();
    const double a = offset * 0.5 * M_PI / 2;
    const double R = std::max(w * 1.18 * 0.5, w * 1.18 * 0.5 / 0.4142135679721832);
    phone::CarouselItemTransform t = base;
    t.translateX = base.translateX + std::sin(a) * R * 1.18;
    t.translateY = base.translateY;
    t.translateZ = base.translateZ + std::cos(a) * R - R;
    return t;
}

double ZRSkinDetailViewController::valueForOption(phone::Carousel&, phone::CarouselOption option, double defaultValue) {
    // With two items the carousel stops at its ends instead of going round; other options keep the
    // carousel's own value.
    return option == phone::CarouselOption::Wrap ? 0 : defaultValue;
}

void ZRSkinDetailViewController::done() {
    auto& service = ZRCalendarStyleService::sharedService();
    if (service.isCurrentStyle(style.cityId)) return;
    // A local copy, because the controller may be released once it has left the navigation stack
    // and the notification is posted after that.
    const ZRCalendarStyle chosen = style;
    if (auto* nav = navigationController()) {
        // The stack is searched before popping, while it still holds the screens below. With a
        // game map screen in it, just this screen is removed, without animation; otherwise the
        // stack goes back to its root.
        bool fromGameMap = false;
        for (const auto& vc : nav->viewControllers())
            if (auto* base = dynamic_cast<ZRBaseViewController*>(vc.get()); base && base->isGameMapScreen()) fromGameMap = true;
        // Popping can drop the stack's reference to this controller, so one is held until the pop
        // has returned.
        auto keep = shared_from_this();
        if (fromGameMap) nav->popViewControllerAnimated(false);
        else nav->popToRootViewControllerAnimated(true);
    }
    kZRCalendarChangeStyleNotification.post(chosen);
}

void ZRSkinDetailViewController::back() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    else dismissViewControllerAnimated(true);
}
