#pragma once
// Statistics over the user's check-ins. Main thread.
#include <cstdint>

class ZRStatisticalService {
public:
    static ZRStatisticalService& sharedService();

    // 1 plus the number of consecutive days with a punched check-in that end yesterday.
    int64_t continuePunchDays();

private:
    ZRStatisticalService() = default;
};
