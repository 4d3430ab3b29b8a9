/*
 * Builds the poster's views once and rearranges the same views for its two forms.
 * setTargetPosterViewType sets the height, the visible parts and the button's place, then has the
 * button restyled. The form must be stored before styling, because styleAddCardButton branches on
 * it. A change of form alters the height but not the origin, so the owner places the view again
 * afterwards.
 */
#include "app/cards/ZRTargetPosterView.h"

#include "app/Category/ImageHelper.h"
#include "phone/graphics/AttributedString.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"

ZRTargetPosterView::ZRTargetPosterView(double posterY)
    : phone::View(phone::Rect(0, posterY, phone::Screen::main().bounds().width(), kHeight)) {
    setBackgroundColor(phone::Color::clear());
    const double W = bounds().width();
    picture_ = std::make_shared<phone::ImageView>(phone::Rect((W - 137) / 2, 0, 137, 193));
    picture_->setImage(phone::imageNamed("my_goal_pic"));
    picture_->setContentMode(phone::ContentMode::ScaleAspectFit);
    addSubview(picture_);
    // Adds a centred line at y and returns it, so that the next view can hang from its frame: the
    // labels span 228 to 253 and 263 to 288, the button 323 to 363, which is kHeight.
    auto label = [&](double y) {
        auto l = std::make_shared<phone::Label>(phone::Rect(40, y, W - 80, 25));
        l->setTextColor(phone::Color::lightGray());
        l->setFont(phone::Font::systemFont(18));
        l->setTextAlignment(phone::TextAlignment::Center);
        l->setNumberOfLines(0);
        addSubview(l);
        return l;
    };
    firstLabel_ = label(picture_->frame().maxY() + 35);
    secondLabel_ = label(firstLabel_->frame().maxY() + 10);
    button_ = std::make_shared<phone::Button>(phone::Rect((W - 180) / 2, secondLabel_->frame().maxY() + 35, 180, 40));
    button_->layer()->setCornerRadius(20);
    button_->setClipsToBounds(true);
    button_->titleLabel()->setFont(phone::Font::boldSystemFont(16));
    button_->setTag(kButtonTag);
    button_->setTitle(std::string("添加新目标"));
    button_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { showAddCardButtonAction(); });
    addSubview(button_);
    // Touches the picture, the labels and the button, so it comes after all of them; it also moves
    // the button up to 253 + 60 = 313.
    setTargetPosterViewType(ZRTargetPosterViewType::notCardShow);
}

void ZRTargetPosterView::setTargetPosterViewType(ZRTargetPosterViewType type) {
    targetPosterViewType_ = type;
    const double W = bounds().width();
    const bool empty = type == ZRTargetPosterViewType::notCardShow;
    picture_->setHidden(!empty);
    firstLabel_->setHidden(!empty);
    secondLabel_->setHidden(!empty);
    if (empty) {
        phone::Rect f = frame();
        f.size.height = kHeight;
        setFrame(f);
        phone::TextAttributes plain;
        plain.font = phone::Font::systemFont(18);
        plain.color = phone::Color::lightGray();
        phone::AttributedString text("在日历上快捷打卡!", plain);
        phone::TextAttributes bold;
        bold.font = phone::Font::boldSystemFont(18);
        // The text has nine characters: the first four stay plain and the five from index 4 turn
        // bold, so a new text needs a new range.
        text.addAttributes(bold, {4, 5});
        firstLabel_->setAttributedText(text);
        secondLabel_->setText("设定一个目标就可以办到了~");
        button_->setFrame(phone::Rect((W - 180) / 2, firstLabel_->frame().maxY() + 60, 180, 40));
        // The empty form turns the flag on again; the grid form keeps the last value until the
        // owner sets it.
        isInteraction_ = true;
    } else {
        phone::Rect f = frame();
        f.size.height = 40;
        setFrame(f);
        button_->setFrame(phone::Rect((W - 180) / 2, 0, 180, 40));
    }
    isInteraction_ ? showAddCardButtonNormal() : showAddCardButtonHighlight();
}

void ZRTargetPosterView::setIsInteraction(bool on) {
    isInteraction_ = on;
    on ? showAddCardButtonNormal() : showAddCardButtonHighlight();
}

void ZRTargetPosterView::showAddCardButtonNormal() { styleAddCardButton(phone::Color::fromRGB255(72, 72, 77, 0.8)); }

void ZRTargetPosterView::showAddCardButtonHighlight() { styleAddCardButton(phone::Color::fromRGB255(196, 198, 203)); }

// The empty form ignores c and uses a yellow fill without a border; the grid form draws border and
// title in c. Both set the border width, so a switch to the empty form also removes the grid
// form's border.
void ZRTargetPosterView::styleAddCardButton(const phone::Color& c) {
    if (targetPosterViewType_ == ZRTargetPosterViewType::notCardShow) {
        button_->layer()->setBorderWidth(0);
        button_->setTitleColor(phone::Color::fromRGB255(34, 34, 34, 0.8));
        button_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color::fromRGB255(245, 208, 57)));
        button_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color::fromRGB255(220, 187, 51)),
                                    phone::ControlStateHighlighted);
        return;
    }
    button_->layer()->setBorderWidth(1);
    button_->layer()->setBorderColor(c);
    button_->setTitleColor(c);
    button_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color::fromRGB255(246, 246, 246)));
    button_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color::fromRGB255(72, 72, 77, 0.18)),
                                phone::ControlStateHighlighted);
}

// The delegate gets the button itself, so a receiver with several add buttons can tell which one
// was tapped.
void ZRTargetPosterView::showAddCardButtonAction() {
    if (isInteraction_) showAddCardButtonNormal();
    if (delegate) delegate->clickAddCardButtonActionShow(*button_);
}
