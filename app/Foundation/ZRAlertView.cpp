/*
 * Builds two modal views, the alert and the bottom action sheet, on one pattern: a full-screen
 * control dims the window, a panel on it keeps its own touches, and a tap beside the panel closes
 * the view. Showing adds the view to the key window and animates it in; closing blocks further
 * input, animates it out and removes it only when the animation ends. Both hand out shared
 * pointers to themselves while doing so, so they must be owned by a shared_ptr before they are
 * shown.
 */
#include "app/Foundation/ZRAlertView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/StringHelper.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {

// A panel that keeps the touches on it, so that only the dimmed area around it reaches the
// full-screen control below.
template <class Base>
class TouchKeepingPanel : public Base {
public:
    using Base::Base;
    // Left empty so that the touch ends here; passed on, a tap on the panel's free area would
    // count as a tap on the background and close the view. All four phases are covered, so no part
    // of a touch gets through.
    void touchesBegan(const phone::TouchSet&, const phone::Event*) override {}
    void touchesMoved(const phone::TouchSet&, const phone::Event*) override {}
    void touchesEnded(const phone::TouchSet&, const phone::Event*) override {}
    void touchesCancelled(const phone::TouchSet&, const phone::Event*) override {}
};

phone::AffineTransform scaled(double s) { return phone::AffineTransform::scale(s, s); }

// Takes no touches, because some of these lines lie on top of buttons and would swallow taps
// there.
std::shared_ptr<phone::View> line(const phone::Rect& frame, const phone::Color& color) {
    auto v = std::make_shared<phone::View>(frame);
    v->setBackgroundColor(color);
    v->setUserInteractionEnabled(false);
    return v;
}

}  // namespace

// ---------------------------------------------------------------- alert

std::shared_ptr<ZRAlertView> ZRAlertView::showWithMessage(const std::string& message, const std::string& buttonTitle) {
    // The window shares ownership once present() has run, so the caller may drop the returned
    // pointer. Without a key window that pointer is the only hold on the alert.
    auto alert = std::make_shared<ZRAlertView>(message, buttonTitle, std::nullopt);
    alert->present();
    return alert;
}

// Lays the panel out from top to bottom, since its height follows from the message. With a text 18
// high the label spans 40 to 58, the line sits at 87, the buttons span 88 to 137 and the panel
// ends up 147 high.
ZRAlertView::ZRAlertView(const std::string& message, const std::string& confirmTitle,
                         std::optional<std::string> cancelTitle, std::function<void()> confirmBlock,
                         std::function<void()> cancelBlock)
    : phone::Control(phone::Screen::main().bounds()),
      confirmBlock_(std::move(confirmBlock)),
      cancelBlock_(std::move(cancelBlock)) {
    setBackgroundColor(phone::Color(0, 0, 0, 0.6));
    // A tap on the dimmed area is a cancel, so cancelBlock runs for it even when the alert has
    // just one button.
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { cancel(); });

    const double f = DeviceHelper::iPhone5() ? DeviceHelper::iPhone5ScaleFactor() : 1;
    const double W = bounds().width() - 80 * f;
    // The height of 100 is provisional; the real frame is set at the end of the constructor.
    containerView_ = std::make_shared<TouchKeepingPanel<phone::ImageView>>(phone::Rect(0, 0, W, 100));
    if (auto box = phone::imageNamed("default_box")) containerView_->setImage(box->resizable(phone::EdgeInsets::all(15)));
    // The buttons lie inside this image view, so it has to accept touches for them to get any.
    containerView_->setUserInteractionEnabled(true);
    addSubview(containerView_);

    const phone::Font font = phone::Font::systemFont(15);
    messageLabel_ = std::make_shared<phone::Label>();
    messageLabel_->setFont(font);
    messageLabel_->setTextColor(ColorHelper::rgbColorWithRed(72, 72, 75));
    messageLabel_->setTextAlignment(phone::TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setText(message);
    // Measured as the label lays its lines out (its own wrapping), so the last line is not cut.
    phone::Size text = messageLabel_->sizeThatFits({W - 40 * f, 9999}).ceiled();
    // The size was rounded up, so fractions of a point cannot clip the text. The label is as wide
    // as its text and is centred by its frame.
    messageLabel_->setFrame({(W - text.width) / 2, 40, text.width, text.height});
    containerView_->addSubview(messageLabel_);
    const double messageBottom = messageLabel_->frame().maxY();

    const phone::Color lineColor = ColorHelper::colorWithHexString("dcdcdc");
    containerView_->addSubview(line({10, messageBottom + 29, W - 20, 1}, lineColor));

    auto makeButton = [&](const std::string& title, const phone::Color& color, const phone::Rect& frame) {
        auto b = std::make_shared<phone::Button>(frame);
        b->setTitle(title);
        b->setTitleColor(color);
        b->titleLabel()->setFont(font);
        b->setBackgroundImage(ImageHelper::imageWithColor(lineColor), phone::ControlStateHighlighted);
        containerView_->addSubview(b);
        return b;
    };
    const double y = messageBottom + 30;
    if (!cancelTitle) {
        confirmButton_ = makeButton(confirmTitle, ColorHelper::rgbColorWithRed(245, 208, 57), {10, y, W - 20, 49});
    } else {
        // With two buttons the yellow goes to cancel, on the right, and confirm turns grey. On a
        // panel 295 wide each button is 137.5 wide.
        const double half = (W - 20) / 2;
        confirmButton_ = makeButton(confirmTitle, ColorHelper::colorWithHexString("c1c1c1"), {10, y, half, 49});
        cancelButton_ = makeButton(*cancelTitle, ColorHelper::colorWithHexString("f5d039"), {10 + half, y, half, 49});
        cancelButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { cancel(); });
        // Straddles the seam between the buttons, and is added after them so that it lies on top.
        containerView_->addSubview(line({confirmButton_->frame().maxX() - 0.5, y, 1, 49}, lineColor));
    }
    // Captures a bare this: the alert owns the button, and a shared pointer here would form a
    // cycle that keeps both alive.
    confirmButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { confirm(); });

    const double panelHeight = confirmButton_->frame().maxY() + 10;
    // Only now is the height known, so this is where the panel is centred on the screen.
    containerView_->setFrame({(bounds().width() - W) / 2, (bounds().height() - panelHeight) / 2, W, panelHeight});
}

