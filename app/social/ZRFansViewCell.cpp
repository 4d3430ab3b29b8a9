/*
 * Draws one user row from a shared ZRSNSUser. Setting the user just stores it and asks for layout;
 * layoutSubviews then fills the texts, icons and picture and works out the frames. Because the
 * user object is shared, a change to its followStatus appears at the next layout pass. The screen
 * that owns the row supplies the button's action and selected state.
 */
#include "app/social/ZRFansViewCell.h"

#include <algorithm>
#include <cmath>

#include "app/Category/StringHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/social/ZRAvatarLoader.h"
#include "phone/ui/ImageNamed.h"

ZRFansViewCell::ZRFansViewCell(const std::string& reuseIdentifier) : phone::TableViewCell(reuseIdentifier) {
    phone::View& c = *contentView();
    const phone::Color grey = phone::Color::fromRGB255(153, 153, 153);
    headerIV_ = std::make_shared<phone::ImageView>(phone::Rect(15, 10, 50, 50));
    headerIV_->setContentMode(phone::ContentMode::ScaleAspectFill);
    c.addSubview(headerIV_);
    sexIV_ = std::make_shared<phone::ImageView>(phone::Rect(51, 46, 14, 14));
    sexIV_->setContentMode(phone::ContentMode::ScaleAspectFit);
    c.addSubview(sexIV_);
    userNameLab_ = std::make_shared<phone::Label>(phone::Rect(77, 14, 180, 20));
    userNameLab_->setFont(phone::Font::systemFont(16));
    userNameLab_->setTextColor(phone::Color::fromRGB255(34, 34, 34, 0.8));
    userNameLab_->setLineBreakMode(phone::LineBreakMode::TruncatingTail);
    c.addSubview(userNameLab_);
    // These three share a style and a provisional frame; layout gives each its own place and
    // width.
    for (auto* l : {&siteLab_, &placeLab_, &punchCardNumLab_}) {
        *l = std::make_shared<phone::Label>(phone::Rect(77, 40, 60, 16));
        (*l)->setFont(phone::Font::systemFont(12));
        (*l)->setTextColor(grey);
        c.addSubview(*l);
    }
    timeLabel_ = std::make_shared<phone::Label>(phone::Rect(0, 25, 90, 20));
    timeLabel_->setFont(phone::Font::systemFont(12));
    timeLabel_->setTextColor(grey);
    timeLabel_->setTextAlignment(phone::TextAlignment::Right);
    timeLabel_->setHidden(true);
    c.addSubview(timeLabel_);
    addBtn_ = std::make_shared<phone::Button>(phone::Rect(0, 17, 56, 36));
    c.addSubview(addBtn_);
    awakeFromNib();
}

void ZRFansViewCell::awakeFromNib() {
    // Half the width makes the square picture a circle, 50 / 2 = 25; this reads the frame, so it
    // runs after the constructor has made the view.
    headerIV_->layer()->setCornerRadius(headerIV_->frame().width() / 2);
    headerIV_->setClipsToBounds(true);
    headerIV_->layer()->setBorderWidth(1);
    headerIV_->layer()->setBorderColor(phone::Color::fromRGB255(238, 238, 238));
    addBtn_->imageView()->setContentMode(phone::ContentMode::ScaleAspectFit);
}

void ZRFansViewCell::setSnUser(std::shared_ptr<ZRSNSUser> user) {
    snUser_ = std::move(user);
    setNeedsLayout();
}

// Drops what the previous row's screen set on the cell. The picture and shownFace_ stay, so a next
// user with the same address needs no new load.
void ZRFansViewCell::prepareForReuse() {
    addBtn_->removeActionsForControlEvents(phone::ControlEventAllEvents);
    addBtn_->setSelected(false);
    addBtnShown_ = true;
    timeLabel_->setHidden(true);
}

void ZRFansViewCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double W = contentView()->bounds().width();
    addBtn_->setFrame(phone::Rect(W - 15 - 56, 17, 56, 36));
    timeLabel_->setFrame(phone::Rect(W - 15 - 90, 25, 90, 20));
    if (!snUser_) return;
    const ZRSNSUser& u = *snUser_;

    auto me = ZRDataService::sharedService().user();
    // Must come before limit is worked out below, which depends on whether the button is hidden.
    // With nobody signed in, addBtnShown_ alone decides.
    addBtn_->setHidden(!addBtnShown_ || (me && me->accountId == u.accountId));
    userNameLab_->setText(u.nickName.empty() ? "Velmora用户" : u.nickName);
    // A user at the starting point or without a city has no station number, so the first label
    // takes the city text itself and the second stays empty.
    if (u.cityName == "出发点" || u.cityName.empty()) {
        siteLab_->setText(u.cityName);
        placeLab_->setText("");
    } else {
        siteLab_->setText(zrTextFormat("第%lld站", static_cast<long long>(u.cityId)));
        placeLab_->setText(u.cityName);
    }
    if (u.sex == 1) sexIV_->setImage(phone::imageNamed("man"));
    if (u.sex == 2) sexIV_->setImage(phone::imageNamed("women"));
    punchCardNumLab_->setText(zrTextFormat("打卡%lld张", static_cast<long long>(u.cardCount)));

    // Station, city and count follow one another on the second line.
    const phone::Font small = phone::Font::systemFont(12);
    double x = userNameLab_->frame().minX();
    // With a content width of 320 the texts may run to 320 - 15 = 305 without the button, or to
    // 249 - 8 = 241 with it.
    const double limit = (addBtn_->isHidden() ? W - 15 : addBtn_->frame().minX() - 8);
    for (phone::Label* l : {siteLab_.get(), placeLab_.get(), punchCardNumLab_.get()}) {
        // Rounded up so that a fractional text width does not cut the last character.
        const double w = l->text().empty() ? 0 : std::ceil(StringHelper::textSizeWithFont(l->text(), small).width);
        l->setFrame(phone::Rect(x, 40, std::max(0.0, std::min(w, limit - x)), 16));
        // Widths of 30, 40 and 50 put the labels at 77, 115 and 163. An empty text takes no gap.
        // The step uses the full width even when the label was cut, so x may pass limit; the max
        // above then gives the following labels width 0.
        if (w > 0) x += w + 8;
    }
    userNameLab_->setFrame(phone::Rect(77, 14, std::max(0.0, limit - 77), 20));

    // Layout runs often, so the picture is requested again just when the address changes. The flag
    // makes the first pass load even if the address is empty and equals the initial shownFace_.
    // The old load is cancelled first, or its late reply could put the previous user's face here.
    if (!faceShown_ || shownFace_ != u.userFace) {
        if (faceLoad_) faceLoad_->cancel();
        faceLoad_ = ZRAvatarLoader::shared().load(headerIV_, u.userFace, phone::imageNamed("defaultHeadImage"));
        shownFace_ = u.userFace;
        faceShown_ = true;
    }

    const char* icon = nullptr;
    switch (u.followStatus) {
    case 0:
    case 2: icon = "add_cell"; break;
    case 1: icon = "fans_other"; break;
    case 3: icon = "fans_Focus"; break;
    default: break;
    }
    if (icon) {
        addBtn_->setImage(phone::imageNamed(icon));
        // Selected at once by a follow from the row: shows as followed until the reply redraws it.
        addBtn_->setImage(phone::imageNamed(u.followStatus == 3 ? "fans_Focus" : "fans_other"), phone::ControlStateSelected);
    }
}
