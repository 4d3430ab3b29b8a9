/*
 * Runs the image picker over one process-wide camera state and the saved-photos album. The source
 * type in force when the view loads decides which screen is built: a preview with a shutter, or a
 * scrolling grid of thumbnails. Taps go through the same public methods a caller can use directly,
 * and both ways of getting a picture end in finish(), which calls the delegate before the tap
 * returns. The camera permission answer takes another path: it is settled at once but delivered
 * later through the main run loop.
 */
#include "phone/media/ImagePickerController.h"

#include <algorithm>
#include <cmath>

#include "phone/foundation/Error.h"
#include "phone/foundation/RunLoop.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/Screen.h"

namespace phone {

namespace {
struct ImagePickerDeviceState {
    bool cameraAvailable = true;
    CameraAuthorizationStatus cameraStatus = CameraAuthorizationStatus::Authorized;
    CameraAuthorizationStatus cameraAnswer = CameraAuthorizationStatus::Authorized;
    // Counts resets, so that a posted permission answer can tell whether the state it was taken
    // from still stands.
    uint64_t generation = 0;
    ImagePtr cameraPicture;
};

ImagePickerDeviceState& imagePickerDevice() {
    static ImagePickerDeviceState state;
    return state;
}

// A sky, a sun and a hill: recognisable in a test's picture and not uniform, so crops and
// scales show.
ImagePtr imagePickerTestPicture() {
    GraphicsContext ctx(Size(640, 480), 1.0, true);
    ctx.drawLinearGradient(Gradient({{0, Color(0.35, 0.62, 0.92, 1)}, {1, Color(0.85, 0.93, 1, 1)}}), Point(0, 0),
                           Point(0, 480));
    ctx.setFillColor(Color(1, 0.85, 0.2, 1));
    ctx.fillEllipse(Rect(420, 60, 120, 120));
    ctx.setFillColor(Color(0.3, 0.6, 0.3, 1));
    // The ellipse spans x -160 to 800 and y 300 to 700, so the 640 × 480 picture shows just its
    // top, with the crest in the middle at x = 320.
    ctx.fillEllipse(Rect(-160, 300, 960, 400));
    return ctx.makeImage();
}

// Normalises first, so that width and height are those of the upright picture. A 640 × 480 image
// gives side 480 and a crop starting at (80, 0); an odd difference rounds down, to within a pixel
// of the centre.
ImagePtr imagePickerCentredSquare(const ImagePtr& image) {
    ImagePtr upright = image->normalized();
    const int w = upright->pixelWidth(), h = upright->pixelHeight();
    const int side = std::min(w, h);
    return upright->cropped(Rect((w - side) / 2, (h - side) / 2, side, side));
}
}  // namespace

// Permission plays no part here: a camera with status Denied still counts as available.
bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
    return type != ImagePickerSourceType::Camera || imagePickerDevice().cameraAvailable;
}

void ImagePickerController::setCameraAvailable(bool available) { imagePickerDevice().cameraAvailable = available; }

CameraAuthorizationStatus ImagePickerController::cameraAuthorizationStatus() { return imagePickerDevice().cameraStatus; }

void ImagePickerController::setCameraAuthorizationStatus(CameraAuthorizationStatus status) {
    imagePickerDevice().cameraStatus = status;
}

void ImagePickerController::setCameraPicture(ImagePtr picture) { imagePickerDevice().cameraPicture = std::move(picture); }

ImagePtr ImagePickerController::cameraPicture() {
    auto& device = imagePickerDevice();
    // Drawn on first use and then kept. Setting a null picture empties the slot, so the next call
    // draws it again.
    if (!device.cameraPicture) device.cameraPicture = imagePickerTestPicture();
    return device.cameraPicture;
}

void ImagePickerController::setCameraUserAnswer(CameraAuthorizationStatus answer) {
    imagePickerDevice().cameraAnswer = answer;
}

void ImagePickerController::requestCameraAccess(std::function<void(CameraAuthorizationStatus)> completion) {
    auto& device = imagePickerDevice();
    // A settled status is left alone, so a changed answer has no effect on later requests until
    // the status is NotDetermined again.
    if (device.cameraStatus == CameraAuthorizationStatus::NotDetermined) device.cameraStatus = device.cameraAnswer;
    // Copied now, so the completion gets the status as of the request even if it is changed before
    // the run loop gets there.
    const CameraAuthorizationStatus status = device.cameraStatus;
    const uint64_t generation = device.generation;
    if (completion)
        RunLoop::main().post([generation, status, completion] {
            // A reset in between (a new test) drops the answer.
            if (generation == imagePickerDevice().generation) completion(status);
        });
}

void ImagePickerController::reset() {
    // The number must survive the wipe below. An answer posted under generation 3 finds 4 after a
    // reset and is dropped; restarting from 0 could let an old answer match again.
    const uint64_t generation = imagePickerDevice().generation + 1;
    imagePickerDevice() = ImagePickerDeviceState();
    imagePickerDevice().generation = generation;
}

