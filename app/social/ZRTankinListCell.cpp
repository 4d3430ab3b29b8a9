/*
 * Builds one row of a ranking list and refills it for whichever user it is given. The constructor
 * creates the subviews once; setSnUser stores the record and writes texts and pictures through
 * fill, which then asks for a layout pass. layoutSubviews places the day count from the right edge
 * and gives the texts on the left what room remains. Since a row is reused for other users, fill
 * has to overwrite what the previous user left behind.
 */
#include "app/social/ZRTankinListCell.h"

#include <algorithm>
#include <cmath>

#include "app/Category/StringHelper.h"
#include "app/social/ZRAvatarLoader.h"
#include "phone/ui/ImageNamed.h"

// The frames of the day count, nickname, station and city are only starting values: layoutSubviews
// replaces them once the row width is known.
ZRTankinListCell::ZRTankinListCell(const std::string& reuseIdentifier) : phone::TableViewCell(reuseIdentifier) {
    phone::View& c = *contentView();
    const phone::Color dark = phone::Color::fromRGB255(34, 34, 34, 0.8);
    const phone::Color grey = phone::Color::fromRGB255(153, 153, 153);
    // Medal and place number share the centre (25, 35), so either can stand in the same spot; fill
    // shows one and hides the other.
    rankImageView_ = std::make_shared<phone::ImageView>(phone::Rect(12, 20, 26, 30));
    rankImageView_->setContentMode(phone::ContentMode::ScaleAspectFit);
    c.addSubview(rankImageView_);
    rankLabel_ = std::make_shared<phone::Label>(phone::Rect(5, 25, 40, 20));
    rankLabel_->setFont(phone::Font::boldSystemFont(16));
    rankLabel_->setTextColor(grey);
    rankLabel_->setTextAlignment(phone::TextAlignment::Center);
    c.addSubview(rankLabel_);
    headerImageView_ = std::make_shared<phone::ImageView>(phone::Rect(50, 10, 50, 50));
    headerImageView_->setContentMode(phone::ContentMode::ScaleAspectFill);
    c.addSubview(headerImageView_);
    // Sits in the lower right corner of the avatar (86 + 14 = 100, 46 + 14 = 60). It is added
    // after the avatar to lie on top, and to the content view because the avatar clips its own
    // subviews.
    sexImageView_ = std::make_shared<phone::ImageView>(phone::Rect(86, 46, 14, 14));
    sexImageView_->setContentMode(phone::ContentMode::ScaleAspectFit);
    c.addSubview(sexImageView_);
    nickNameLab_ = std::make_shared<phone::Label>(phone::Rect(112, 14, 160, 20));
    nickNameLab_->setFont(phone::Font::systemFont(16));
    nickNameLab_->setTextColor(dark);
    c.addSubview(nickNameLab_);
    siteLab_ = std::make_shared<phone::Label>(phone::Rect(112, 40, 50, 16));
    placeLab_ = std::make_shared<phone::Label>(phone::Rect(166, 40, 100, 16));
    for (auto* l : {siteLab_.get(), placeLab_.get()}) {
        l->setFont(phone::Font::systemFont(12));
        l->setTextColor(grey);
        c.addSubview(l->shared_from_this());
    }
    dayLabel_ = std::make_shared<phone::Label>(phone::Rect(0, 22, 60, 26));
    dayLabel_->setFont(phone::Font::systemFont(22));
    dayLabel_->setTextColor(phone::Color::fromRGB255(245, 166, 35));
    dayLabel_->setTextAlignment(phone::TextAlignment::Right);
    c.addSubview(dayLabel_);
    dayUnit_ = std::make_shared<phone::Label>(phone::Rect(0, 28, 14, 16));
    dayUnit_->setFont(phone::Font::systemFont(12));
    dayUnit_->setTextColor(grey);
    dayUnit_->setText("天");
    c.addSubview(dayUnit_);
    awakeFromNib();
}

