/*
 * Builds its controls in the constructor and keeps the picture and unit views in lists, from which
 * one set of callbacks serves both carousels, telling them apart by address. startAnimation reads
 * cardName and the parent view, so both must be set before it. Typing is filtered by its
 * characters, while length is checked only on return and on save. save sends the current choices
 * through cardParams; on success the delegate gets the card and the panel leaves its superview, on
 * failure it stays for another try.
 */
#include "app/cards/ZRAddCustomCardView.h"

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Services/ZRCardService.h"
#include "app/cards/ZRCreateNewCardViewController.h"
#include "app/Records/ZRCustomCard.h"
#include "app/cards/ZRPanelCrossFade.h"
#include "app/Services/ZRReadWritePlistData.h"
#include "app/cards/ZRSearchCardView.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/foundation/Unicode.h"
#include "phone/ui/ProgressHUD.h"

ZRAddCustomCardView::ZRAddCustomCardView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::clear());
    // Compact devices take a fixed 0.7 instead of the adaptive scale, which makes the card 115.5
    // wide and 157.5 high. Sizes without the factor c stay the same on every device.
    const bool small = DeviceHelper::iPhone4() || DeviceHelper::iPad();
    const double c = small ? 0.7 : DeviceHelper::adaptScale();
    const double W = frame.size.width;

    backButton_ = std::make_shared<ZRExpandButton>(phone::Rect(20 * c, 30 * c, 22, 18));
    backButton_->setExpandMargin(20);
    backButton_->setImage(phone::imageNamed("punch_card_back"));
    backButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { back(); });
    addSubview(backButton_);

    auto title = std::make_shared<phone::Label>(phone::Rect((W - 200) / 2, 30 * c, 200, 22));
    title->setText("自定义打卡");
    title->setTextColor(phone::Color::white());
    title->setFont(phone::Font::systemFont(20));
    title->setTextAlignment(phone::TextAlignment::Center);
    addSubview(title);

    // Lifts the card and the picture carousel by 15 points on compact devices. The controls below
    // follow, since each frame starts from the maxY of the one above.
    const double up = small ? 15 : 0;
    auto card = std::make_shared<phone::View>(phone::Rect((W - 165 * c) / 2, title->frame().maxY() + 35 - up, 165 * c, 225 * c));
    card->setBackgroundColor(phone::Color::white());
    addSubview(card);
    auto bar = std::make_shared<phone::View>(phone::Rect(0, 225 * c - 30 * c, 165 * c, 30 * c));
    bar->setBackgroundColor(ColorHelper::colorWithHexString("5fc6dc"));
    card->addSubview(bar);
    auto pencil = std::make_shared<phone::ImageView>(phone::Rect(18 * c, 7.5 * c, 13 * c, 15 * c));
    pencil->setImage(phone::imageNamed("punch_custom_card_write"));
    bar->addSubview(pencil);
    nameField_ = std::make_shared<phone::TextField>(phone::Rect(40 * c, 0, 165 * c - 40 * c, 30 * c));
    nameField_->setBackgroundColor(phone::Color::clear());
    nameField_->setFont(phone::Font::systemFont(13));
    nameField_->setTextColor(phone::Color::white());
    nameField_->setPlaceholder("  请输入卡片名称");
    nameField_->setReturnKeyType(phone::ReturnKeyType::Done);
    nameField_->setDelegate(this);
    bar->addSubview(nameField_);

    // The list may be absent, and entries that are not strings are skipped. Each name is both the
    // image to show and the "icon" value sent later, so dataSource_ and itemViews_ must keep the
    // same order: one carousel index addresses both.
    if (auto list = ZRReadWritePlistData::sharedPlistData().readCustomCardPlist())
        for (const auto& name : *list)
            if (name.is_string()) dataSource_.push_back(name.get<std::string>());
    for (const auto& name : dataSource_) {
        auto v = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 165 * c, 195 * c));
        v->setImage(phone::imageNamed(name));
        itemViews_.push_back(v);
    }
    pictureCarousel_ = std::make_shared<phone::Carousel>(phone::Rect(0, title->frame().maxY() + 35 * c - up, W, 195 * c));
    pictureCarousel_->setPagingEnabled(true);
    pictureCarousel_->setBounceDistance(0.5);
    pictureCarousel_->setDataSource(this);
    pictureCarousel_->setDelegate(this);
    addSubview(pictureCarousel_);

    auto prompt = std::make_shared<phone::Label>(phone::Rect(0, static_cast<phone::View*>(pictureCarousel_.get())->frame().maxY() + 50, W, 15));
    prompt->setText("请选择单位");
    prompt->setTextColor(phone::Color::white(1, 0.8));
    prompt->setTextAlignment(phone::TextAlignment::Center);
    addSubview(prompt);
    auto arrow = std::make_shared<phone::ImageView>(phone::Rect((W - 30) / 2, prompt->frame().maxY() + 12, 30, 15));
    arrow->setImage(phone::imageNamed("punch_custom_card_arrow"));
    addSubview(arrow);

    for (const auto& unit : units_) {
        auto l = std::make_shared<phone::Label>(phone::Rect(0, 0, 60, 30));
        l->setText(unit);
        l->setTextColor(phone::Color::white());
        l->setFont(phone::Font::systemFont(24));
        l->setTextAlignment(phone::TextAlignment::Center);
        unitViews_.push_back(l);
    }
    unitCarousel_ = std::make_shared<phone::Carousel>(phone::Rect(0, arrow->frame().maxY(), W, 60));
    unitCarousel_->layer()->setBackgroundColor(phone::Color::white(1, 0.2));
    unitCarousel_->setPagingEnabled(true);
    unitCarousel_->setBounceDistance(0.5);
    unitCarousel_->setDataSource(this);
    unitCarousel_->setDelegate(this);
    addSubview(unitCarousel_);

    commonButton_ = std::make_shared<phone::Button>(phone::Rect((W - 130) / 2, static_cast<phone::View*>(unitCarousel_.get())->frame().maxY() + 44, 130, 20));
    commonButton_->setTitle(std::string("设置为常用卡片"));
    commonButton_->setTitleColor(phone::Color::white());
    commonButton_->titleLabel()->setFont(phone::Font::systemFont(14));
    commonButton_->setTitleEdgeInsets(phone::EdgeInsets(0, 10, 0, 0));
    commonButton_->setImage(phone::imageNamed("ic_click"));
    commonButton_->setImage(phone::imageNamed("ic_click_pre"), phone::ControlStateSelected);
    commonButton_->setSelected(true);
    commonButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { commonButtonClick(); });
    addSubview(commonButton_);

    saveButton_ = std::make_shared<phone::Button>(phone::Rect((W - 132) / 2, commonButton_->frame().maxY() + 25, 132, 43));
    saveButton_->layer()->setCornerRadius(21.5);
    saveButton_->setBackgroundColor(ColorHelper::colorWithHexString("f3d521"));
    saveButton_->setTitle(std::string("保存"));
    saveButton_->setTitleColor(phone::Color::white());
    saveButton_->titleLabel()->setFont(phone::Font::systemFont(20));
    saveButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { save(); });
    addSubview(saveButton_);
}

