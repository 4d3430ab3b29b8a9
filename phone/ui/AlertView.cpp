/*
 * Builds the alert's panel from its button titles and keeps the list of alerts on screen. titles_
 * is the source of button indices: build() makes one button for each title, in the same order, and
 * layoutSubviews() places them and sizes the panel. show() creates the window and enters the alert
 * in the list held by UiState; close() undoes both. window_ doubles as the on-screen flag for
 * show(), close() and a late addButtonWithTitle().
 */
#include "phone/ui/AlertView.h"

#include <algorithm>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/UiError.h"
#include "phone/ui/Window.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

namespace {
std::vector<std::shared_ptr<AlertView>>& shown() { return UiState::shared().data().alerts; }
const Color kLine = Color::fromRGB255(219, 219, 223);
const Color kBlue = Color::fromRGB255(0, 122, 255);
}  // namespace

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Rect{0, 0, kPanelWidth, 100}), title_(std::move(title)), message_(std::move(message)), delegate_(delegate) {
    // The cancel title goes in before the others because cancelButtonIndex() answers 0 whenever
    // hasCancel_ is set.
    if (cancelButtonTitle) {
        titles_.push_back(*cancelButtonTitle);
        hasCancel_ = true;
    }
    for (auto& t : otherButtonTitles) titles_.push_back(std::move(t));
    setBackgroundColor(Color::white(0.97));
    layer()->setCornerRadius(13);
    setClipsToBounds(true);
}

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message, AlertViewDelegate* delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles) {
    return std::make_shared<AlertView>(std::move(title), std::move(message), delegate, std::move(cancelButtonTitle),
                                       std::move(otherButtonTitles));
}

AlertView::~AlertView() = default;

int AlertView::addButtonWithTitle(std::string title) {
    titles_.push_back(std::move(title));
    // Off screen only the title is kept, as show() builds the buttons; on screen the panel is
    // rebuilt at once so that buttons_ matches titles_.
    if (window_) build();
    return numberOfButtons() - 1;
}

const std::string& AlertView::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons())
        throwUiError(UiError::IndexOutOfRange, "no alert button at index " + std::to_string(index));
    return titles_[index];
}

int AlertView::indexOfButtonWithTitle(const std::string& title) const {
    // With duplicate titles the lowest index wins.
    auto it = std::find(titles_.begin(), titles_.end(), title);
    return it == titles_.end() ? -1 : static_cast<int>(it - titles_.begin());
}

Button* AlertView::buttonAtIndex(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index].get() : nullptr;
}

