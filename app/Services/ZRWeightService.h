#pragma once
// The user's body weight: rolls the account's weight back after a weight record goes. Main thread.
class ZRWeightService {
public:
    static ZRWeightService& sharedService();

    // Sends the latest remaining weight record's weight to "updateWeight.shtml" ("weight",
    // "token"); nothing when no weight record is left. Failures are silent.
    void rollbackToLastWeight();

private:
    ZRWeightService() = default;
};
