/*
 * Builds a page of run figures in one pass from the constructor: backdrop layers first, then the
 * avatar, with the nickname and everything below it placed from the frame of an earlier view. The
 * run and the user are read once in that pass, so later changes to either do not reach the labels.
 * Afterwards the avatar load may replace the placeholder, and setPicturesShown puts in or drops
 * the large picture.
 */
#include "app/Running/ZRRunningResultWithHeadView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRColorGradientView.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Running/ZRRunningResultRunPage.h"
#include "app/calendar/ZRTimeLineViewController.h"
#include "phone/foundation/AppFolders.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

ZRRunningResultWithHeadView::ZRRunningResultWithHeadView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result)
    : phone::View(frame), runningResult_(std::move(result)) {
    setUpSubViews();
}

ZRRunningResultWithHeadView::~ZRRunningResultWithHeadView() {
    // The handle exists only if a load was started. The load is cancelled here, before the
    // members, the loader among them, are destroyed.
    if (faceLoad_) faceLoad_->cancel();
}

void ZRRunningResultWithHeadView::setUpSubViews() {
    // Widths come from the screen and the height from the page's own frame, so the layout is
    // centred only when the page is as wide as the screen.
    const double W = phone::Screen::main().bounds().width(), h = bounds().height();
    // With no run, a default-constructed one supplies the texts, so the layout code below needs no
    // null checks.
    const ZRRunningResult empty;
    const ZRRunningResult& r = runningResult_ ? *runningResult_ : empty;
    const phone::Color ink = ColorHelper::colorWithHexString("222222", 0.8f);

    auto gradient = std::make_shared<ZRColorGradientView>(bounds());
    gradient->setDirection(1);
    gradient->setColors({ColorHelper::colorWithHexString("7dd1ca"), ColorHelper::colorWithHexString("daf1fd")});
    insertSubviewAtIndex(gradient, 0);
    // The height shrinks as the screen widens, and the picture stays anchored to the bottom edge.
    // With h = 600, a 375-point screen gives p = 600 and y = 0; a 400-point one gives p = 562.5
    // and y = 37.5, leaving gradient above it.
    const double p = h * 375 / W;
    picture_ = std::make_shared<phone::ImageView>(phone::Rect(0, h - p, W, p));
    addSubview(picture_);

    dateLabel_ = std::make_shared<phone::Label>(phone::Rect(0, 22, W, 17));
    dateLabel_->setFont(phone::Font::systemFont(17));
    dateLabel_->setTextAlignment(phone::TextAlignment::Center);
    dateLabel_->setText(ZRRunningResultRunPage::dateText(r));
    dateLabel_->setHidden(true);
    addSubview(dateLabel_);

    auto user = ZRDataService::sharedService().user();
    auto placeholder = phone::imageNamed("defaultHeadImage");
    avatar_ = std::make_shared<phone::ImageView>(phone::Rect((W - 73) / 2, 75, 73, 73));
    avatar_->setImage(placeholder);
    // Half of the 73-point side turns the square into a circle.
    ViewHelper::setCornerRadius(*avatar_, 73.0 / 2);
    ViewHelper::setBorderWidth(*avatar_, 2);
    ViewHelper::setBorderColor(*avatar_, phone::Color::white());
    addSubview(avatar_);
    // Only web addresses; the loader keys its cache files by a hash of the address.
    if (user && ZRTimeLineViewController::isLoadableAvatarURL(user->userFace)) {
        images_ = std::make_unique<phone::ImageLoader>(phone::AppFolders::join(phone::AppFolders::caches(), "avatars"),
                                                       phone::Screen::main().scale(), phone::Screen::main().bounds().size);
        // The callback holds the image view weakly, so a reply that comes after the page has gone
        // does nothing. A reply without an image leaves the placeholder in place.
        std::weak_ptr<phone::ImageView> face = avatar_;
        faceLoad_ = images_->load(
            user->userFace, placeholder,
            [face](const phone::ImagePtr& image, phone::ImageLoader::Source, const phone::Error*) {
                if (auto f = face.lock(); f && image) f->setImage(image);
            },
            avatar_->bounds().size);
    }

    nickName_ = std::make_shared<phone::Label>(phone::Rect(0, avatar_->frame().maxY() + 14, W, 12));
    nickName_->setFont(phone::Font::systemFont(12));
    nickName_->setTextColor(ink);
    nickName_->setTextAlignment(phone::TextAlignment::Center);
    nickName_->setText(user ? user->nickName : std::string());
    addSubview(nickName_);

    const std::string km = ZRRunningResultRunPage::distanceText(r);
    const phone::Font kmFont = FontHelper::customFontOfSize(50);
    // Rounded up so that a fractional text width does not leave the label slightly too narrow for
    // its text.
    const phone::Size kmSize = StringHelper::textSizeWithFont(km, kmFont).ceiled();
    auto distance = std::make_shared<phone::Label>(
        phone::Rect((W - kmSize.width) / 2, nickName_->frame().maxY() + 26, kmSize.width, kmSize.height));
    distance->setFont(kmFont);
    distance->setTextColor(ink);
    distance->setText(km);
    addSubview(distance);
    // Only the number is centred; the unit hangs off its right edge. On a 375-point screen a
    // number 100 points wide starts at 137.5 and the unit at 237.5.
    auto unit = std::make_shared<phone::Label>(phone::Rect(distance->frame().maxX(), nickName_->frame().maxY() + 54, 40, 18));
    unit->setFont(phone::Font::boldSystemFont(18));
    unit->setTextColor(ink);
    unit->setText("Km");
    addSubview(unit);

    auto divider = std::make_shared<phone::View>(phone::Rect((W - 1) / 2, distance->frame().maxY() + 22, 1, 18));
    divider->setBackgroundColor(ink);
    addSubview(divider);
    const double cy = divider->frame().midY();
    const phone::Font small = FontHelper::customFontOfSize(22);
    const std::string pace = r.runPace();
    const double paceWidth = StringHelper::textSizeWithFont(pace, small).ceiled().width;
    // The right edge stays 53 points left of the centre and the text grows leftwards, taking the
    // icon with it. With W = 375 and a 60-point text, the label starts at 74.5 and the icon at
    // 51.5.
    auto paceLabel = std::make_shared<phone::Label>(phone::Rect(W / 2 - 53 - paceWidth, cy - 11, paceWidth, 22));
    paceLabel->setFont(small);
    paceLabel->setTextColor(ink);
    paceLabel->setText(pace);
    addSubview(paceLabel);
    auto paceIcon = std::make_shared<phone::ImageView>(phone::Rect(paceLabel->frame().x() - 7 - 16, cy - 7, 16, 14));
    paceIcon->setImage(phone::imageNamed("run_result_speed_02"));
    addSubview(paceIcon);
    auto timeIcon = std::make_shared<phone::ImageView>(phone::Rect(divider->frame().maxX() + 46, cy - 8.5, 15, 17));
    timeIcon->setImage(phone::imageNamed("run_result_time_02"));
    addSubview(timeIcon);
    // This side grows to the right from a fixed start, so a fixed width serves and nothing is
    // measured.
    auto duration = std::make_shared<phone::Label>(phone::Rect(timeIcon->frame().maxX() + 7, cy - 11, 100, 22));
    duration->setFont(small);
    duration->setTextColor(ink);
    duration->setText(ZRRunningResultRunPage::durationText(r));
    addSubview(duration);
}

void ZRRunningResultWithHeadView::setPicturesShown(bool shown) {
    // Repeated calls with the same state return here without loading the image again.
    if (shown == (picture_->image() != nullptr)) return;
    picture_->setImage(shown ? phone::imageNamed("running_result_head_bg") : nullptr);
}
