/*
 * Holds what a bar button shows and does, and tells the one listener when its look or enabled
 * state is set. Setters store the value first and then call changed(), so the listener reads the
 * new state. Changing the tag or the action does not notify.
 */
#include "phone/ui/BarButtonItem.h"

#include "phone/ui/View.h"

namespace phone {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(ImagePtr image, BarButtonItemStyle style, Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

// Done and Cancel get a title here, and Done its own style as well. Action gets neither title nor
// image, so only systemItem() tells the bar what to show.
BarButtonItem::BarButtonItem(BarButtonSystemItem system, Action action) : system_(system), action_(std::move(action)) {
    switch (system) {
        case BarButtonSystemItem::Done:
            title_ = "完成";
            style_ = BarButtonItemStyle::Done;
            break;
        case BarButtonSystemItem::Cancel:
            title_ = "取消";
            break;
        case BarButtonSystemItem::Action:
            break;
    }
}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

std::shared_ptr<BarButtonItem> BarButtonItem::create(std::string title, Action action, BarButtonItemStyle style) {
    return std::make_shared<BarButtonItem>(std::move(title), style, std::move(action));
}

void BarButtonItem::changed() {
    if (listener_) listener_();
}

void BarButtonItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    changed();
}

void BarButtonItem::setImage(ImagePtr image) {
    image_ = std::move(image);
    changed();
}

void BarButtonItem::setStyle(BarButtonItemStyle style) {
    style_ = style;
    changed();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    customView_ = std::move(view);
    changed();
}

void BarButtonItem::setEnabled(bool e) {
    // An unchanged value is dropped without a notice; the other setters notify even when given the
    // same value.
    if (enabled_ == e) return;
    enabled_ = e;
    changed();
}

void BarButtonItem::setTintColor(std::optional<Color> c) {
    tint_ = c;
    changed();
}

void BarButtonItem::perform() {
    if (!action_) return;
    // Replacing action_ during the call would destroy the function being run, so the copy is what
    // gets called.
    auto keep = action_;  // the action may replace itself
    keep(*this);
}

}  // namespace phone