void ImagePickerController::setSourceType(ImagePickerSourceType type) {
    // Checked before the assignment, so a throw leaves the previous source in place. The view
    // reads the source once, in viewDidLoad, so set it before the view loads.
    if (!isSourceTypeAvailable(type)) {
        throw Exception(Error(PhotoLibrary::kErrorDomain, 4, "source type not available"));
    }
    sourceType_ = type;
}

void ImagePickerController::viewDidLoad() {
    const Rect s = Screen::main().bounds();
    auto root = view();
    root->setBackgroundColor(sourceType_ == ImagePickerSourceType::Camera ? Color::black() : Color::white());

    cancelButton_ = std::make_shared<Button>(Rect(0, 20, 70, 44));
    cancelButton_->setTitle(std::string("取消"));
    cancelButton_->setTitleColor(sourceType_ == ImagePickerSourceType::Camera ? Color::white() : Color(0, 0.48, 1, 1));
    cancelButton_->addAction(ControlEventTouchUpInside, [this](Control&) { cancel(); });

    if (sourceType_ == ImagePickerSourceType::Camera) {
        // Height is 0.75 of the width, the 4:3 shape of the built-in picture: 320 wide gives 240
        // high.
        auto preview = std::make_shared<Button>(Rect(0, 64, s.width(), s.width() * 0.75));
        preview->setBackgroundImage(cameraPicture());
        preview->setUserInteractionEnabled(false);
        root->addSubview(preview);
        shutterButton_ = std::make_shared<Button>(Rect((s.width() - 70) / 2, s.height() - 100, 70, 70));
        shutterButton_->setBackgroundColor(Color::white());
        // Half of the 70-point side, which makes the shutter round.
        shutterButton_->layer()->setCornerRadius(35);
        shutterButton_->addAction(ControlEventTouchUpInside, [this](Control&) { takePicture(); });
        root->addSubview(shutterButton_);
        cancelButton_->setFrame(Rect(10, s.height() - 85, 70, 40));
        root->addSubview(cancelButton_);
        return;
    }

    // Kept as a snapshot: the index each thumbnail captures below refers to this list, even if the
    // album changes later.
    offered_ = PhotoLibrary::shared().savedPhotos();
    grid_ = std::make_shared<ScrollView>(Rect(0, 64, s.width(), s.height() - 64));
    root->addSubview(grid_);
    // Four columns need five gaps. At width 320, side is (320 - 10) / 4 = 77.5, and picture 5
    // lands in column 1, row 1, at (81.5, 81.5).
    const double side = (s.width() - kThumbnailSpacing * (kThumbnailsPerRow + 1)) / kThumbnailsPerRow;
    for (size_t i = 0; i < offered_.size(); ++i) {
        const double x = kThumbnailSpacing + (i % kThumbnailsPerRow) * (side + kThumbnailSpacing);
        const double y = kThumbnailSpacing + (i / kThumbnailsPerRow) * (side + kThumbnailSpacing);
        auto button = std::make_shared<Button>(Rect(x, y, side, side));
        // A file that can't be read still gets a button, without a picture, so positions in
        // thumbnails_ and offered_ stay in step.
        if (auto image = Image::fromFile(offered_[i])) {
            button->setBackgroundImage(image->scaledTo(Size(side, side), Screen::main().scale()));
        }
        button->addAction(ControlEventTouchUpInside, [this, i](Control&) { pickPictureAtIndex(i); });
        grid_->addSubview(button);
        thumbnails_.push_back(button);
    }
    // Rounds up to whole rows: 9 pictures give (9 + 3) / 4 = 3, and an empty album gives 0.
    const size_t rows = (offered_.size() + kThumbnailsPerRow - 1) / kThumbnailsPerRow;
    grid_->setContentSize(Size(s.width(), kThumbnailSpacing + rows * (side + kThumbnailSpacing)));
    root->addSubview(cancelButton_);
}

bool ImagePickerController::pickPictureAtIndex(size_t index) {
    if (sourceType_ == ImagePickerSourceType::Camera) return false;
    // Lets a caller pick before the view has loaded, when the list hasn't been filled yet.
    if (offered_.empty()) offered_ = PhotoLibrary::shared().savedPhotos();
    if (index >= offered_.size()) return false;
    // Decodes the file again at scale 1.0, since the grid holds reduced copies and the delegate
    // should get the full picture.
    auto image = Image::fromFile(offered_[index], 1.0);
    if (!image) return false;
    finish(image, offered_[index]);
    return true;
}

bool ImagePickerController::takePicture() {
    if (sourceType_ != ImagePickerSourceType::Camera) return false;
    finish(cameraPicture(), std::string());
    return true;
}

void ImagePickerController::cancel() {
    if (delegate_) delegate_->imagePickerControllerDidCancel(*this);
}

// Without editing, editedImage stays null. The info is a local passed by reference, so a delegate
// must copy what it wants to keep. The delegate is a plain pointer the picker doesn't own: it must
// outlive the picker or be cleared first.
void ImagePickerController::finish(ImagePtr image, const std::string& fileName) {
    ImagePickerMediaInfo info;
    info.originalImage = image;
    if (allowsEditing_) info.editedImage = imagePickerCentredSquare(image);
    info.fileName = fileName;
    if (delegate_) delegate_->imagePickerDidFinishPickingMedia(*this, info);
}

}  // namespace phone
