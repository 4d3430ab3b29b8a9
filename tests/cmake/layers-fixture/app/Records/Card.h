#pragma once
#include "app/DataCenter/Store.h"
