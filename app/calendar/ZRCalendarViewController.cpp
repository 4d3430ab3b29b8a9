#include "app/calendar/ZRCalendarViewController.h"

void ZRCalendarViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    view()->setBackgroundColor(phone::Color::white());
}
