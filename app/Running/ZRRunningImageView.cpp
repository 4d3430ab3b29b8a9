/*
 * Loads the frames by number from 1 and sets them and the round's duration before starting, so the
 * owner needs no further call.
 */
#include "app/Running/ZRRunningImageView.h"

#include <string>
#include <vector>

#include "phone/ui/ImageNamed.h"

ZRRunningImageView::ZRRunningImageView(const phone::Rect& frame, double animationDuration) : phone::ImageView(frame) {
    std::vector<phone::ImagePtr> frames;
    for (int i = 1; i <= kFrameCount; ++i) frames.push_back(phone::imageNamed(std::to_string(i)));
    setAnimationImages(std::move(frames));
    setAnimationDuration(animationDuration);
    startAnimating();
}
