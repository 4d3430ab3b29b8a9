#include "quillon/base/QLRef.h"
#include <phone/ui/View.h>
