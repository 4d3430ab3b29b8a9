#pragma once
// The pieces the screenshot share sheets (the run result's and the statistics') have in common:
// the dark blurred backdrop that closes on a tap, the close button, the white "分享到" bar of
// five targets (moments, chat, Weibo, QQ, save; tags 0-4), and their entrance (a white flash,
// the backdrop dimming in) and exit (a fade). Main thread only.
#include <functional>
#include <memory>

#include "phone/graphics/Image.h"
#include "phone/ui/Control.h"

namespace ZRScreenshotSheet {

// Lays the blur and a clear full-size control over `sheet`, and the close button at the top
// left; a tap on either runs `close`. Answers the control, which dims in on show.
std::shared_ptr<phone::Control> addBackdrop(phone::View& sheet, std::function<void()> close);
// The share bar in `frame`: the title at the left, then the five targets, square and centred
// vertically; a tap on a target runs `tap` with its tag.
std::shared_ptr<phone::View> makeShareBar(const phone::Rect& frame, std::function<void(int tag)> tap);
// The sharing kit's platform number of a target's tag (0 for save).
int platformOfTag(int tag);
// Puts the sheet on the key window (nothing without one) under a white flash that fades, and
// dims the backdrop in.
void show(const std::shared_ptr<phone::View>& sheet, std::weak_ptr<phone::Control> backdrop);
// Fades the sheet out, then takes it away.
void hide(std::weak_ptr<phone::View> sheet);
// Makes a picture with `make` and compresses it behind the progress HUD (after a short hop off
// the main queue, so the HUD is drawn first), then runs `done` with the compressed picture, or
// nullptr when there is none. Neither runs once `owner` has gone; the HUD goes in any case.
void compressBehindHUD(std::weak_ptr<phone::View> owner, std::function<phone::ImagePtr()> make,
                       std::function<void(phone::ImagePtr)> done);
// Compresses `shot` for sharing behind the progress HUD (after a short hop off the main queue,
// so the HUD is drawn first), then runs `done` with the compressed picture; when the compressor
// gives nothing, with `shot` itself, so the share goes ahead rather than asking again. `done` is
// not run once `owner` has gone; the HUD goes in any case.
void compressForSharing(std::weak_ptr<phone::View> owner, phone::ImagePtr shot, std::function<void(phone::ImagePtr)> done);

}  // namespace ZRScreenshotSheet
