/*
 * Builds and lays out the parts that check-in rows share, leaving the choice of texts to
 * subclasses. The constructor creates the views once; on reuse, setTimelineItem applies the icon,
 * colours, time and description, and a subclass then calls fill for the card, result and unit
 * texts. Both only set contents and ask for layout, and layoutSubviews places the labels from
 * their measured sizes. The time views exist only in rows whose constructor called addTimeViews,
 * so code touching them tests timeLabel_ first.
 */
#include "app/calendar/ZRTimeLineCell.h"

#include <algorithm>

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "phone/ui/ImageNamed.h"

ZRTimeLineCell::ZRTimeLineCell(const std::string& identifier) : phone::TableViewCell(identifier) {
    const phone::Color bg = ColorHelper::colorWithHexString("f6f6f6");
    const phone::Color grey = ColorHelper::colorWithHexString("9fa3aa");
    setBackgroundColor(bg);
    contentView()->setBackgroundColor(bg);
    lineView_ = std::make_shared<phone::View>();
    lineView_->setBackgroundColor(ColorHelper::colorWithHexString("eaebec"));
    contentView()->addSubview(lineView_);
    iconBgView_ = std::make_shared<phone::View>(phone::Rect(10, 0, 25, 25));
    iconBgView_->layer()->setCornerRadius(12.5);
    iconBgView_->setClipsToBounds(true);
    contentView()->addSubview(iconBgView_);
    iconView_ = std::make_shared<phone::ImageView>();
    iconBgView_->addSubview(iconView_);
    containerView_ = std::make_shared<phone::ImageView>();
    // Insets of 20 keep the corners of the card picture unstretched; without the picture the
    // container still holds the labels.
    if (auto bgImage = phone::imageNamed("timeline_cell_bg")) containerView_->setImage(bgImage->resizable({20, 20, 20, 20}));
    contentView()->addSubview(containerView_);
    cardLabel_ = std::make_shared<phone::Label>();
    cardLabel_->setFont(phone::Font::boldSystemFont(15));
    cardLabel_->setTextColor(ColorHelper::colorWithHexString("838383"));
    resultLabel_ = std::make_shared<phone::Label>();
    resultLabel_->setFont(FontHelper::customFontOfSize(17));
    unitLabel_ = std::make_shared<phone::Label>();
    unitLabel_->setFont(phone::Font::systemFont(12));
    unitLabel_->setTextColor(grey);
    descriptionLabel_ = std::make_shared<phone::Label>();
    descriptionLabel_->setFont(phone::Font::systemFont(12));
    descriptionLabel_->setTextColor(grey);
    for (auto* l : {&cardLabel_, &resultLabel_, &unitLabel_, &descriptionLabel_}) containerView_->addSubview(*l);
}

// Needs containerView_, so it can run only after the base constructor. Both views are created
// together because the null test on timeLabel_ stands for timeView_ too.
void ZRTimeLineCell::addTimeViews() {
    timeLabel_ = std::make_shared<phone::Label>();
    timeLabel_->setFont(phone::Font::systemFont(12));
    timeLabel_->setTextColor(ColorHelper::colorWithHexString("9fa3aa"));
    containerView_->addSubview(timeLabel_);
    timeView_ = std::make_shared<phone::ImageView>(phone::imageNamed("timeline_time"));
    containerView_->addSubview(timeView_);
}

phone::Size ZRTimeLineCell::iconSize(phone::Size picture) {
    // The sides are capped separately: a 40 by 60 picture gives 20 by 25, since 60 / 2 = 30
    // exceeds the cap.
    return phone::Size(std::min(picture.width / 2, 25.0), std::min(picture.height / 2, 25.0));
}

void ZRTimeLineCell::setTimelineItem(const std::shared_ptr<ZRTimeLineItem>& item) {
    item_ = item;
    iconView_->setImage(item ? item->icon : nullptr);
    iconBgView_->setBackgroundColor(item ? item->iconColor : phone::Color::clear());
    if (item) resultLabel_->setTextColor(item->iconColor);
    if (timeLabel_) {
        // An empty time hides the clock picture along with the text.
        const bool shown = item && !item->time.empty();
        timeLabel_->setText(item ? item->time : "");
        timeLabel_->setHidden(!shown);
        timeView_->setHidden(!shown);
    }
    descriptionLabel_->setText(item ? item->descriptionText : "");
    setNeedsLayout();
}

void ZRTimeLineCell::fill(const std::string& card, const std::string& result, const std::string& unit, double unitWidth) {
    cardLabel_->setText(card);
    resultLabel_->setText(result);
    unitLabel_->setText(unit);
    unitWidth_ = unitWidth;
    setNeedsLayout();
}

void ZRTimeLineCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double W = bounds().width(), H = bounds().height();
    const phone::Size icon = iconView_->image() ? iconSize(iconView_->image()->size()) : phone::Size();
    // 12.5 is the centre of the 25-point circle: a 20 by 16 icon goes to x 2.5, y 4.5.
    iconView_->setFrame(phone::Rect(12.5 - icon.width / 2, 12.5 - icon.height / 2, icon.width, icon.height));
    // The circle's centre is at x 22.5, so the line starts at 21.5 and runs from the circle's
    // bottom, 25, to the row's end.
    const double rail = iconBgView_->center().x - 1;
    lineView_->setFrame(phone::Rect(rail, iconBgView_->frame().maxY(), 1, H - iconBgView_->frame().maxY()));
    containerView_->setFrame(phone::Rect(40, 10, W - 50, H - 10));
    const phone::Size fit(200, 20);
    const phone::Size cardSize = cardLabel_->sizeThatFits(fit);
    cardLabel_->setFrame(phone::Rect(18, 15, std::min(cardSize.width, 200.0), std::min(cardSize.height, 20.0)));
    const phone::Size resultSize = resultLabel_->sizeThatFits(fit);
    // Placed after cardLabel_ because its x comes from that label's right edge: a card text 60
    // wide ends at 78, so the result starts at 88.
    resultLabel_->setFrame(phone::Rect(cardLabel_->frame().maxX() + 10, 15, std::min(resultSize.width, 200.0),
                                       std::min(resultSize.height, 20.0)));
    unitLabel_->setFrame(phone::Rect(resultLabel_->frame().maxX() + 2, 15, unitWidth_, cardLabel_->frame().height()));
    const phone::Size desc = descriptionLabel_->sizeThatFits(phone::Size(250, 20));
    descriptionLabel_->setFrame(phone::Rect(18, 40, std::min(desc.width, 250.0), std::min(desc.height, 20.0)));
    if (timeLabel_) {
        const double cw = containerView_->bounds().width();
        // A width of 40 at cw - 55 leaves 15 free on the right; the clock picture ends at cw - 60,
        // 5 before the text.
        timeLabel_->setFrame(phone::Rect(cw - 55, 15, 40, 12));
        timeView_->setFrame(phone::Rect(cw - 55 - 15, 16, 10, 10));
    }
}
