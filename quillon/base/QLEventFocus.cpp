/*
 * Tags the base event as FOCUS and stores both widget pointers without retaining them.
 */
#include "quillon/base/QLEventFocus.h"

NS_QL_BEGIN

EventFocus::EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)
    : Event(Type::FOCUS), _widgetGetFocus(widgetGetFocus), _widgetLoseFocus(widgetLoseFocus) {}

NS_QL_END
