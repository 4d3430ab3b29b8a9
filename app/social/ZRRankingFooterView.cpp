/*
 * Builds the bar in two stages. The constructor places what does not depend on the ranking; later
 * a setter adds either place and days or the intro text, laid out from the avatar's right edge.
 * Larger and smaller type share one label through font ranges on an attributed string, and those
 * ranges count UTF-16 units, not the bytes of the std::string.
 */
#include "app/social/ZRRankingFooterView.h"

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/social/ZRAvatarLoader.h"
#include "phone/foundation/Unicode.h"
#include "phone/ui/ImageNamed.h"

namespace {
// "<n><unit>" in the large font with the unit in the small one.
phone::AttributedString rankingFooterNumber(int64_t n, const std::string& unit) {
    const std::string number = std::to_string(n);
    phone::TextAttributes big;
    big.font = phone::Font::systemFont(19);
    big.color = phone::Color::white();
    phone::AttributedString text(number + unit, big);
    phone::TextAttributes small;
    small.font = phone::Font::systemFont(13);
    // The unit's range starts where the number ends: 128 with "天" gives start 3 and length 1,
    // although "天" takes three bytes in UTF-8.
    text.addAttributes(small, {phone::unicode::utf16Length(number), phone::unicode::utf16Length(unit)});
    return text;
}
}  // namespace

ZRRankingFooterView::ZRRankingFooterView(const phone::Rect& frame) : phone::View(frame) {
    const double h = frame.height();
    setBackgroundColor(phone::Color::fromRGB255(245, 208, 57));
    meLabel_ = std::make_shared<phone::Label>(phone::Rect(15, (h - 20) * 0.5, 18, 20));
    meLabel_->setFont(phone::Font::systemFont(16));
    meLabel_->setTextColor(phone::Color::white());
    meLabel_->setText("我");
    addSubview(meLabel_);
    // The label ends at 15 + 18 = 33, so the avatar spans 48 to 98 and the text beside it starts
    // at 113.
    headerImageVeiw_ = std::make_shared<phone::ImageView>(phone::Rect(meLabel_->frame().maxX() + 15, (h - 50) / 2, 50, 50));
    headerImageVeiw_->setContentMode(phone::ContentMode::ScaleAspectFill);
    // Half of the 50-point side: together with the clipping it turns the square image into a
    // circle.
    headerImageVeiw_->layer()->setCornerRadius(25);
    headerImageVeiw_->setClipsToBounds(true);
    headerImageVeiw_->layer()->setBorderWidth(1);
    headerImageVeiw_->layer()->setBorderColor(phone::Color::white());
    auto me = ZRDataService::sharedService().user();
    ZRAvatarLoader::shared().load(headerImageVeiw_, me ? me->userFace : std::string(), phone::imageNamed("defaultHeadImage"));
    addSubview(headerImageVeiw_);
}

void ZRRankingFooterView::setSnUser(const std::shared_ptr<ZRSNSUser>& user) {
    if (user) enterRankWithSnUser(*user);
}

void ZRRankingFooterView::setIntroString(const std::string& text) { notEnterRankIntroString(text); }

void ZRRankingFooterView::enterRankWithSnUser(const ZRSNSUser& m) {
    const double h = bounds().height(), W = bounds().width();
    rankLabel_ = std::make_shared<phone::Label>(phone::Rect(headerImageVeiw_->frame().maxX() + 15, (h - 20) / 2, 120, 20));
    rankLabel_->setFont(phone::Font::systemFont(19));
    rankLabel_->setTextColor(phone::Color::white());
    rankLabel_->setAttributedText(rankingFooterNumber(m.ranking, "名"));
    addSubview(rankLabel_);
    // The right-aligned text ends 40 points before the bar's right edge: 215 to 335 on a 375-point
    // bar.
    dayLabel_ = std::make_shared<phone::Label>(phone::Rect(W - 160, (h - 20) / 2, 120, 20));
    dayLabel_->setFont(phone::Font::systemFont(19));
    dayLabel_->setTextColor(phone::Color::white());
    dayLabel_->setTextAlignment(phone::TextAlignment::Right);
    dayLabel_->setAttributedText(rankingFooterNumber(m.listValue, "天"));
    addSubview(dayLabel_);
}

void ZRRankingFooterView::notEnterRankIntroString(const std::string& text) {
    const double h = bounds().height();
    introLabel_ = std::make_shared<phone::Label>(phone::Rect(headerImageVeiw_->frame().maxX() + 15, (h - 15) / 2, 200, 15));
    introLabel_->setFont(phone::Font::systemFont(13));
    introLabel_->setTextColor(phone::Color::white());
    // With an empty text the label is still added, just without content.
    if (!text.empty()) {
        phone::TextAttributes base;
        base.font = phone::Font::systemFont(13);
        base.color = phone::Color::white();
        phone::AttributedString attributed(text, base);
        const size_t at = text.find("15");
        if (at != std::string::npos) {
            // find returns a byte offset, which has to be converted for the range. In "连续15天" the
            // "15" is at byte 6 but at UTF-16 unit 2, so the range is {2, 2}; without the
            // conversion the wrong characters would grow.
            phone::TextAttributes larger;
            larger.font = phone::Font::systemFont(16);
            attributed.addAttributes(larger, {phone::unicode::utf16Length(text.substr(0, at)), 2});
        }
        introLabel_->setAttributedText(attributed);
    }
    addSubview(introLabel_);
}
