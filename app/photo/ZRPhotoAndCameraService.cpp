/*
 * Reads the platform's two permission states afresh at each call and chains the two requests.
 */
#include "app/photo/ZRPhotoAndCameraService.h"

#include "phone/media/ImagePickerController.h"
#include "phone/media/PhotoLibrary.h"

ZRPhotoAndCameraService& ZRPhotoAndCameraService::shareService() {
    static ZRPhotoAndCameraService service;
    return service;
}

// False here does not mean the user can still be asked: with the camera denied and the library
// authorised, this and isNeverRequestPhotoOrCamera are both false.
bool ZRPhotoAndCameraService::judgeCameraAndAlbumsAuthorizationStates() const {
    return phone::ImagePickerController::cameraAuthorizationStatus() == phone::CameraAuthorizationStatus::Authorized &&
           phone::PhotoLibrary::shared().authorizationStatus() == phone::PhotoAuthorizationStatus::Authorized;
}

// One unasked permission is enough: an authorised camera with an unasked library gives true.
bool ZRPhotoAndCameraService::isNeverRequestPhotoOrCamera() const {
    return isAVAuthorizationStatusNotDetermined() || isPHAuthorizationStatusNotDetermined();
}

bool ZRPhotoAndCameraService::isAVAuthorizationStatusNotDetermined() const {
    return phone::ImagePickerController::cameraAuthorizationStatus() == phone::CameraAuthorizationStatus::NotDetermined;
}

// The device's system always has the photo library's own permission.
bool ZRPhotoAndCameraService::isPHAuthorizationStatusNotDetermined() const {
    return phone::PhotoLibrary::shared().authorizationStatus() == phone::PhotoAuthorizationStatus::NotDetermined;
}

// The library request starts inside the camera's answer, so the two questions come one after the
// other. Each closure holds its own copy of the block, which therefore outlives this call.
void ZRPhotoAndCameraService::requestPhotoOrCameraWithResultBlock(std::function<void()> block) {
    phone::ImagePickerController::requestCameraAccess([block](phone::CameraAuthorizationStatus) {
        phone::PhotoLibrary::shared().requestAuthorization([block](phone::PhotoAuthorizationStatus) {
            // The library's answer already arrives on the main run loop.
            if (block) block();
        });
    });
}