void ZRAlertView::confirm() {
    // The block runs before the alert starts to fade, so it still finds the alert on screen. The
    // test matters because calling an empty std::function throws.
    if (confirmBlock_) confirmBlock_();
    dismiss();
}

void ZRAlertView::cancel() {
    if (cancelBlock_) cancelBlock_();
    dismiss();
}

void ZRAlertView::present() {
    if (phone::Window* key = phone::Window::keyWindow()) key->addSubview(shared_from_this());
    // The starting state is set outside the animation block, so there is something to animate
    // from: invisible and at 85% size.
    setAlpha(0);
    containerView_->setTransform(scaled(kHiddenScale));
    phone::animateWithDuration(kAnimationSeconds, [this] {
        setAlpha(1);
        containerView_->setTransform(phone::AffineTransform::identity());
    });
}

void ZRAlertView::dismiss() {
    // The window holds the alert until the animation's end takes it away. Weak: the animation
    // lives on the alert's own layer, and a strong hold would keep the alert alive for ever when
    // the animation never finishes.
    std::weak_ptr<ZRAlertView> weak = std::static_pointer_cast<ZRAlertView>(shared_from_this());
    // Stops a second tap during the fade from running a block or starting another dismissal.
    setUserInteractionEnabled(false);
    phone::animateWithDuration(
        kAnimationSeconds,
        [this] {
            setAlpha(0);
            containerView_->setTransform(scaled(kHiddenScale));
        },
        [weak](bool) {
            // Gone already: then neither the window nor the popup queue held it.
            auto self = weak.lock();
            if (!self) return;
            // Runs for alerts shown outside the queue as well. The locked pointer keeps the alert
            // alive through both calls, even if the queue and the window held the last other
            // references.
            ZRPopupQueue::sharedQueue().removeView(self.get());
            self->removeFromSuperview();
        });
}

// ---------------------------------------------------------------- action sheet

std::shared_ptr<ZRAlertAction> ZRAlertAction::actionWithTitle(std::string title, long style,
                                                            std::function<void()> handler) {
    auto action = std::make_shared<ZRAlertAction>();
    action->title = std::move(title);
    action->style = style;
    action->handler = std::move(handler);
    return action;
}

ZRActionSheet::ZRActionSheet() : phone::Control(phone::Screen::main().bounds()) {
    setBackgroundColor(phone::Color::clear());
    containerView_ = std::make_shared<TouchKeepingPanel<phone::View>>(bounds());
    containerView_->setBackgroundColor(ColorHelper::rgbColorWithRed(246, 246, 246));
    addSubview(containerView_);
    // Qualified, because this class's own addAction for rows hides the control's method of the
    // same name.
    phone::Control::addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
}

void ZRActionSheet::addAction(std::shared_ptr<ZRAlertAction> action) {
    // Null actions are dropped here, so the row code can use each entry without a test. A row
    // added while the sheet is up appears at the next show().
    if (action) actions_.push_back(std::move(action));
}

