#include "phone/ui/NavigationItem.h"

#include <algorithm>

namespace phone {

NavigationItem::NavigationItem(std::string title) : title_(std::move(title)) {}

void NavigationItem::changed() {
    if (listener_) listener_();
}

void NavigationItem::setTitle(std::string title) {
    if (title == title_) return;
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<BarButtonItemPtr> items) {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    left_ = std::move(items);
    changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItemPtr item) {
    setLeftBarButtonItems(item ? std::vector<BarButtonItemPtr>{std::move(item)} : std::vector<BarButtonItemPtr>{});
}

void NavigationItem::setRightBarButtonItems(std::vector<BarButtonItemPtr> items) {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    right_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItemPtr item) {
    setRightBarButtonItems(item ? std::vector<BarButtonItemPtr>{std::move(item)} : std::vector<BarButtonItemPtr>{});
}

void NavigationItem::setBackBarButtonItem(BarButtonItemPtr item) {
    back_ = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool h) {
    if (hidesBack_ == h) return;
    hidesBack_ = h;
    changed();
}

void NavigationItem::setLeftItemsSupplementBackButton(bool s) {
    if (supplement_ == s) return;
    supplement_ = s;
    changed();
}

}  // namespace phone
