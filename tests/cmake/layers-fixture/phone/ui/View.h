#pragma once
#include <vector>
#include "phone/foundation/Json.h"
// #include "app/Foundation/Config.h" (a comment is not an include)
#include "quillon/base/QLRef.h"
