#pragma once
// The 235 x 225 heart of the energy popup: the ring over its empty track, the mascot, the
// ribbon with the count of the energy earned and the stars; its look follows the type
// (energy gained, pool full, data uploaded, cheating).
#include <memory>

#include "phone/foundation/Timer.h"
#include "phone/ui/ImageView.h"

class VKArcProgressBar;
class ZREnergyStarView;
class ZROutlinedLabel;

enum ZREnergyContentType : uint64_t {
    ZREnergyContentTypeNormal = 0,
    ZREnergyContentTypeFull = 1,
    ZREnergyContentTypeUploaded = 2,
    ZREnergyContentTypeCheat = 3,
};

class ZREnergyContentView : public phone::View {
public:
    explicit ZREnergyContentView(const phone::Rect& frame);
    ~ZREnergyContentView() override;

    uint64_t type() const { return type_; }
    void setType(uint64_t type);
    double minValue() const { return minValue_; }
    void setMinValue(double v);
    double maxValue() const { return maxValue_; }
    void setMaxValue(double v);
    double currentValue() const { return currentValue_; }
    // Fills the ring to x; animated, the ribbon counts up the difference in under 200 steps.
    void setCurrentValue(double x, bool animated);
    void updateEnergyLabel();

    int64_t energyInterval() const { return energyInterval_; }
    int64_t newEnergy() const { return newEnergy_; }
    const std::shared_ptr<phone::ImageView>& bgView() const { return bgView_; }
    const std::shared_ptr<ZREnergyStarView>& starView() const { return starView_; }
    const std::shared_ptr<VKArcProgressBar>& progressView() const { return progressView_; }
    const std::shared_ptr<phone::ImageView>& monkeyView() const { return monkeyView_; }
    const std::shared_ptr<phone::ImageView>& tieView() const { return tieView_; }
    const std::shared_ptr<ZROutlinedLabel>& energyLabel() const { return energyLabel_; }
    bool isCounting() const { return timer_ != nullptr; }

    // The ring of the popup and of the energy widget, configured alike.
    static std::shared_ptr<VKArcProgressBar> makeRing(const phone::Rect& trackBounds);

private:
    uint64_t type_ = ZREnergyContentTypeNormal;
    double minValue_ = 0, maxValue_ = 0, currentValue_ = 0;
    int64_t energyInterval_ = 1, newEnergy_ = 0;
    std::shared_ptr<phone::ImageView> bgView_, monkeyView_, tieView_, dialogueView_;
    std::shared_ptr<ZREnergyStarView> starView_;
    std::shared_ptr<VKArcProgressBar> progressView_;
    std::shared_ptr<ZROutlinedLabel> energyLabel_;
    std::shared_ptr<phone::Timer> timer_;
};
