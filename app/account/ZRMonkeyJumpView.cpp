/*
 * Builds a fixed-size view around two images and animates it with a chain of four steps, each
 * started by the completion of the one before. The delayed start and the chain hold the view
 * weakly, so dropping it ends the sequence.
 */
#include "app/account/ZRMonkeyJumpView.h"

#include "phone/foundation/RunLoop.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

std::shared_ptr<ZRMonkeyJumpView> ZRMonkeyJumpView::create(double buttomToSuperButtom, bool animate,
                                                           const std::string& ovalImageName) {
    auto view = std::make_shared<ZRMonkeyJumpView>(buttomToSuperButtom, ovalImageName);
    if (animate) {
        std::weak_ptr<ZRMonkeyJumpView> weak = view;
        phone::RunLoop::main().postAfter(kFirstJumpDelay, [weak] {
            if (auto self = weak.lock()) self->animation();
        });
    }
    return view;
}

ZRMonkeyJumpView::ZRMonkeyJumpView(double buttomToSuperButtom, const std::string& ovalImageName)
    : phone::View(phone::Rect()), buttomToSuperButtom_(buttomToSuperButtom) {
    phone::ImagePtr monkey = phone::imageNamed("login_monkey");
    phone::ImagePtr oval = phone::imageNamed(ovalImageName);
    // A missing image counts as zero by zero, so the layout still works out.
    const phone::Size m = monkey ? monkey->size() : phone::Size(), o = oval ? oval->size() : phone::Size();
    // The 20 points on top are the room for the hop. With a monkey 100 high and an oval 10 high, h
    // is 138: the monkey spans 20 to 120 and the oval starts at 128.
    const double h = m.height + 20 + 8 + o.height;
    const phone::Rect screen = phone::Screen::main().bounds();
    setFrame(phone::Rect((screen.width() - m.width) / 2, screen.height() - h - kBottomGap, m.width, h));
    setUserInteractionEnabled(false);

    monkeyImageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 20, m.width, m.height));
    monkeyImageView_->setImage(monkey);
    addSubview(monkeyImageView_);
    ovalImageView_ = std::make_shared<phone::ImageView>(phone::Rect((m.width - o.width) / 2, h - o.height, o.width, o.height));
    ovalImageView_->setImage(oval);
    addSubview(ovalImageView_);
}

void ZRMonkeyJumpView::animation() { hop(0); }

// Steps 0 and 2 go up (0.3 s) while the oval shrinks, 1 and 3 come down (0.5 s); each starts
// when the previous one ends, and each moves from where the monkey is then.
void ZRMonkeyJumpView::hop(int step) {
    // The moves are relative, so after four steps the monkey is back at y 20.
    if (step > 3) return;
    const bool up = step % 2 == 0;
    auto monkey = monkeyImageView_, oval = ovalImageView_;
    // Needs a shared_ptr owner, so hop() can't be called from the constructor.
    std::weak_ptr<ZRMonkeyJumpView> weak = std::static_pointer_cast<ZRMonkeyJumpView>(shared_from_this());
    phone::animateWithDuration(up ? kUpSeconds : kDownSeconds, [monkey, oval, up] {
        phone::Rect r = monkey->frame();
        r.origin.y += up ? -kHop : kHop;
        monkey->setFrame(r);
        oval->setTransform(up ? phone::AffineTransform::scale(0.5, 0.5) : phone::AffineTransform::identity());
    }, [weak, step](bool) {
        if (auto self = weak.lock()) self->hop(step + 1);
    });
}
