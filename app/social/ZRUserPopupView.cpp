/*
 * Shows a profile card over a host view and carries the follow and like actions made on it.
 * showForUser fetches the profile, fills a new card and adds it to the host. Two records of the
 * same person are in play: snUser_, the fetched profile the card displays, and otherSnUser_, the
 * opener's own, which is changed alongside and posted to observers. A like is sent when tapped,
 * whereas a follow tap changes only the button, the records and the observers. A tap beside the
 * card starts the zoom-out, and animationDidStop then removes the view and sends the final
 * relation, with the values saved at opening ready to be restored.
 */
#include "app/social/ZRUserPopupView.h"

#include <cstdio>

#include "app/Category/StringHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRHUD.h"
#include "app/photo/ZRPhotoScrollView.h"
#include "app/social/ZRAvatarLoader.h"
#include "app/social/ZRSNSNotifications.h"
#include "app/social/ZRSNSService.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Animation.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"
#include "phone/ui/TapGestureRecognizer.h"

namespace {
const phone::Color kUserPopupGrey = phone::Color::fromRGB255(131, 131, 131);
const phone::Color kUserPopupYellow = phone::Color::fromRGB255(254, 212, 89);
const phone::Color kUserPopupRing = phone::Color::fromRGB255(238, 238, 238);


// Gives the card's text labels their common grey and system font; callers add alignment and the
// superview.
std::shared_ptr<phone::Label> userPopupLabel(const phone::Rect& frame, double fontSize) {
    auto l = std::make_shared<phone::Label>(frame);
    l->setFont(phone::Font::systemFont(fontSize));
    l->setTextColor(kUserPopupGrey);
    return l;
}
}  // namespace

ZRUserPopupView::ZRUserPopupView() : phone::View(phone::Screen::main().bounds()) {
    upLoadUI();
}

