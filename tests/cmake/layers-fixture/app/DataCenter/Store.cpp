#include "app/Foundation/Config.h"
#include "app/Services/CardService.h"
