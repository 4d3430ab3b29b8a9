#pragma once
// Controls: views with states (normal, highlighted, selected, disabled) that turn touches into
// events and call the actions added for them (target-action with std::function).
//
// Tracking: a touch that begins on an enabled control highlights it and sends TouchDown; while
// it moves the highlight follows whether it is inside (pointInside, so an enlarged touch area
// counts) with the drag events; at its end TouchUpInside or TouchUpOutside is sent. A control
// keeps the touches it tracks: they do not climb the responder chain. A disabled control is
// not hit, so touches reach what is below it.
#include <cstdint>
#include <functional>
#include <vector>

#include "phone/ui/View.h"

namespace phone {

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1,
    ControlStateDisabled = 2,
    ControlStateSelected = 4,
};

enum ControlEvents : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,  // a touch down with a tap count above one
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x00000FFFu,
    ControlEventAllEditingEvents = 0x000F0000u,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;
    using ActionId = std::uint64_t;

    Control();
    explicit Control(const Rect& frame);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isSelected() const { return selected_; }
    void setSelected(bool s);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h);
    // ControlState bits of the three flags.
    unsigned state() const;

    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    // Adds an action for the events (ControlEvents bits); actions run in the order added.
    ActionId addAction(unsigned events, Action action);
    // Removes one action; unknown ids are ignored.
    void removeAction(ActionId id);
    // Takes the events out of every action's set (an action left with none goes).
    void removeActionsForControlEvents(unsigned events);
    // The union of the events that have actions.
    unsigned allControlEvents() const;
    // Calls every action registered for any of the events, as if the events happened. Actions
    // added or removed meanwhile take effect at the next send.
    void sendActionsForControlEvents(unsigned events);

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    // Tracking hooks for subclasses: begin answers whether to track the touch; continue
    // answers whether to go on (false ends tracking without an up event).
    virtual bool beginTrackingWithTouch(const Touch& touch, const Event* event);
    virtual bool continueTrackingWithTouch(const Touch& touch, const Event* event);
    virtual void endTrackingWithTouch(const Touch* touch, const Event* event);
    virtual void cancelTrackingWithEvent(const Event* event);

    View* hitTest(Point p, const Event* event = nullptr) override;
    // An enabled control keeps its taps from single-tap recognisers above it.
    bool keepsTapsFromAncestorRecognizers() const override { return enabled_; }
    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

protected:
    // Called after enabled, selected or highlighted changed (the default redraws).
    virtual void stateDidChange();

private:
    struct Entry {
        ActionId id;
        unsigned events;
        Action action;
    };
    std::vector<Entry> actions_;
    ActionId nextId_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;     // a touch is down on the control
    bool wantsMoves_ = false;   // the subclass keeps following it
    bool touchInside_ = false;
    std::weak_ptr<Touch> touch_;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

}  // namespace phone
