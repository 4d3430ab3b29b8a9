#include "phone/net/Client.h"
#include "../../app/Foundation/Config.h"