// Runs from the constructor, where shared_from_this can't be used yet, so the button and gesture
// handlers hold a plain this. Vertical positions are chained, each from the frame above: the head
// ends at 85, the nickname at 117, the age badge at 139.25, the station row starts at 157.75 and
// the like button ends at 267.75, inside the height of 295. Moving one element shifts those below
// it.
void ZRUserPopupView::upLoadUI() {
    const phone::Rect b = bounds();
    dimView_ = std::make_shared<phone::View>(b);
    dimView_->setBackgroundColor(phone::Color::fromRGB255(0, 0, 0, 0.3));
    addSubview(dimView_);
    // The tap belongs to the dimmed layer, not to the whole view, so touches on the card, a
    // sibling above it, don't close it.
    phone::addGestureRecognizer(
        *dimView_, std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) { tapHandelnAction(); }));

    const double W = kContentWidth;
    contentView_ = std::make_shared<phone::View>(
        phone::Rect((b.width() - W) / 2, (b.height() - kContentHeight) / 2, W, kContentHeight));
    contentView_->setBackgroundColor(phone::Color::clear());
    addSubview(contentView_);

    // The panel starts 42 points down, about half of the 85-point head image, so the head stands
    // half above its edge. The content view is clear to let the dimmed screen show beside it.
    backImageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 42, W, kContentHeight - 42));
    backImageView_->layer()->setCornerRadius(10);
    backImageView_->setClipsToBounds(true);
    backImageView_->setImage(phone::imageNamed("personal-page_bg.png"));
    contentView_->addSubview(backImageView_);

    headerIV_ = std::make_shared<phone::ImageView>(phone::Rect((W - 85) / 2, 0, 85, 85));
    headerIV_->layer()->setCornerRadius(85 / 2.0);
    headerIV_->setClipsToBounds(true);
    headerIV_->layer()->setBorderWidth(1.5);
    headerIV_->layer()->setBorderColor(kUserPopupRing);
    headerIV_->setImage(phone::imageNamed("defaultHeadImage"));
    // The head image has to accept touches for its tap recognizer to fire.
    headerIV_->setUserInteractionEnabled(true);
    phone::addGestureRecognizer(
        *headerIV_, std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) { tapHandleHeader(); }));
    contentView_->addSubview(headerIV_);

    const phone::Rect head = headerIV_->frame();
    // Added to the content view rather than to the head image, whose clipping to a circle would
    // cut the badge.
    sexIV_ = std::make_shared<phone::ImageView>(phone::Rect(head.maxX() - 18, head.maxY() - 21, 15, 15));
    sexIV_->layer()->setCornerRadius(7.5);
    sexIV_->setClipsToBounds(true);
    sexIV_->layer()->setBorderWidth(1);
    sexIV_->layer()->setBorderColor(kUserPopupRing);
    sexIV_->setImage(phone::imageNamed("personal--page_boy.png"));
    contentView_->addSubview(sexIV_);

    nickNameLab_ = userPopupLabel(phone::Rect((W - 200) / 2, head.maxY() + 12, 200, 20), 17);
    nickNameLab_->setTextAlignment(phone::TextAlignment::Center);
    nickNameLab_->setLineBreakMode(phone::LineBreakMode::TruncatingMiddle);
    contentView_->addSubview(nickNameLab_);

    divider_ = std::make_shared<phone::View>(phone::Rect((W - 1) / 2, nickNameLab_->frame().maxY() + 10, 1, 12.5));
    divider_->setBackgroundColor(phone::Color::fromRGB255(218, 218, 218));
    contentView_->addSubview(divider_);
    const phone::Rect d = divider_->frame();

    // A button used purely as a label with a background picture, so its touches are off. It ends
    // 7.5 points left of the divider (97 + 35 = 132 against 139.5), matching the gap of the fans
    // label on the other side.
    timeLab_ = std::make_shared<phone::Button>(phone::Rect(d.minX() - 42.5, d.midY() - 6, 35, 12));
    timeLab_->setTitleColor(phone::Color::white());
    timeLab_->titleLabel()->setFont(phone::Font::systemFont(10));
    timeLab_->setBackgroundImage(phone::imageNamed("personal_page_age.png"));
    timeLab_->setUserInteractionEnabled(false);
    contentView_->addSubview(timeLab_);

    fansNumLab_ = userPopupLabel(phone::Rect(d.maxX() + 7.5, d.midY() - 6, 100, 12), 11);
    contentView_->addSubview(fansNumLab_);

    const double rowY = timeLab_->frame().maxY() + 18.5;
    positionIV_ = std::make_shared<phone::ImageView>(phone::Rect(30, rowY, 13, 16));
    positionIV_->setImage(phone::imageNamed("personal_page_ location.png"));
    contentView_->addSubview(positionIV_);
    siteLab_ = userPopupLabel(phone::Rect(positionIV_->frame().maxX() + 7.5, rowY + 3, 80, 12), 12);
    contentView_->addSubview(siteLab_);

    // Starts 7.5 points right of the card's middle (140); loadDataWithForSnUser ends the station
    // text 7.5 points left of it.
    punchIV_ = std::make_shared<phone::ImageView>(phone::Rect(140 + 7.5, rowY, 13, 16));
    punchIV_->setImage(phone::imageNamed("personal_page_icon_punch.png"));
    contentView_->addSubview(punchIV_);
    punchCardNumLab_ = userPopupLabel(phone::Rect(punchIV_->frame().maxX() + 7.5, rowY + 3, 120, 12), 12);
    contentView_->addSubview(punchCardNumLab_);

    attentionBtn_ = std::make_shared<phone::Button>(phone::Rect(W - 77, 62.5, 65, 26));
    attentionBtn_->titleLabel()->setFont(phone::Font::systemFont(11));
    attentionBtn_->imageView()->setContentMode(phone::ContentMode::ScaleAspectFit);
    attentionBtn_->setImageEdgeInsets({7, 7, 7, 7});
    // Sets the starting look, which stays if the user's status is none of 0 to 3. The button must
    // exist by now, as the method dereferences it.
    unFollowUser();
    attentionBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { attentionAction(); });
    contentView_->addSubview(attentionBtn_);

    praiseBtn_ = std::make_shared<phone::Button>(phone::Rect((W - 65) / 2, siteLab_->frame().maxY() + 30, 65, 65));
    praiseBtn_->setBackgroundColor(phone::Color::clear());
    praiseBtn_->setTitleColor(kUserPopupYellow);
    praiseBtn_->titleLabel()->setFont(phone::Font::systemFont(15));
    praiseBtn_->setBackgroundImage(phone::imageNamed("personal page_like_bg.png"));
    praiseBtn_->setImage(phone::imageNamed("personal page_like.png"));
    praiseBtn_->imageView()->setContentMode(phone::ContentMode::ScaleAspectFit);
    praiseBtn_->setContentHorizontalAlignment(phone::ContentHorizontalAlignment::Center);
    // The insets leave the picture a box of 25 by 20 in the upper part of the 65-point button. The
    // title insets push the count below it and pull it back to the left, since the picture would
    // otherwise shift it to the right.
    praiseBtn_->setImageEdgeInsets({10, 20, 35, 20});
    praiseBtn_->setTitleEdgeInsets({25, -50, 0, 0});
    praiseBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { praiseBtnAction(); });
    contentView_->addSubview(praiseBtn_);

    addZoomInAnimationWithView(*contentView_);
}

