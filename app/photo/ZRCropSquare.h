#pragma once
// What the two crop screens share: the moves that keep a photo covering the square window after
// a gesture, the picture a photo view shows, and the cut of the window at @2x.
//
// A photo view shows a copy of the photo scaled to the pixels it covers on screen (made again
// when a pinch has grown it), not the photo itself: a 12 MP photo drawn scaled on every frame of
// a drag, and again for the cut, is what made the crop slow.
#include <functional>
#include <memory>
#include <optional>

#include "phone/graphics/Geometry.h"
#include "phone/graphics/Image.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/View.h"

namespace ZRCropSquare {

// The move that makes `box` cover `square` after a gesture: the first corner of the box found
// inside the square (top left, top right, bottom right, bottom left) goes to that corner of the
// square; then, on the box as it stands, the first edge short of the square's (top, bottom,
// left, right) goes to it.
phone::Point coverOffset(const phone::Rect& box, const phone::Rect& square);

// The size a box grows to (keeping its centre) so that its shorter side is the square's `side`,
// or nullopt when it is large enough already. `whScale` is the photo's width / height as shown.
std::optional<phone::Size> minimumSize(const phone::Rect& box, double whScale, double side);

// The move that makes the box cover the square on each axis along which it is large enough:
// what the cut applies first, so that no uncovered strip reaches the picture.
phone::Point clampOffset(const phone::Rect& box, const phone::Rect& square);

// Shows `photo` in `view` for its present size on screen: keeps the copy shown when it has
// enough pixels (unless `newPhoto`: the view showed another one), else puts a new copy of
// `photo` scaled to the pixels needed at copyScale() (the photo itself when it is not larger
// than that).
void showPhoto(phone::ImageView& view, const phone::ImagePtr& photo, bool newPhoto);

// The scale copies are made for: the screen's, and at least the cut's @2x.
double copyScale();

// The size in points a photo of `photoSize` starts at under a square of `side`: `side` wide,
// or `side` high when that would leave it shorter than the square.
phone::Size startSize(phone::Size photoSize, double side);

// Whether `shown` has the pixels a view needing `need` shows of a photo of `full` pixels (all
// the photo has, when that is less). Sizes are upright.
bool hasPixelsFor(const phone::ImagePtr& shown, phone::Size need, phone::Size full);

// How the copy for `need` pixels is made of a photo of `full` pixels (both upright): 0 when the
// photo itself is shown (the view needs nearly all of it, or has no size), else the whole factor
// the photo is shrunk by first (1: none) before the smooth scale to `need`.
int copyShrinkFactor(phone::Size full, phone::Size need);

// That copy, from `base`: the photo shrunk by `factor` (the photo itself for 0 and 1).
phone::ImagePtr copyFromShrunk(const phone::ImagePtr& base, int factor, phone::Size need);

// The pixels the view covers at `scale` in the photo's shown orientation (its bounds through the
// size part of its transform).
phone::Size pixelsShown(const phone::View& view, double scale);

// The window `square` (in `view`'s coordinates) of the view drawn at @2x, as a picture of scale
// 1 (2W × 2W pixels): the same pixels as drawing the whole view and cutting them out.
phone::ImagePtr renderSquare(phone::View& view, const phone::Rect& square);

// The guide grid over a square window `frame`: two upright thirds and four level lines (top,
// thirds, bottom), half a point thick, white at 80 %; lets touches through.
std::shared_ptr<phone::View> guideGrid(const phone::Rect& frame);

// The "下一步" button of a crop screen's top bar, 80 x 60 at the right of a screen `screenWidth`
// wide, calling `action` when tapped.
std::shared_ptr<phone::Button> nextStepButton(double screenWidth, std::function<void()> action);

}  // namespace ZRCropSquare
