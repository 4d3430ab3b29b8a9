#pragma once
// The camera and photo-library permissions the photo screens need, asked and read in one place.
// Keeps no state. Main thread only.
#include <functional>

class ZRPhotoAndCameraService {
public:
    static ZRPhotoAndCameraService& shareService();

    // Both the camera and the photo library are authorised.
    bool judgeCameraAndAlbumsAuthorizationStates() const;
    // The camera or the photo library was never asked about.
    bool isNeverRequestPhotoOrCamera() const;
    bool isAVAuthorizationStatusNotDetermined() const;
    bool isPHAuthorizationStatusNotDetermined() const;
    // Asks for the camera, then for the photo library, then runs `block` (may be empty) on the
    // main queue whatever the answers were; the caller reads the states again.
    void requestPhotoOrCameraWithResultBlock(std::function<void()> block);
    // Does nothing: the callers open the photo screens themselves once the states allow it.
    void enterPhotoOrCamera() const {}

private:
    ZRPhotoAndCameraService() = default;
};