// Like the two looks after it, this changes appearance only. The selected flag is set by the
// callers, and that flag, not the look, decides what a tap does and what is sent at closing.
void ZRUserPopupView::unFollowUser() {
    attentionBtn_->setBackgroundImage(phone::imageNamed("personal-links-page_03.png"));
    attentionBtn_->setTitleColor(kUserPopupYellow);
    attentionBtn_->setImage(phone::imageNamed("personal_page_follow_ic.png"));
    attentionBtn_->setTitle(std::string("关注"));
}

// The look for status 1. The icon is removed because it belongs to the unfollowed look, which puts
// it back.
void ZRUserPopupView::followUser() {
    attentionBtn_->setBackgroundImage(phone::imageNamed("personal_page_btn_follow_click.png"));
    attentionBtn_->setTitleColor(phone::Color::white());
    attentionBtn_->setImage(nullptr);
    attentionBtn_->setTitle(std::string("已关注"));
}

// The look for status 3; it differs from followUser in the title alone.
void ZRUserPopupView::mutualFollowUser() {
    attentionBtn_->setBackgroundImage(phone::imageNamed("personal_page_btn_follow_click.png"));
    attentionBtn_->setTitleColor(phone::Color::white());
    attentionBtn_->setImage(nullptr);
    attentionBtn_->setTitle(std::string("相互关注"));
}

// Leaves the selected flag to the callers, which set it themselves.
void ZRUserPopupView::likedLook() {
    praiseBtn_->setBackgroundImage(phone::imageNamed("personal--page_icon_23.png"));
    praiseBtn_->setTitleColor(phone::Color::white());
    praiseBtn_->setImage(phone::imageNamed("personal page_like1.png"));
}

// With a null user the card keeps its starting look, and the follow and like actions return
// without effect.
void ZRUserPopupView::setSnUser(std::shared_ptr<ZRSNSUser> user) {
    snUser_ = std::move(user);
    if (snUser_) loadDataWithForSnUser(*snUser_);
}

