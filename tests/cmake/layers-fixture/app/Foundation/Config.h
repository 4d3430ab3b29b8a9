#pragma once
#include "phone/foundation/Json.h"
#include "quillon/base/QLRef.h"
