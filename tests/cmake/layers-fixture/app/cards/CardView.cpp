#include "app/Services/CardService.h"
#include "app/stats/WeightView.h"
#include "app/calendar/HomeScreen.h"
