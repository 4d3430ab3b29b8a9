#pragma once
// The tile of a user-made card's check-in: the ordinary tile, nothing of its own.
#include "app/calendar/ZRCalendarRecordNormalItemView.h"

class ZRCalendarRecordCustomItemView : public ZRCalendarRecordNormalItemView {};
