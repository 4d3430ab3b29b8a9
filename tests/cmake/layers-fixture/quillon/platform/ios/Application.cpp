#include "quillon/platform/ios/QLApplication.h"
#include "phone/ui/View.h"
  #  include "app/Services/Game.h"