// Needs headerImageView_, so the constructor calls it last. Half of the 50-point width gives a
// radius of 25, a circle, and the clipping cuts the picture to it.
void ZRTankinListCell::awakeFromNib() {
    headerImageView_->layer()->setCornerRadius(headerImageView_->frame().width() / 2);
    headerImageView_->setClipsToBounds(true);
    headerImageView_->layer()->setBorderWidth(1);
    headerImageView_->layer()->setBorderColor(phone::Color::fromRGB255(238, 238, 238));
}

const char* ZRTankinListCell::medalForRanking(int64_t ranking) {
    if (ranking >= 4) return nullptr;
    if (ranking == 2) return "Billboard_14.png";
    if (ranking == 3) return "Billboard_20.png";
    return "Billboard_03.png";
}

// A null user is stored too, but fill then returns at once and the row keeps what it showed.
void ZRTankinListCell::setSnUser(std::shared_ptr<ZRSNSUser> user) {
    snUser_ = std::move(user);
    fill();
}

void ZRTankinListCell::fill() {
    if (!snUser_) return;
    const ZRSNSUser& u = *snUser_;
    // Both hidden flags are set in either branch, since the reused row may come from the other
    // one.
    if (const char* medal = medalForRanking(u.ranking)) {
        rankImageView_->setHidden(false);
        rankLabel_->setHidden(true);
        rankImageView_->setImage(phone::imageNamed(medal));
    } else {
        rankImageView_->setHidden(true);
        rankLabel_->setHidden(false);
        rankLabel_->setText(std::to_string(u.ranking));
    }
    const std::string nick = StringHelper::trim(u.nickName);
    nickNameLab_->setText(nick.empty() ? "Velmora用户" : nick);
    if (u.cityName == "出发点") {
        siteLab_->setText("出发点");
        placeLab_->setText("");
    } else if (u.cityName.empty()) {
        // Emptied explicitly, or the station of the row's former user would stay.
        siteLab_->setText("");
        placeLab_->setText("");
    } else {
        siteLab_->setText("第" + std::to_string(u.cityId) + "站");
        placeLab_->setText(u.cityName);
    }
    const char* sex = u.sex == 1 ? "man" : u.sex == 2 ? "women" : nullptr;
    sexImageView_->setImage(sex ? phone::imageNamed(sex) : nullptr);
    dayLabel_->setText(std::to_string(u.listValue));
    // A load still running for the former user is cancelled first, so that its picture can't
    // arrive late in this row.
    if (faceLoad_) faceLoad_->cancel();
    faceLoad_ = ZRAvatarLoader::shared().load(headerImageView_, u.userFace, phone::imageNamed("defaultHeadImage"));
    // The width of the station label depends on its new text.
    setNeedsLayout();
}

// With a width of 375 the unit starts at 346, the day count at 274, and the texts must end at 266,
// which leaves the nickname 154 points. Below a width of 221 that would turn negative, hence the
// clamp to 0.
void ZRTankinListCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double W = contentView()->bounds().width();
    dayUnit_->setFrame(phone::Rect(W - 15 - 14, 30, 14, 16));
    dayLabel_->setFrame(phone::Rect(dayUnit_->frame().minX() - 2 - 70, 22, 70, 26));
    const double right = dayLabel_->frame().minX() - 8;
    nickNameLab_->setFrame(phone::Rect(112, 14, std::max(0.0, right - 112), 20));
    // Measured with the same 12-point font the label uses and rounded up, so that a fraction of a
    // point doesn't truncate the text. An empty station takes no room and the city moves to 112; a
    // station 30 wide puts it at 148.
    const double w = siteLab_->text().empty()
                         ? 0
                         : std::ceil(StringHelper::textSizeWithFont(siteLab_->text(), phone::Font::systemFont(12)).width);
    siteLab_->setFrame(phone::Rect(112, 40, w, 16));
    const double px = 112 + (w > 0 ? w + 6 : 0);
    placeLab_->setFrame(phone::Rect(px, 40, std::max(0.0, right - px), 16));
}