void ZRActionSheet::layoutRows() {
    // Clears the rows of an earlier show(), which would otherwise pile up. The list is copied
    // because each removal changes it.
    for (const auto& v : std::vector<std::shared_ptr<phone::View>>(containerView_->subviews())) v->removeFromSuperview();
    const double w = bounds().width();
    const phone::Font font = phone::Font::systemFont(20);
    const phone::Color title = ColorHelper::rgbColorWithRed(72, 72, 77);
    const phone::Color separator = ColorHelper::rgbColorWithRed(246, 246, 246);
    auto row = [&](const std::string& text, double y, double titleAlpha) {
        auto b = std::make_shared<phone::Button>(phone::Rect(0, y, w, kRowHeight));
        b->setTitle(text);
        b->titleLabel()->setFont(font);
        b->setTitleColor(title.withAlpha(titleAlpha));
        b->setBackgroundImage(ImageHelper::imageWithColor(phone::Color::white()));
        b->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::rgbColorWithRed(233, 233, 233)),
                              phone::ControlStateHighlighted);
        containerView_->addSubview(b);
        return b;
    };
    const size_t n = actions_.size();
    for (size_t i = 0; i < n; ++i) {
        auto b = row(actions_[i]->title, kRowHeight * double(i), 0.9);
        // The tag is the action's index, and buttonClick finds the handler by it.
        b->setTag(int(i));
        b->addAction(phone::ControlEventTouchUpInside,
                     [this](phone::Control& sender) { buttonClick(static_cast<phone::Button&>(sender)); });
        // Drawn in the last point of the 56-point row. The last action needs no line, as the gap
        // before the cancel row divides them.
        if (i + 1 < n) b->addSubview(line({0, 55, w, 1}, separator));
    }
    auto cancelRow = row("取消", kRowHeight * double(n) + 8, 0.6);
    cancelRow->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    // The 64 is the 8-point gap plus the cancel row: three actions put that row at 176 and make
    // the panel 232 high. The vertical position is kept, as the slide sets it.
    containerView_->setFrame({0, containerView_->frame().origin.y, w, kRowHeight * double(n) + 64});
}

void ZRActionSheet::show() {
    // Must come first: the slide works out its end position from the panel's height.
    layoutRows();
    slideIn(*this, *containerView_, kAnimationSeconds);
}

void ZRActionSheet::hide() { slideOut(*this, *containerView_, kAnimationSeconds); }

void ZRActionSheet::slideIn(phone::View& sheet, phone::View& panel, double seconds) {
    sheet.setAlpha(0);
    sheet.setUserInteractionEnabled(true);  // a sheet shown again after it slid out
    // Parks the panel just below the visible area. On a sheet 667 high, a panel of 232 then
    // travels from 667 up to 435.
    phone::Rect f = panel.frame();
    f.origin.y = sheet.bounds().maxY();
    panel.setFrame(f);
    if (phone::Window* key = phone::Window::keyWindow()) key->addSubview(sheet.shared_from_this());
    phone::View* s = &sheet;
    phone::View* p = &panel;
    phone::animateWithDuration(seconds, [s, p] {
        s->setAlpha(1);
        s->setBackgroundColor(phone::Color(0, 0, 0, 0.5));
        phone::Rect to = p->frame();
        to.origin.y = s->bounds().maxY() - to.height();
        p->setFrame(to);
    });
}

void ZRActionSheet::slideOut(phone::View& sheet, phone::View& panel, double seconds) {
    // Weak: the animation lives on the sheet's own layer, and a strong hold would keep the
    // sheet alive for ever when the animation never finishes.
    std::weak_ptr<phone::View> weak = sheet.shared_from_this();
    sheet.setUserInteractionEnabled(false);
    // The bare pointer is used only after the sheet has been locked, so the panel must be one that
    // the sheet keeps alive.
    phone::View* p = &panel;
    phone::animateWithDuration(
        seconds,
        [weak, p] {
            auto self = weak.lock();
            if (!self) return;
            self->setBackgroundColor(phone::Color::clear());
            phone::Rect f = p->frame();
            f.origin.y = self->bounds().maxY();
            p->setFrame(f);
        },
        [weak](bool) {
            // Taking the sheet away any earlier would cut the slide short.
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}

void ZRActionSheet::buttonClick(phone::Button& button) {
    const int tag = button.tag();
    // A tag outside the list or an action without a handler just closes the sheet.
    if (tag >= 0 && size_t(tag) < actions_.size() && actions_[size_t(tag)]->handler) actions_[size_t(tag)]->handler();
    hide();
}
