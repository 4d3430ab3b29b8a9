#pragma once
// The login screens' mascot: the monkey standing 8 points above an oval near the bottom of the
// screen, which hops twice when told to (up 20 points while the oval shrinks to half, down
// again; twice, 1.6 s in all).
#include <memory>
#include <string>

#include "phone/ui/ImageView.h"
#include "phone/ui/View.h"

class ZRMonkeyJumpView : public phone::View {
public:
    static constexpr double kBottomGap = 30;
    static constexpr double kHop = 20;
    static constexpr double kUpSeconds = 0.3;
    static constexpr double kDownSeconds = 0.5;
    static constexpr double kFirstJumpDelay = 0.5;

    // Centred horizontally with its bottom edge kBottomGap points above the screen's (the
    // distance both creators pass, 40, is kept but not used for the place, as the screens were
    // designed so). With `animation` the first hop starts 0.5 s later.
    static std::shared_ptr<ZRMonkeyJumpView> create(double buttomToSuperButtom, bool animation,
                                                    const std::string& ovalImageName);
    ZRMonkeyJumpView(double buttomToSuperButtom, const std::string& ovalImageName);

    // The double hop.
    void animation();

    phone::ImageView* monkeyImageView() const { return monkeyImageView_.get(); }
    phone::ImageView* ovalImageView() const { return ovalImageView_.get(); }
    double buttomToSuperButtom() const { return buttomToSuperButtom_; }

private:
    void hop(int step);

    std::shared_ptr<phone::ImageView> monkeyImageView_, ovalImageView_;
    double buttomToSuperButtom_;
};
