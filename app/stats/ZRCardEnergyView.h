#pragma once
// The energy popup after a check-in: the content (ring, mascot, ribbon and stars in the look of
// the achievement), the headline, one pill per achievement line and the description. Shown, it
// zooms the content in, then fills the ring from the energy before the check-in to the energy
// after it and counts the energy earned.
#include <memory>
#include <vector>

#include "app/stats/ZREnergyView.h"

class ZREnergyContentView;
class ZREnergyLabel;

class ZRCardEnergyView : public ZREnergyView {
public:
    explicit ZRCardEnergyView(std::shared_ptr<ZREnergyAchievement> achievement);

    const std::shared_ptr<ZREnergyContentView>& contentView() const { return contentView_; }
    const std::vector<std::shared_ptr<ZREnergyLabel>>& lineViews() const { return lines_; }
    // The look for an achievement: weight → uploaded; cheating; card limit → uploaded; a full
    // pool; else energy gained.
    static uint64_t contentTypeFor(const ZREnergyAchievement& achievement);

    void show() override;

private:
    std::shared_ptr<ZREnergyContentView> contentView_;
    std::vector<std::shared_ptr<ZREnergyLabel>> lines_;
};
