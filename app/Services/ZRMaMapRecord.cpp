#include "app/Services/ZRMaMapRecord.h"

namespace {
bool zrMaMapRecordFirstFix = false;
int zrMaMapRecordJumps = 0;
}  // namespace

int gpsGrade(const phone::Location& fix) {
    double a = fix.horizontalAccuracy;
    if (a > 0 && a < 10) return 0;
    if (a >= 10 && a <= 100) return 1;
    return 2;
}

bool ZRMaMapRecord::firstFixSeen() { return zrMaMapRecordFirstFix; }
int ZRMaMapRecord::jumpCount() { return zrMaMapRecordJumps; }
void ZRMaMapRecord::resetProcessState() {
    zrMaMapRecordFirstFix = false;
    zrMaMapRecordJumps = 0;
}

bool ZRMaMapRecord::addCoordinates(const phone::Location& fix, bool pauseStatus) {
    auto point = std::make_shared<ZRLocation>(fix);
    point->pauseStatus = pauseStatus;
    point->lineDash = pauseStatus;  // the stretch covered during a pause is drawn dashed

    if (!lastLocation_) {
        if (!zrMaMapRecordFirstFix) {
            zrMaMapRecordFirstFix = true;  // the very first fix after the start is never trusted
            return false;
        }
        lastLocation_ = point;
        current_.push_back(point);
        return true;
    }

    double t = fix.timestamp.timeIntervalSince(lastLocation_->timestamp);
    double d = lastLocation_->distanceFromLocation(fix);
    double v = fix.speed;
    if (d < kMinimumStep) return false;
    if (v < 0) return false;

    double e = v * t;  // what the fix's own speed predicts
    double r = 1;
    if (e > 0) r = d <= e ? 1 - d / e : 1 - e / d;

    if (d > kDashedJump) point->lineDash = true;
    if (r >= 0.5 && d <= kJumpDistance && !pauseStatus) return false;
    if (d > kJumpDistance && zrMaMapRecordJumps < kJumpsTolerated && !pauseStatus) {
        ++zrMaMapRecordJumps;
        return false;
    }
    zrMaMapRecordJumps = 0;
    return coordinateGroup(point);
}

bool ZRMaMapRecord::coordinateGroup(const ZRLocationPtr& point) {
    if (point->lineDash) {
        auto gap = std::make_shared<ZRCoordinateGroup>();
        gap->lineDash = true;
        if (lastLocation_) gap->coordinates.push_back(lastLocation_->coordinate);
        gap->coordinates.push_back(point->coordinate);
        groups_.push_back(gap);
        current_.clear();
    } else {
        bool extend = false;
        if (!groups_.empty()) {
            if (groups_.back()->lineDash) {
                if (lastLocation_) current_.push_back(lastLocation_);  // a solid stretch restarts at the gap's end
            } else if (groups_.back()->coordinates.size() == current_.size()) {
                extend = true;
            } else {
                groups_.pop_back();  // rebuilt from the current points below
            }
        }
        current_.push_back(point);
        if (extend) {
            // The last solid group holds exactly the current points: extending it in place is
            // the same group rebuilt, without copying the whole stretch for every point.
            groups_.back()->coordinates.push_back(point->coordinate);
        } else if (current_.size() >= 2) {
            auto solid = std::make_shared<ZRCoordinateGroup>();
            solid->coordinates.reserve(current_.size());
            for (const auto& p : current_) solid->coordinates.push_back(p->coordinate);
            groups_.push_back(solid);
        }
    }
    lastLocation_ = point;
    return true;
}
