#pragma once
// The track recorder of an outdoor run: it rejects fixes that come too close, carry no valid
// speed or disagree with their own speed, tolerates three isolated jumps in a row, marks jumps of
// more than 1000 m and the stretch covered during a pause as dashed, and groups the accepted
// points into solid stretches and two-point dashed gaps. Main thread only.
//
// Two values belong to the process, not to one recorder: the very first fix offered to any
// recorder after the start is dropped, and the count of jumps rejected since the last accepted
// point is shared.
#include <vector>

#include "app/Records/ZRCoordinateGroup.h"
#include "app/Records/ZRLocation.h"

class ZRMaMapRecord {
public:
    static constexpr double kMinimumStep = 2.5;      // metres
    static constexpr double kJumpDistance = 20;      // metres
    static constexpr double kDashedJump = 1000;      // metres
    static constexpr int kJumpsTolerated = 3;

    ZRMaMapRecord() = default;

    // Offers one fix; true when accepted (then lastLocation() is the new point).
    bool addCoordinates(const phone::Location& fix, bool pauseStatus);
    // Adds an accepted point to the groups; always true.
    bool coordinateGroup(const ZRLocationPtr& point);

    // The group list itself (solid stretches and dashed gaps in order).
    std::vector<ZRCoordinateGroupPtr>& coordinates() { return groups_; }
    const std::vector<ZRCoordinateGroupPtr>& coordinates() const { return groups_; }
    // Replaces the list (the groups themselves are shared).
    void setCoordinates(const std::vector<ZRCoordinateGroupPtr>& groups) { groups_ = groups; }
    // The number of points of the solid stretch being extended.
    int count() const { return static_cast<int>(current_.size()); }
    // Empties the group list; the current points and the last point stay.
    void clearCoordinates() { groups_.clear(); }

    const ZRLocationPtr& lastLocation() const { return lastLocation_; }
    void setLastLocation(ZRLocationPtr l) { lastLocation_ = std::move(l); }

    // The process-wide first-fix flag and jump counter (tests start each case afresh).
    static bool firstFixSeen();
    static int jumpCount();
    static void resetProcessState();

private:
    std::vector<ZRCoordinateGroupPtr> groups_;
    std::vector<ZRLocationPtr> current_;
    ZRLocationPtr lastLocation_;
};