// Takes a mutable reference because a negative fan count is corrected in the record itself, not
// just on screen. It switches some things one way only, hiding the follow button or turning on the
// liked look; showForUser builds a new card for each opening, so these start from the state of
// upLoadUI.
void ZRUserPopupView::loadDataWithForSnUser(ZRSNSUser& u) {
    auto me = ZRDataService::sharedService().user();
    // One's own card offers no follow button.
    if (me && me->accountId == u.accountId) attentionBtn_->setHidden(true);
    ZRAvatarLoader::shared().load(headerIV_, u.userFace, phone::imageNamed("defaultHeadImage"));
    // For other values the picture set in upLoadUI stays.
    if (u.sex == 1) sexIV_->setImage(phone::imageNamed("man"));
    if (u.sex == 2) sexIV_->setImage(phone::imageNamed("women"));
    // The status combines two directions: 1 and 3 mean this user is followed from here, 2 and 3
    // that the follow comes from the other side. Hence 0 and 2 both show the button as not
    // followed.
    switch (u.followStatus) {
    case 1: attentionBtn_->setSelected(true); followUser(); break;
    case 3: attentionBtn_->setSelected(true); mutualFollowUser(); break;
    case 0:
    case 2: attentionBtn_->setSelected(false); unFollowUser(); break;
    default: break;
    }
    timeLab_->setTitle(transformTimeOfBirthday(u.birthday));
    if (u.fansCount < 0) u.fansCount = 0;
    fansNumLab_->setText(zrTextFormat("粉丝  %lld", static_cast<long long>(u.fansCount)));
    const std::string nick = StringHelper::trim(u.nickName);
    nickNameLab_->setText(nick.empty() ? kNoNickName : nick);

    // Station 5 gives "第5站" followed by the city; below 1 the city stands alone.
    const std::string site =
        u.cityId < 1 ? u.cityName : zrTextFormat("第%lld站", static_cast<long long>(u.cityId)) + u.cityName;
    siteLab_->setText(site);
    const double w = StringHelper::textSizeWithFont(site, phone::Font::systemFont(12)).width;
    phone::Rect s = siteLab_->frame();
    // The text is right-aligned by moving its frame, with its right edge at 132.5. A width of 40
    // puts the label at 92.5 and the location icon at 72.
    siteLab_->setFrame(phone::Rect(kContentWidth / 2 - 7.5 - w, s.y(), w, s.height()));
    phone::Rect p = positionIV_->frame();
    positionIV_->setFrame(phone::Rect(siteLab_->frame().minX() - 7.5 - 13, p.y(), p.width(), p.height()));

    punchCardNumLab_->setText(zrTextFormat("累计打卡%lld张", static_cast<long long>(u.cardCount)));
    if (u.isLike) {
        praiseBtn_->setSelected(true);
        likedLook();
    }
    praiseBtn_->setTitle(zrTextFormat("%lld", static_cast<long long>(u.likedCount)));
    // Saved after the fan count was corrected, so a refused change restores the number that was
    // shown. The opener's status is saved separately in setOtherSnUser, as the two records may
    // differ.
    openedStatus_ = u.followStatus;
    openedFans_ = u.fansCount;
}

// Reads the string by position as a year at the start; a missing or non-digit character counts as
// 0. "1995-03-01" has decade 9 and year 5 and gives "95后", "1984" gives "80后", "1979" gives "80前".
std::string ZRUserPopupView::transformTimeOfBirthday(const std::string& birthday) {
    if (birthday.empty()) return "00后";
    auto digit = [&](size_t i) { return i < birthday.size() && birthday[i] >= '0' && birthday[i] <= '9' ? birthday[i] - '0' : 0; };
    const int d = digit(2), y = digit(3);
    // Born 2000 or later the decade digit is small too: those years get their own bracket.
    const int century = digit(0) * 10 + digit(1);
    // Decades 8 and 9 pass by the first test. "2003" has decade 0 and passes only by its century,
    // giving "00后"; "2016" gives "15后".
    if (d > 7 || century >= 20) {
        char buf[16];
        std::snprintf(buf, sizeof buf, y > 4 ? "%d5后" : "%d0后", d);
        return buf;
    }
    return "80前";
}

void ZRUserPopupView::setOtherSnUser(std::shared_ptr<ZRSNSUser> user) {
    otherSnUser_ = std::move(user);
    openedOtherStatus_ = otherSnUser_ ? otherSnUser_->followStatus : 0;
}

// The type comes from the opener unchecked, so it is tested before it indexes the table. What is
// posted is the opener's record, not the profile, so observers get the object they already hold.
void ZRUserPopupView::postChange() {
    if (notificationType_ >= kZRSNSNotificationTypeCount) return;
    phone::NotificationCenter::defaultCenter().post(kZRSNSNotificationTypes[notificationType_], otherSnUser_);
}

