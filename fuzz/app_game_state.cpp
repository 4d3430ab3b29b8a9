// The game map's reading of its files over any bytes: the state file "game_map_info" into the
// store (whose own text reads back to the same records) and the city map into the journey model
// (every segment between two cities of the map, the start one no segment ends at).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/game/GameMapDataManager.h"
#include "app/game/GameMapInfoStore.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    GameMapInfoStore store;
    store.loadFromText(text);
    if (store.isLoaded()) {
        // A state read from text has only finite numbers, so it always writes.
        const std::optional<std::string> saved = store.toJson();
        FUZZ_CHECK(saved.has_value());
        GameMapInfoStore again;
        again.loadFromText(*saved);
        FUZZ_CHECK(again.isLoaded());
        FUZZ_CHECK(again.arrivals.size() == store.arrivals.size());
        FUZZ_CHECK(again.mapInfo && store.mapInfo && again.mapInfo->cityId == store.mapInfo->cityId &&
                   again.mapInfo->cityName == store.mapInfo->cityName && again.logoUrl == store.logoUrl);
    }
    GameMapDataManager manager;
    loadCityMapXmlText(text, &manager);
    manager.forEachLine([](CityLine* line) { FUZZ_CHECK(line->start && line->end); });
    // A route may even run in a circle; the first city is one no segment ends at.
    if (City* first = manager.getFirstCity()) FUZZ_CHECK(first->prev == nullptr);
    return 0;
}
