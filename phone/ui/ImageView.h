#pragma once
// A view that shows an image placed by its content mode (through its layer's contents, so an
// aspect-filled image spills out unless clipsToBounds), or a frame animation: a list of images
// shown in turn over animationDuration seconds (or each for its own frame duration),
// animationRepeatCount times (0 = until stopped), timed by the main run loop's clock. An
// animated image (a GIF) plays by itself: its frames, delays and loop count become the
// animation, and it rests on its last frame when the loops are done. Not interactive by default.
#include <memory>
#include <vector>

#include "phone/foundation/Timer.h"
#include "phone/graphics/AnimatedImage.h"
#include "phone/ui/View.h"

namespace phone {

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    // A view of the image's size at the origin.
    explicit ImageView(ImagePtr image);
    ~ImageView() override;

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h);

    const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ImagePtr> images);
    // Seconds for one round; 0 means 1/30 s per image.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds);
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count);
    // Seconds each animation image stays, one per image (empty: animationDuration shared out).
    const std::vector<double>& animationFrameDurations() const { return frameDurations_; }
    void setAnimationFrameDurations(std::vector<double> seconds);

    // Shows an animated image: the first frame at once, then the frames in turn (a one-frame
    // image just shows). nullptr stops and clears it.
    const AnimatedImagePtr& animatedImage() const { return animated_; }
    void setAnimatedImage(AnimatedImagePtr image);
    // Starts from the first image (nothing happens without animation images).
    void startAnimating();
    // Stops and shows the still image again.
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // What is shown now: the current animation frame, else the highlighted or the still image.
    ImagePtr displayedImage() const;
    // The image's size (the current size without an image).
    Size sizeThatFits(Size size) const override;

private:
    double frameDuration() const;
    // The round's length, and which image shows `elapsed` seconds into the animation (-1:
    // the repeats are over).
    double roundDuration() const;
    long long frameIndexAt(double elapsed) const;
    bool usesFrameDurations() const;
    void scheduleNext();
    void showCurrent();
    void tick();

    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
    std::vector<ImagePtr> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    std::vector<double> frameDurations_;
    AnimatedImagePtr animated_;
    bool animating_ = false;
    double animationStart_ = 0;
    std::shared_ptr<Timer> timer_;
};

}  // namespace phone