// Sends nothing itself: it flips the button, updates the records and posts the change, and marks
// the card so that animationDidStop makes the request. Without a network it stops before any of
// this, leaving button and records in agreement.
void ZRUserPopupView::attentionAction() {
    if (!ZRHTTPManager::sharedManager().networkReachable()) {
        ZRHUD::showWithStatus(kOfflineText);
        return;
    }
    if (!snUser_) return;
    isClick_ = true;
    // Each record moves on from its own status, so a profile at 3 and an opener's record at 1
    // become 2 and 0 after an unfollow. The opener's record may be absent.
    auto both = [this](auto change) {
        change(*snUser_);
        if (otherSnUser_) change(*otherSnUser_);
    };
    if (attentionBtn_->isSelected()) {
        attentionBtn_->setSelected(false);
        unFollowUser();
        both([](ZRSNSUser& u) {
            if (u.followStatus == 3) u.followStatus = 2;
            else if (u.followStatus == 1) u.followStatus = 0;
        });
        // Only the profile's count changes, since that is the one displayed. The floor keeps a
        // count of 0 from becoming -1.
        snUser_->fansCount = std::max<int64_t>(0, snUser_->fansCount - 1);
    } else {
        attentionBtn_->setSelected(true);
        // The look is chosen before the records change: afterwards a status of 2 would already be
        // 3 and neither test would match.
        if (snUser_->followStatus == 2) mutualFollowUser();
        else if (snUser_->followStatus == 0) followUser();
        both([](ZRSNSUser& u) {
            if (u.followStatus == 2) u.followStatus = 3;
            else if (u.followStatus == 0) u.followStatus = 1;
        });
        snUser_->fansCount += 1;
    }
    fansNumLab_->setText(zrTextFormat("粉丝  %lld", static_cast<long long>(snUser_->fansCount)));
    // Comes after both records are updated, as observers may read them at once.
    postChange();
}

void ZRUserPopupView::praiseBtnAction() {
    // The flag is set for a user already liked when the card was filled, or by an earlier tap, and
    // lets no second request through.
    if (praiseBtn_->isSelected()) {
        ZRHUD::showWithStatus(kLikedTodayText);
        return;
    }
    if (!snUser_) return;
    praiseBtn_->setSelected(true);
    // The answer may come after the card was closed; holding the card keeps its button and records
    // valid until then.
    auto self = std::static_pointer_cast<ZRUserPopupView>(shared_from_this());
    ZRSNSService::sharedService().likeUser(
        snUser_,
        [self](int64_t n) {
            self->likedLook();
            self->praiseBtn_->setTitle(zrTextFormat("%lld", static_cast<long long>(n)));
            // Both records are marked before the post, so that observers find the like in the
            // record they receive.
            self->snUser_->isLike = true;
            if (self->otherSnUser_) self->otherSnUser_->isLike = true;
            self->postChange();
        },
        [](const phone::Error& e) { ZRHUD::showWithStatus(e.message); });
}

// Opens the picture now shown in the head image, starting exactly over it and growing to the full
// view. The rectangle must be in this view's coordinates, where the photo is added: on a 320 by
// 568 screen the head lies at (117.5, 136.5), though at (97.5, 0) in the content view.
void ZRUserPopupView::tapHandleHeader() {
    const phone::Rect r = headerIV_->convertRectToView(headerIV_->bounds(), this);
    auto photo = std::make_shared<ZRPhotoScrollView>(r);
    photo->setHeaderImage(headerIV_->image());
    photo->setHeaderRect(r);
    addSubview(photo);
    const phone::Rect full = bounds();
    phone::animateWithDuration(kZoomSeconds, [photo, full] { photo->setFrame(full); });
}

// A second tap during the 0.3 seconds of the zoom-out is ignored; another animation would end in
// animationDidStop again and could send the relation twice.
void ZRUserPopupView::tapHandelnAction() {
    if (closing_) return;
    closing_ = true;
    addZoomOutAnimationWithView(*contentView_);
}

// Starts at 0.01 and ends at the layer's normal scale, so nothing has to be held in place
// afterwards.
void ZRUserPopupView::addZoomInAnimationWithView(phone::View& view) {
    auto zoom = phone::BasicAnimation::create("transform.scale");
    zoom->fromValue = 0.01;
    zoom->toValue = 1.0;
    zoom->duration = kZoomSeconds;
    zoom->timingFunction = phone::TimingFunction::easeIn();
    zoom->repeatCount = 1;
    zoom->autoreverses = false;
    view.layer()->addAnimation(zoom, kZoomKey);
}

