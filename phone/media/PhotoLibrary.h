#pragma once
// The device's photo library: the user's permission to use it, and the saved-photos album, a
// folder of picture files ("Media/DCIM/100APPLE" under the data root, named IMG_0001.PNG on).
//
// The user's answer to the permission question is the library's state: setUserAnswer() says
// how the user will answer (tests and scenarios; granted by default), setAuthorizationStatus()
// stands for a change in the system settings. Answers arrive on the main run loop, never
// inside the call. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/graphics/Image.h"

namespace phone {

// The platform's numbers.
enum class PhotoAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class PhotoLibrary {
public:
    static constexpr const char* kErrorDomain = "phone.media";
    enum ErrorCode : int64_t {
        AccessDenied = 1,  // the user did not allow the photo library
        WriteFailed = 2,   // the picture could not be written
        NoImage = 3,       // nothing to save
    };

    static PhotoLibrary& shared();

    PhotoAuthorizationStatus authorizationStatus() const { return status_; }
    // Asks the user once (while NotDetermined); the answer (or the settled status) arrives later.
    void requestAuthorization(std::function<void(PhotoAuthorizationStatus)> completion);

    // Writes the picture (upright, as PNG) into the saved-photos album, asking for permission
    // first when it was never asked. `completion` gets nullptr on success, else the error
    // (AccessDenied when the user refused, WriteFailed, NoImage).
    void saveImageToSavedPhotosAlbum(const ImagePtr& image, std::function<void(const Error* error)> completion);
    // The album's folder and its pictures, oldest first.
    std::string savedPhotosFolder() const;
    std::vector<std::string> savedPhotos() const;

    // --- the user's side ---
    void setUserAnswer(PhotoAuthorizationStatus answer) { answer_ = answer; }
    void setAuthorizationStatus(PhotoAuthorizationStatus status) { status_ = status; }

    // Not asked yet, the user would grant, no pending answers (tests).
    void reset();

private:
    PhotoLibrary() = default;
    PhotoAuthorizationStatus status_ = PhotoAuthorizationStatus::NotDetermined;
    PhotoAuthorizationStatus answer_ = PhotoAuthorizationStatus::Authorized;
    uint64_t generation_ = 0;
};

}  // namespace phone
