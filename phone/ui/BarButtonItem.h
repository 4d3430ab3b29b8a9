#pragma once
// A button of a navigation bar: a title, an image (drawn in the tint colour through its alpha,
// as a template), one of the system's kinds, or a custom view. The bar makes the button that
// shows it; a tap calls the action with the item.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "phone/graphics/Color.h"
#include "phone/graphics/Image.h"

namespace phone {

class View;

enum class BarButtonItemStyle { Plain, Done };

// The system's kinds of bar button: a localised title or a glyph.
enum class BarButtonSystemItem {
    Done,    // "完成", bold
    Cancel,  // "取消"
    Action,  // the share glyph (a box with an arrow out of its top)
};

class BarButtonItem {
public:
    using Action = std::function<void(BarButtonItem& item)>;

    BarButtonItem(std::string title, BarButtonItemStyle style, Action action);
    BarButtonItem(ImagePtr image, BarButtonItemStyle style, Action action);
    BarButtonItem(BarButtonSystemItem system, Action action);
    // The view is shown as it is, at its own size; it handles its own touches.
    explicit BarButtonItem(std::shared_ptr<View> customView);
    static std::shared_ptr<BarButtonItem> create(std::string title, Action action,
                                                 BarButtonItemStyle style = BarButtonItemStyle::Plain);

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    std::optional<BarButtonSystemItem> systemItem() const { return system_; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    // The colour of its title and image; nullopt follows the bar's tint.
    const std::optional<Color>& tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> c);
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    const Action& action() const { return action_; }
    void setAction(Action a) { action_ = std::move(a); }
    // What a tap does: calls the action, when there is one.
    void perform();

    // The bar that shows the item asks to hear of changes (one listener at a time).
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void changed();

    std::optional<std::string> title_;
    ImagePtr image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::optional<BarButtonSystemItem> system_;
    std::shared_ptr<View> customView_;
    bool enabled_ = true;
    std::optional<Color> tint_;
    int tag_ = 0;
    Action action_;
    std::function<void()> listener_;
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

}  // namespace phone
