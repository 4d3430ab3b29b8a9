#pragma once
// The bar across the top of a navigation stack: a stack of navigation items, of which the top
// one is shown (title or title view in the middle, its left and right buttons) with a back
// button that names the item below it.
//
// Look: kHeight points high; the background (barTintColor, or an off-white that lets a little
// through when translucent) also fills backgroundExtension points above the bar, where the
// status bar's strip lies, and a hairline runs along the bottom edge. Titles are in the bold
// 17-point system font (titleTextAttributes may change font and colour); buttons draw their
// titles and images in the tint colour (the bar's tintColor, or an item's own).
//
// Layout: buttons keep kEdgeMargin from the bar's edges (kNarrowEdgeMargin on bars under 375
// points) and kItemSpacing between each other; the title is centred on the bar when it fits
// between them, otherwise centred in the room left and truncated.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "phone/graphics/AttributedString.h"
#include "phone/ui/NavigationItem.h"
#include "phone/ui/View.h"

namespace phone {

class Control;
class Label;

class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kEdgeMargin = 16;
    static constexpr double kNarrowEdgeMargin = 8;
    static constexpr double kItemSpacing = 8;
    // How long the content takes to cross-fade when items change with animation.
    static constexpr double kTransitionDuration = 0.35;
    // The back button's title when the item below has none or its title does not fit.
    static constexpr const char* kDefaultBackTitle = "返回";

    NavigationBar();
    explicit NavigationBar(const Rect& frame);
    ~NavigationBar() override;

    // --- items ---
    const std::vector<NavigationItemPtr>& items() const { return items_; }
    NavigationItem* topItem() const { return items_.empty() ? nullptr : items_.back().get(); }
    NavigationItem* backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2].get(); }
    // Replaces the stack; animated cross-fades the content when the bar is in a window.
    void setItems(std::vector<NavigationItemPtr> items, bool animated = false);
    void pushNavigationItem(NavigationItemPtr item, bool animated);
    // Pops the top item (nullptr when none is left above the bottom one).
    NavigationItemPtr popNavigationItemAnimated(bool animated);
    // What the back button does; without one the bar pops its own top item, animated.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    // --- looks ---
    const std::optional<Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t);
    // Font and colour of the title (unset parts keep the bold 17-point font and black).
    const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TextAttributes a);
    double backgroundExtension() const { return extension_; }
    void setBackgroundExtension(double points);
    // The colour the background is drawn in.
    Color backgroundFill() const;

    // --- what is shown (for the controller and for tests); nullptr when absent ---
    Control* backButton() const { return backButton_; }
    // The title label, or the item's title view.
    View* titleView() const { return titleView_; }
    const std::vector<View*>& leftItemViews() const { return leftViews_; }
    const std::vector<View*>& rightItemViews() const { return rightViews_; }
    // The back button's title as shown.
    std::string backButtonTitle() const;

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

private:
    void watch(const NavigationItemPtr& item);
    void contentChanged();
    void rebuild(bool animated);
    void placeContent();
    std::shared_ptr<View> makeItemView(const BarButtonItemPtr& item);
    double edgeMargin() const;

    std::vector<NavigationItemPtr> items_;
    std::function<void()> backAction_;
    std::optional<Color> barTint_;
    bool translucent_ = true;
    TextAttributes titleAttributes_;
    double extension_ = 0;

    std::shared_ptr<View> background_;
    std::shared_ptr<View> hairline_;
    std::shared_ptr<View> content_;
    bool dirty_ = true;
    Control* backButton_ = nullptr;
    View* titleView_ = nullptr;
    std::vector<View*> leftViews_, rightViews_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using NavigationBarPtr = std::shared_ptr<NavigationBar>;

}  // namespace phone
