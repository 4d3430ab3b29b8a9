#pragma once
// Animated pictures: the frames of a GIF as a viewer shows them (each frame drawn over what the
// earlier ones left, as their disposal methods say), with each frame's delay and the loop count.
// PNG and JPEG data make a still picture of one frame.
//
// Delays under kMinimumDelay play at kDefaultDelay, as browsers do. A loop count of 0 plays
// forever; a GIF without one plays once. Input that does not decode, or whose canvas is wider or
// higher than kMaxDimension or whose frames hold more than kMaxPixels in all, gives nullptr.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "phone/graphics/Image.h"

namespace phone {

class AnimatedImage {
public:
    static constexpr double kMinimumDelay = 0.02;
    static constexpr double kDefaultDelay = 0.1;
    static constexpr int kMaxDimension = 4096;
    static constexpr std::size_t kMaxPixels = std::size_t(64) << 20;

    static std::shared_ptr<AnimatedImage> fromData(const std::string& bytes, double scale = 1.0);
    // The scale comes from an "@2x"/"@3x" suffix of the file's stem when `scale` is 0.
    static std::shared_ptr<AnimatedImage> fromFile(const std::string& path, double scale = 0);
    // "name@3x.gif", "name@2x.gif", "name.gif" in `folder` (the screen's scale first), else the
    // still picture Image::named finds; nullptr when there is neither, or when the name leads
    // outside `folder` (as Image::named).
    static std::shared_ptr<AnimatedImage> named(const std::string& name, const std::string& folder,
                                                double screenScale);
    static bool looksLikeGIF(const std::string& bytes);

    AnimatedImage(std::vector<ImagePtr> frames, std::vector<double> delays, int loopCount);

    std::size_t frameCount() const { return frames_.size(); }
    const std::vector<ImagePtr>& frames() const { return frames_; }
    const std::vector<double>& delays() const { return delays_; }
    const ImagePtr& frameAt(std::size_t i) const { return frames_.at(i); }
    double delayAt(std::size_t i) const { return delays_.at(i); }
    // One round of all frames, in seconds.
    double duration() const;
    int loopCount() const { return loopCount_; }
    // The first frame.
    const ImagePtr& posterImage() const { return frames_.front(); }
    Size size() const { return posterImage()->size(); }

private:
    std::vector<ImagePtr> frames_;
    std::vector<double> delays_;
    int loopCount_;
};

using AnimatedImagePtr = std::shared_ptr<AnimatedImage>;

}  // namespace phone
