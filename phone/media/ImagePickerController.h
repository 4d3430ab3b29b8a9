#pragma once
// The system's image picker, stood in: the photo library source offers the pictures of the
// saved-photos album folder (PhotoLibrary::savedPhotosFolder, oldest first) as a grid of
// thumbnails, a tap picks one; the camera source shows what the camera sees (a test picture,
// or the one set with setCameraPicture) and the shutter takes it. With allowsEditing the
// edited image is the centred square of the original, as the platform's square crop starts.
//
// The camera's availability and the user's permission to use it are the device's state:
// setCameraAvailable / setCameraAuthorizationStatus (tests and scenarios). Outcomes go to the
// delegate inside the tap, as the platform does; the picker never dismisses itself.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/graphics/Image.h"
#include "phone/ui/Button.h"
#include "phone/ui/ScrollView.h"
#include "phone/ui/ViewController.h"

namespace phone {

// The platform's numbers.
enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class CameraAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class ImagePickerController;

struct ImagePickerMediaInfo {
    static constexpr const char* kMediaTypeImage = "public.image";
    std::string mediaType = kMediaTypeImage;
    ImagePtr originalImage;
    ImagePtr editedImage;  // only with allowsEditing
    std::string fileName;  // the album file it came from; empty for the camera
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerDidFinishPickingMedia(ImagePickerController& picker, const ImagePickerMediaInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) { (void)picker; }
};

class ImagePickerController : public ViewController {
public:
    static constexpr double kThumbnailSpacing = 2;
    static constexpr int kThumbnailsPerRow = 4;

    ImagePickerController() = default;

    // The library sources always; the camera when the device has one.
    static bool isSourceTypeAvailable(ImagePickerSourceType type);
    static void setCameraAvailable(bool available);
    static CameraAuthorizationStatus cameraAuthorizationStatus();
    static void setCameraAuthorizationStatus(CameraAuthorizationStatus status);
    // Asks the user once (while NotDetermined) with the answer set by setCameraUserAnswer
    // (granted unless set); the answer (or the settled status) arrives later on the main run loop.
    static void requestCameraAccess(std::function<void(CameraAuthorizationStatus)> completion);
    static void setCameraUserAnswer(CameraAuthorizationStatus answer);
    // What the camera sees; nullptr restores the built-in test picture (640 × 480).
    static void setCameraPicture(ImagePtr picture);
    static ImagePtr cameraPicture();
    // A camera, authorised, the test picture (tests).
    static void reset();

    ImagePickerSourceType sourceType() const { return sourceType_; }
    // Throws UiError-like phone::Exception (domain "phone.media") for an unavailable source.
    void setSourceType(ImagePickerSourceType type);
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool editing) { allowsEditing_ = editing; }
    std::vector<std::string> mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
    ImagePickerControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(ImagePickerControllerDelegate* delegate) { delegate_ = delegate; }

    // The album pictures offered (paths, oldest first); empty for the camera.
    const std::vector<std::string>& offeredPictures() const { return offered_; }
    // What a tap does: picks the offered picture (false when out of range or unreadable), takes
    // the camera's picture (false for a library source), cancels.
    bool pickPictureAtIndex(size_t index);
    bool takePicture();
    void cancel();

    const std::vector<std::shared_ptr<Button>>& thumbnailButtons() const { return thumbnails_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<Button>& shutterButton() const { return shutterButton_; }

protected:
    void viewDidLoad() override;

private:
    void finish(ImagePtr image, const std::string& fileName);

    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::vector<std::string> mediaTypes_{ImagePickerMediaInfo::kMediaTypeImage};
    ImagePickerControllerDelegate* delegate_ = nullptr;
    std::vector<std::string> offered_;
    std::vector<std::shared_ptr<Button>> thumbnails_;
    std::shared_ptr<Button> cancelButton_, shutterButton_;
    std::shared_ptr<ScrollView> grid_;
};

}  // namespace phone
