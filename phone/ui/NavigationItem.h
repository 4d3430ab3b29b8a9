#pragma once
// What a navigation bar shows for one controller: a title or a title view, the buttons on the
// left and on the right, and the back button that the next controller's bar shows to come
// back here. Changes show at once on the bar that holds the item.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/ui/BarButtonItem.h"

namespace phone {

class View;

class NavigationItem {
public:
    explicit NavigationItem(std::string title = {});

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    // Shown in the middle instead of the title, at its own size (sizeThatFits when empty).
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    // Left items go from the left edge inwards, right items from the right edge inwards.
    const std::vector<BarButtonItemPtr>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<BarButtonItemPtr> items);
    BarButtonItemPtr leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    void setLeftBarButtonItem(BarButtonItemPtr item);
    const std::vector<BarButtonItemPtr>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<BarButtonItemPtr> items);
    BarButtonItemPtr rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    void setRightBarButtonItem(BarButtonItemPtr item);

    // The back button shown while the item above this one is on top: its title (the action is
    // the bar's pop). nullptr: this item's title, or "返回" when that is empty or too long.
    const BarButtonItemPtr& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(BarButtonItemPtr item);
    // The back button is left out (also when left items are set, unless they supplement it).
    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool h);
    bool leftItemsSupplementBackButton() const { return supplement_; }
    void setLeftItemsSupplementBackButton(bool s);

    // The bar showing the item asks to hear of changes (one listener at a time).
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void changed();

    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<BarButtonItemPtr> left_, right_;
    BarButtonItemPtr back_;
    bool hidesBack_ = false;
    bool supplement_ = false;
    std::function<void()> listener_;
};

using NavigationItemPtr = std::shared_ptr<NavigationItem>;

}  // namespace phone
