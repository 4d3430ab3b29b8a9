#pragma once
// quillon::EventFocus: the focus moves from one widget to another.
#include "quillon/base/QLEvent.h"

NS_QL_BEGIN

namespace ui {
class Widget;
}

class EventFocus : public Event {
public:
    EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus);

    ui::Widget* getWidgetGetFocus() const { return _widgetGetFocus; }
    ui::Widget* getWidgetLoseFocus() const { return _widgetLoseFocus; }

private:
    ui::Widget* _widgetGetFocus;
    ui::Widget* _widgetLoseFocus;
};

NS_QL_END