void ZRUserPopupView::addZoomOutAnimationWithView(phone::View& view) {
    auto zoom = phone::BasicAnimation::create("transform.scale");
    zoom->toValue = 0.01;
    zoom->duration = kZoomSeconds;
    zoom->timingFunction = phone::TimingFunction::easeOut();
    // The two settings hold the card at its shrunken scale until it is removed; otherwise it could
    // flash up at full size for a moment.
    zoom->removedOnCompletion = false;
    zoom->fillMode = phone::FillMode::Forwards;
    // The animation stays on a layer this view owns, so a strong reference in its handler would
    // form a cycle and keep the card alive.
    std::weak_ptr<phone::View> weak = shared_from_this();
    zoom->onStop = [weak](bool) {
        if (auto self = weak.lock()) static_cast<ZRUserPopupView&>(*self).animationDidStop();
    };
    view.layer()->addAnimation(zoom, kZoomKey);
}

// Removes the card, then sends the relation if the follow button was tapped at all. Closing an
// untouched card makes no request.
void ZRUserPopupView::animationDidStop() {
    auto keep = shared_from_this();
    // The superview may hold the last reference, and the members are still read after the removal.
    removeFromSuperview();
    if (!isClick_ || !snUser_) return;
    auto user = snUser_, other = otherSnUser_;
    // The refusal handler gets copies of the records and saved values instead of the card, which
    // may be gone when the answer arrives. The records are shared pointers, so restoring them
    // reaches the opener's object.
    const int64_t status = openedStatus_, otherStatus = openedOtherStatus_, fans = openedFans_;
    const unsigned type = notificationType_;
    // The list was told of the new relation when it was tapped; a refusal takes it back.
    auto refused = [user, other, status, otherStatus, fans, type](const phone::Error& e) {
        ZRHUD::showWithStatus(e.message);
        user->followStatus = status;
        user->fansCount = fans;
        if (other) other->followStatus = otherStatus;
        // Repeats the range test of postChange, which can't be called here because the handler
        // doesn't hold the card.
        if (type < kZRSNSNotificationTypeCount) {
            phone::NotificationCenter::defaultCenter().post(kZRSNSNotificationTypes[type], other);
        }
    };
    auto& sns = ZRSNSService::sharedService();
    // The button holds the outcome of all taps: three taps from not followed end as selected and
    // make a single followUser call. Success needs no handling, as the records already carry the
    // new state.
    if (attentionBtn_->isSelected()) {
        sns.followUser(user, [](int64_t) {}, refused);
    } else {
        sns.unFollowUser(user, [](int64_t) {}, refused);
    }
}

void ZRUserPopupView::showForUser(const std::shared_ptr<phone::View>& host, const std::shared_ptr<ZRSNSUser>& entry,
                                  unsigned notificationType) {
    if (!entry) return;
    phone::ProgressHUD::show();
    // A weak reference, so that a pending request doesn't keep a closed screen alive; if the host
    // is gone, no card is built.
    std::weak_ptr<phone::View> weakHost = host;
    ZRSNSService::sharedService().getUserInfoWithAccountId(
        entry->accountId,
        [weakHost, entry, notificationType](const std::shared_ptr<ZRSNSUser>& profile) {
            phone::ProgressHUD::dismiss();
            auto h = weakHost.lock();
            if (!profile || !h) return;
            // The card is filled before it is added, so it doesn't appear with placeholder texts.
            // From then on the host's view tree owns it, as the local pointer ends here.
            auto card = std::make_shared<ZRUserPopupView>();
            card->setOtherSnUser(entry);
            card->setSnUser(profile);
            card->setNotificationType(notificationType);
            h->addSubview(card);
        },
        // The toast once the spinner has gone, not under its fade.
        [](const phone::Error& e) { phone::ProgressHUD::dismiss([message = e.message] { ZRHUD::showWithStatus(message); }); });
}
