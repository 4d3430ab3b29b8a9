#include "quillon/platform/QLApplicationProtocol.h"
#include "quillon/platform/ios/QLApplication.h"