void AlertView::build() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<Label>();
        titleLabel_->setFont(Font::boldSystemFont(17));
        titleLabel_->setTextAlignment(TextAlignment::Center);
        titleLabel_->setNumberOfLines(0);
        addSubview(titleLabel_);
        messageLabel_ = std::make_shared<Label>();
        messageLabel_->setFont(Font::systemFont(13));
        messageLabel_->setTextAlignment(TextAlignment::Center);
        messageLabel_->setNumberOfLines(0);
        addSubview(messageLabel_);
    }
    titleLabel_->setText(title_);
    messageLabel_->setText(message_);
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto b = std::make_shared<Button>(Rect{0, 0, 10, kButtonHeight});
        b->setTitle(titles_[i]);
        b->setTitleColor(kBlue);
        b->titleLabel()->setFont(i == cancelButtonIndex() ? Font::boldSystemFont(17) : Font::systemFont(17));
        b->setBackgroundImage(Image::withColor(Color::white(0.88)), ControlStateHighlighted);
        b->layer()->setBorderWidth(0.5);
        b->layer()->setBorderColor(kLine);
        // Captures plain this, since a shared pointer would close a cycle from the alert through
        // buttons_ back to itself, and the alert would not be freed.
        b->addAction(ControlEventTouchUpInside, [this, i](Control&) { dismissWithClickedButtonIndex(i); });
        addSubview(b);
        buttons_.push_back(b);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void AlertView::layoutSubviews() {
    if (!titleLabel_) return;
    const double w = kPanelWidth, inner = w - 32;
    // The running top edge. With a title 21 high and a message 32 high, the message starts at 20 +
    // 21 + 4 = 45 and the buttons at 45 + 32 + 20 = 97; two buttons make the panel 141 high, three
    // make it 229.
    double y = 20;
    Size ts = title_.empty() ? Size{} : titleLabel_->sizeThatFits({inner, 10000}).ceiled();
    titleLabel_->setFrame({16, y, inner, ts.height});
    y += ts.height;
    if (!message_.empty()) {
        Size ms = messageLabel_->sizeThatFits({inner, 10000}).ceiled();
        y += ts.height > 0 ? 4 : 0;
        messageLabel_->setFrame({16, y, inner, ms.height});
        y += ms.height;
    } else {
        messageLabel_->setFrame({16, y, inner, 0});
    }
    y += 20;
    int n = numberOfButtons();
    if (n == 2) {
        // Side by side: cancel on the left.
        buttons_[0]->setFrame({0, y, w / 2, kButtonHeight});
        buttons_[1]->setFrame({w / 2, y, w / 2, kButtonHeight});
        y += kButtonHeight;
    } else {
        // Stacked, the cancel button last, as the platform shows it.
        for (int i = hasCancel_ ? 1 : 0; i < n; ++i, y += kButtonHeight) buttons_[i]->setFrame({0, y, w, kButtonHeight});
        if (hasCancel_ && n > 0) {
            buttons_[0]->setFrame({0, y, w, kButtonHeight});
            y += kButtonHeight;
        }
    }
    Rect b = bounds();
    // Once the height fits, later passes leave the bounds alone. The centre is put back so that
    // the panel grows evenly up and down.
    if (b.height() != y) {
        Point c = center();
        setBounds({0, 0, w, y});
        setCenter(c);
    }
}

void AlertView::show() {
    if (window_) return;
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    // Read before the new window becomes key, so that close() can give the key status back.
    previousKey_ = Window::keyWindow();
    window_ = std::make_shared<Window>();
    window_->setWindowLevel(Window::kLevelAlert);
    window_->setBackgroundColor(Color(0, 0, 0, 0.4));
    // Building first gives the panel its final height before it is centred.
    build();
    window_->addSubview(self);
    setCenter(window_->bounds().center());
    window_->makeKeyAndVisible();
    // This entry shares ownership of the alert while it shows, so the caller may drop its own
    // pointer. The last entry is what frontAlert() answers.
    shown().push_back(self);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
    (void)animated;
    // Holds the alert through the callbacks and close(), which may release the other pointers to
    // it.
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    // close() comes after both callbacks, so the alert is still on screen when the delegate is
    // told.
    if (delegate_) delegate_->alertViewClickedButtonAtIndex(*this, index);
    if (handler_) handler_(*this, index);
    close();
}

void AlertView::close() {
    if (!window_) return;
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    // window_ is emptied before the rest, so that a nested or repeated close() returns at the top.
    auto w = std::move(window_);
    window_.reset();
    removeFromSuperview();
    w->setHidden(true);
    auto windows = Window::allWindows();
    // previousKey_ is not owned and its window may be gone by now, so it is looked up among the
    // live windows before it is used.
    if (previousKey_ && std::find(windows.begin(), windows.end(), previousKey_) != windows.end())
        previousKey_->makeKeyWindow();
    auto& list = shown();
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    // The window may be delivering the very tap that got here: let it go afterwards.
    RunLoop::main().post([w] {});
}

std::vector<AlertView*> AlertView::visibleAlerts() {
    std::vector<AlertView*> out;
    for (auto& a : shown()) out.push_back(a.get());
    return out;
}

AlertView* AlertView::frontAlert() { return shown().empty() ? nullptr : shown().back().get(); }

}  // namespace phone