// The field and the carousels are shared objects holding plain pointers to this view, so those are
// cleared in case one of them outlives it.
ZRAddCustomCardView::~ZRAddCustomCardView() {
    nameField_->setDelegate(nullptr);
    for (auto* c : {pictureCarousel_.get(), unitCarousel_.get()}) {
        c->setDataSource(nullptr);
        c->setDelegate(nullptr);
    }
}

// The scale drops by half the distance from the centre until it reaches m. With m at 0.6, an
// offset of 0.5 gives 0.75, and from 0.8 outwards it stays at 0.6. The sign of the offset affects
// only the shift.
phone::CarouselItemTransform ZRAddCustomCardView::itemTransform(double o, int n, double w, double f, double m) {
    const double a = std::fabs(o);
    double scale = 1;
    if (a >= 1) scale = m;
    else if (a > 0) scale = std::max(1 - a / 2, m);
    const double half = w * f / 2;
    // Items sit on an arc whose radius grows with their number, so neighbours stay about evenly
    // spaced. With w 60, f 1.2 and n 4, half is 36, r about 181, and an item one step out moves
    // about 83 points. f counts twice, in half and in the final product. An empty carousel skips
    // the divisions by n.
    const double r = n > 0 ? std::max(half, half / std::tan(M_PI / 4 / n)) : half;
    phone::CarouselItemTransform t;
    t.scaleX = t.scaleY = scale;
    t.translateX = n > 0 ? r * std::sin(o / n * M_PI / 2) * f : 0;
    return t;
}

int ZRAddCustomCardView::numberOfItemsInCarousel(phone::Carousel& c) {
    return int(isPictureCarousel(c) ? itemViews_.size() : unitViews_.size());
}

// The view offered for reuse is ignored because each item has its own view, made in the
// constructor. An index outside the list throws.
std::shared_ptr<phone::View> ZRAddCustomCardView::viewForItemAtIndex(phone::Carousel& c, int index, std::shared_ptr<phone::View>) {
    if (isPictureCarousel(c)) return itemViews_.at(size_t(index));
    return unitViews_.at(size_t(index));
}

std::optional<phone::CarouselItemTransform> ZRAddCustomCardView::itemTransformForOffset(phone::Carousel& c, double offset,
                                                                                         const phone::CarouselItemTransform&) {
    const bool picture = isPictureCarousel(c);
    return itemTransform(offset, numberOfItemsInCarousel(c), c.itemWidth(), picture ? 1.18 : 1.2, picture ? 0.6 : 0.75);
}

// Units fade exactly as they shrink, down to 0.75 from half a step out, while pictures stay
// opaque. The two constants must match the unit values in itemTransformForOffset, or fading and
// size drift apart.
std::optional<double> ZRAddCustomCardView::alphaForItemWithOffset(phone::Carousel& c, double offset) {
    if (isPictureCarousel(c)) return 1.0;
    return itemTransform(offset, numberOfItemsInCarousel(c), c.itemWidth(), 1.2, 0.75).scaleX;
}

