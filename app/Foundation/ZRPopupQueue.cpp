/*
 * Adding and removing both run as blocks on the main queue, so queue_ needs no lock; the list
 * stays sorted by priority, and each removal of a queued popup shows the new front.
 */
#include "app/Foundation/ZRPopupQueue.h"

#include <algorithm>

#include "phone/foundation/DispatchQueue.h"

ZRPopupQueue& ZRPopupQueue::sharedQueue() {
    static ZRPopupQueue* queue = new ZRPopupQueue;  // lives for the whole process
    return *queue;
}

void ZRPopupQueue::showPopup(const Popup& popup) {
    // Show wins when both bits are set; with neither, nothing is put on screen.
    unsigned ops = popup->popupOperations();
    if (ops & ZRPopupViewProtocal::OperationShow) popup->show();
    else if (ops & ZRPopupViewProtocal::OperationPresent) popup->present();
}

void ZRPopupQueue::addView(Popup popup) {
    if (!popup) return;
    phone::DispatchQueue::main().async([this, popup] {
        if (std::find(queue_.begin(), queue_.end(), popup) != queue_.end()) return;
        queue_.push_back(popup);
        if (queue_.size() == 1) {
            showPopup(popup);
            return;
        }
        // A newcomer may move ahead of the popup on screen: with 2 showing, adding 4 gives 4, 2,
        // and removing 2 then shows 4.
        std::stable_sort(queue_.begin(), queue_.end(),
                         [](const Popup& a, const Popup& b) { return a->priority() > b->priority(); });
    });
}

void ZRPopupQueue::removeView(const ZRPopupViewProtocal* popup) {
    if (!popup) return;
    phone::DispatchQueue::main().async([this, popup] {
        // The raw pointer is only compared, never followed.
        auto it = std::find_if(queue_.begin(), queue_.end(), [popup](const Popup& p) { return p.get() == popup; });
        if (it == queue_.end()) return;
        // The popup may be the list's last owner: keep it alive until its removal is done.
        Popup leaving = *it;
        queue_.erase(it);
        if (!queue_.empty()) showPopup(queue_.front());
    });
}
