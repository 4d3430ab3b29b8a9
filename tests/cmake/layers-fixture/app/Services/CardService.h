#pragma once
#include "../Records/Card.h"
#include "app/Shell/Routes.h"