// Turning wrap off makes both carousels end at their first and last item; other options keep their
// defaults.
double ZRAddCustomCardView::valueForOption(phone::Carousel&, phone::CarouselOption option, double defaultValue) {
    return option == phone::CarouselOption::Wrap ? 0 : defaultValue;
}

// Needs the view to be owned by a shared pointer already. The completion holds that pointer, so
// the panel lives until the fade is over, and only then does the field take the focus.
void ZRAddCustomCardView::startAnimation() {
    nameField_->setText(cardName);
    auto self = std::static_pointer_cast<ZRAddCustomCardView>(shared_from_this());
    zr_panel_cross_fade::fadeIn(self, parentView(), kAnimationSeconds, [self] { self->nameField_->becomeFirstResponder(); });
}

void ZRAddCustomCardView::back() {
    nameField_->resignFirstResponder();
    zr_panel_cross_fade::fadeOut(shared_from_this(), parentView(), kAnimationSeconds);
}

void ZRAddCustomCardView::commonButtonClick() { commonButton_->setSelected(!commonButton_->isSelected()); }

bool ZRAddCustomCardView::reachLengthLimit() const {
    return ZRCreateNewCardViewController::reachLengthLimit(nameField_->text());
}

// Judges the inserted text alone, not the resulting name, so a name may grow too long while
// typing. A refusal without a message is silent.
bool ZRAddCustomCardView::shouldChangeCharactersInRange(phone::TextField&, phone::TextRange, const std::string& replacement) {
    std::string message;
    if (ZRCreateNewCardViewController::acceptsReplacement(replacement, &message)) return true;
    if (!message.empty()) ZRHUD::showWithStatus(message);
    return false;
}

// The keyboard closes only for a name that is neither blank nor too long; otherwise the field
// keeps the focus and a hint appears.
bool ZRAddCustomCardView::textFieldShouldReturn(phone::TextField& field) {
    if (StringHelper::trim(field.text()).empty()) ZRHUD::showWithStatus("请输入卡片名称~");
    else if (reachLengthLimit()) ZRHUD::showWithStatus("最多只能输入5个汉字或10个字母~");
    else field.resignFirstResponder();
    return false;
}

// Both indexes are checked because a carousel can be empty: without pictures the icon is an empty
// string, and a unit index out of range falls back to "分钟". Index 2 gives "米". The name goes out
// as typed, with any outer spaces.
phone::Json ZRAddCustomCardView::cardParams() const {
    const int picture = pictureCarousel_->currentItemIndex();
    const int unit = unitCarousel_->currentItemIndex();
    return {{"card_name", nameField_->text()},
            {"icon", picture >= 0 && size_t(picture) < dataSource_.size() ? dataSource_[size_t(picture)] : ""},
            {"unit", unit >= 0 && size_t(unit) < units_.size() ? units_[size_t(unit)] : units_[0]},
            {"is_common", commonButton_->isSelected() ? 1 : 0}};
}

void ZRAddCustomCardView::save() {
    // Ignores further taps while a request is running, which would create the card twice. The flag
    // is set only after validation, so a rejected name leaves saving possible.
    if (saving_) return;
    const std::string name = nameField_->text();
    if (StringHelper::trim(name).empty() || reachLengthLimit()) {
        nameField_->becomeFirstResponder();
        ZRHUD::showWithStatus(StringHelper::trim(name).empty() ? "请输入卡片名称~" : "最多只能输入5个汉字或10个字母~");
        return;
    }
    // Pasted text can bring marks or emoji past the typing filter; spaces inside are fine.
    std::string message;
    // Goes by composed characters, so that a letter with its marks or a joined emoji is judged as
    // one unit.
    for (const auto& ch : phone::unicode::composedCharacters(name)) {
        if (ch == " ") continue;
        if (!ZRCreateNewCardViewController::acceptsReplacement(ch, &message)) {
            ZRHUD::showWithStatus(message);
            return;
        }
    }
    saving_ = true;
    phone::ProgressHUD::show();
    // The request must not keep a closed panel alive. If the panel is gone when the answer comes,
    // the callbacks still dismiss the progress display, but the delegate is not told.
    std::weak_ptr<phone::View> weak = shared_from_this();
    ZRCardService::sharedService().addCustomCardWithParams(
        cardParams(),
        [weak](const std::shared_ptr<ZRCustomCard>& card) {
            phone::ProgressHUD::dismiss();
            auto self = std::static_pointer_cast<ZRAddCustomCardView>(weak.lock());
            if (!self) return;
            self->saving_ = false;
            // The delegate runs while the panel is still in its superview; self keeps the object
            // alive through the removal that follows.
            if (self->delegate) self->delegate->customCardDidAdd(card);
            self->removeFromSuperview();
        },
        [weak](const phone::Error& error) {
            phone::ProgressHUD::dismiss();
            ZRHUD::showWithStatus(error.message);
            // Clearing the flag lets the user save again with the name and choices still in place.
            if (auto self = std::static_pointer_cast<ZRAddCustomCardView>(weak.lock())) self->saving_ = false;
        });
}
