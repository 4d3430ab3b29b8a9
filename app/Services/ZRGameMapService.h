#pragma once
// The game map's service, as far as the energy records need it: the energy pool's capacity.
#include <cstdint>

class ZRGameMapService {
public:
    static constexpr int64_t kDefaultMaxEnergy = 3500;

    static ZRGameMapService& sharedService();

    // The last route reply's "maxEnergy"; 0 until one arrives (not persisted).
    int64_t gameMapMaxEnergy = 0;

    // gameMapMaxEnergy when above 0, else 3500.
    int64_t maxEnergy() const { return gameMapMaxEnergy > 0 ? gameMapMaxEnergy : kDefaultMaxEnergy; }

private:
    ZRGameMapService() = default;
};
