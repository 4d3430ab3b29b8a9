#pragma once
// A view that shows an image placed by its content mode (through its layer's contents, so an
// aspect-filled image spills out unless clipsToBounds), or a frame animation: a list of images
// shown in turn over animationDuration seconds, animationRepeatCount times (0 = until stopped),
// timed by the main run loop's clock. Not interactive by default.
#include <memory>
#include <vector>

#include "phone/foundation/Timer.h"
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
    void showCurrent();
    void tick();

    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
    std::vector<ImagePtr> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    bool animating_ = false;
    double animationStart_ = 0;
    std::shared_ptr<Timer> timer_;
};

}  // namespace phone
