#pragma once
// The process-wide queue through which popups that may arrive together are shown one at a
// time, the highest priority first. The popup on screen stays until it removes itself, even
// when a newcomer has a higher priority.
//
// addView and removeView may be called from any thread: they only queue their work on the main
// queue, so calls apply in the order they were made and never inside the caller.
#include <memory>
#include <vector>

// What a popup adopts to be queued. Priorities in use: 4 the upgrade introduction pager, 3 the
// new-version tip, 2 every ZRAlertView and the detail and energy popups, 1 the feedback prompt.
class ZRPopupViewProtocal {
public:
    // The optional operations a popup answers to (popupOperations()).
    enum Operation : unsigned { OperationShow = 1, OperationHide = 2, OperationPresent = 4, OperationDismiss = 8 };

    virtual ~ZRPopupViewProtocal() = default;
    // A larger value is shown earlier.
    virtual unsigned long priority() const = 0;
    virtual unsigned popupOperations() const { return 0; }
    // Views put themselves on screen with show(), screens with present(); the queue never calls
    // hide() or dismiss().
    virtual void show() {}
    virtual void hide() {}
    virtual void present() {}
    virtual void dismiss() {}
};

class ZRPopupQueue {
public:
    using Popup = std::shared_ptr<ZRPopupViewProtocal>;

    // The one queue, made on first use (safe from any thread).
    static ZRPopupQueue& sharedQueue();

    // Appends the popup (once) and shows it when it is alone; otherwise re-sorts the list by
    // priority, highest first (equal priorities keep their order) and shows nothing.
    void addView(Popup popup);
    // Takes the popup out and shows the first of the rest; a popup that is not queued (an alert
    // presented directly) changes nothing.
    void removeView(const ZRPopupViewProtocal* popup);

    // The list as it stands (its first element is on screen or next). Main thread.
    const std::vector<Popup>& queue() const { return queue_; }
    // Empties the list (tests).
    void reset() { queue_.clear(); }

private:
    ZRPopupQueue() = default;
    static void showPopup(const Popup& popup);

    std::vector<Popup> queue_;
};
