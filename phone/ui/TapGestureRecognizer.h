#pragma once
// Taps: numberOfTapsRequired taps of numberOfTouchesRequired fingers, each finger going up
// within kMaximumTapMovement points of where it went down, and each next tap beginning within
// kMaximumTapInterval seconds of the previous one's end. Discrete: Possible → Recognized at the
// last finger's lift, or Failed.
#include "phone/ui/GestureRecognizer.h"

namespace phone {

class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMaximumTapMovement = 10;
    static constexpr double kMaximumTapInterval = 0.35;
    static constexpr double kMaximumTapDistance = 45;  // between the taps of a multi-tap

    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int n) { tapsRequired_ = n < 1 ? 1 : n; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

    // A one-finger single tap gives way to a control under the finger.
    bool yieldsToControls() const override { return tapsRequired_ == 1 && touchesRequired_ == 1; }

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void cancelTimer();
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    int fingersThisTap_ = 0;
    Point firstTapLocation_;
    std::vector<std::pair<const Touch*, Point>> starts_;
    std::uint64_t timer_ = 0;
};

}  // namespace phone
