#pragma once
// The platform's plain alert: a title, a message and buttons in a panel over a dimmed screen,
// in a window of its own above the app's (Window::kLevelAlert), key while it shows.
//
// Button indices: the cancel button (when given) is 0, the other buttons follow in order
// (firstOtherButtonIndex). A tap on a button tells the delegate and the handler the button's
// index, then the alert goes away. The scenario runner taps alert buttons by title.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/ui/View.h"

namespace phone {

class AlertView;
class Button;
class Label;
class Window;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) { (void)alert; (void)buttonIndex; }
};

class AlertView : public View {
public:
    static constexpr double kPanelWidth = 270;
    static constexpr double kButtonHeight = 44;

    AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    static std::shared_ptr<AlertView> create(std::string title, std::string message, AlertViewDelegate* delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    // Adds a button after the others; answers its index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(titles_.size()); }
    // The title of a button; throws UiError::IndexOutOfRange (phone/ui/UiError.h)
    // for an index out of range.
    const std::string& buttonTitleAtIndex(int index) const;
    // The index of the button with this title, or -1.
    int indexOfButtonWithTitle(const std::string& title) const;
    int cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
    int firstOtherButtonIndex() const { return numberOfButtons() > (hasCancel_ ? 1 : 0) ? (hasCancel_ ? 1 : 0) : -1; }
    // The button view of an index (nullptr before show()).
    Button* buttonAtIndex(int index) const;

    // Not owned.
    AlertViewDelegate* delegate() const { return delegate_; }
    void setDelegate(AlertViewDelegate* d) { delegate_ = d; }
    // Runs after the delegate with the same index.
    void setHandler(std::function<void(AlertView&, int)> h) { handler_ = std::move(h); }

    // Puts the alert on screen (once; a second call does nothing while it shows).
    void show();
    bool isVisible() const { return window_ != nullptr; }
    // As a tap on the button: the delegate and handler hear the index, then the alert goes.
    void dismissWithClickedButtonIndex(int index, bool animated = true);

    // The alerts on screen, oldest first; the one in front (or nullptr).
    static std::vector<AlertView*> visibleAlerts();
    static AlertView* frontAlert();

    void layoutSubviews() override;

private:
    friend class UiState;
    void build();
    // Takes the alert off the screen (the delegate and handler are not told).
    void close();

    std::string title_, message_;
    AlertViewDelegate* delegate_;
    std::vector<std::string> titles_;
    bool hasCancel_ = false;
    std::function<void(AlertView&, int)> handler_;
    std::shared_ptr<Window> window_;
    Window* previousKey_ = nullptr;
    std::shared_ptr<Label> titleLabel_, messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace phone
