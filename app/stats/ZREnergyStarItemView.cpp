#include "app/stats/ZREnergyStarItemView.h"
