#include "app/Services/ZRGameMapService.h"

ZRGameMapService& ZRGameMapService::sharedService() {
    static ZRGameMapService service;
    return service;
}
