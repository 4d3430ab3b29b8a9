#pragma once
// The device's photo library: the user's permission to use it, its albums and items, and the
// saved-photos album.
//
// The library is a folder tree the host chooses (setLibraryRoot, `--photos DIR`): every folder
// directly under the root is an album and holds its items (JPEG and PNG photos, MP4/MOV videos,
// M4A/MP3/WAV audio; other files and subfolders are not items). A folder named as a system album
// ("Camera Roll", "相机胶卷", "所有照片", "Recently Added", "Videos", "Favorites", "Selfies",
// "Screenshots", "Panoramas", "Recently Deleted", "最近删除", ...) is a smart album of that kind,
// any other a regular user album. The camera roll's folder is the saved-photos album. Without a
// root the library is the one camera roll "Media/DCIM/100APPLE" under the data root. Items are
// named IMG_0001.PNG / IMG_0001.JPG on when saved. Entries that lead out of the root (links) are
// not items, and nothing is ever written outside the camera roll's folder.
//
// The user's answer to the permission question is the library's state: setUserAnswer() says
// how the user will answer (tests and scenarios; granted by default), setAuthorizationStatus()
// stands for a change in the system settings. Answers arrive on the main run loop, never
// inside the call. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"
#include "phone/graphics/Image.h"

namespace phone {

// The platform's numbers.
enum class PhotoAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// The platform's numbers.
enum class PhotoMediaType { Unknown = 0, Image = 1, Video = 2, Audio = 3 };
enum class PhotoCollectionType { Album = 1, SmartAlbum = 2 };
namespace PhotoCollectionSubtype {
constexpr int AlbumRegular = 2;
constexpr int SmartAlbumPanoramas = 201;
constexpr int SmartAlbumVideos = 202;
constexpr int SmartAlbumFavorites = 203;
constexpr int SmartAlbumRecentlyAdded = 206;
constexpr int SmartAlbumUserLibrary = 209;
constexpr int SmartAlbumSelfPortraits = 210;
constexpr int SmartAlbumScreenshots = 211;
constexpr int SmartAlbumRecentlyDeleted = 1000000201;
}  // namespace PhotoCollectionSubtype

// One item. `localIdentifier` is "<album folder>/<file name>": a name, never a path.
struct PhotoAsset {
    std::string localIdentifier;
    PhotoMediaType mediaType = PhotoMediaType::Unknown;
    double duration = 0;  // seconds, videos and audio
    int pixelWidth = 0;   // upright (the EXIF orientation applied), 0 when unknown
    int pixelHeight = 0;
    Date creationDate;    // EXIF date, else the file's modification time
    std::string filePath; // where the library read it (inside the root)
};
using PhotoAssetPtr = std::shared_ptr<const PhotoAsset>;

struct PhotoAssetCollection {
    std::string localIdentifier;  // the folder's name
    std::string localizedTitle;
    PhotoCollectionType type = PhotoCollectionType::Album;
    int subtype = PhotoCollectionSubtype::AlbumRegular;
};

// What the album fetches take: one media type (none: all), and creation date order.
struct PhotoFetchOptions {
    std::optional<PhotoMediaType> mediaType;
    bool creationDateAscending = true;
};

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

    // --- the library's tree ---
    // "" goes back to the data root's "Media/DCIM/100APPLE" as the only album.
    void setLibraryRoot(const std::string& folder);
    const std::string& libraryRoot() const { return root_; }
    // Collections of a type. A subtype naming one kind gives those; any other value (the OR of
    // several kinds) every collection of the type. Folder name order.
    std::vector<PhotoAssetCollection> fetchAssetCollections(PhotoCollectionType type, int subtype) const;
    // The collection's items under the options (an unknown or vanished collection: none).
    std::vector<PhotoAssetPtr> fetchAssets(const PhotoAssetCollection& collection,
                                           const PhotoFetchOptions& options = {}) const;
    // The item a caller named (nullptr for a name that is not an item of the library).
    PhotoAssetPtr fetchAsset(const std::string& localIdentifier) const;
    // Stores encoded photo bytes (JPEG or PNG) as a new item of the saved-photos album,
    // written atomically. Bytes that do not decode are refused (NoImage), nothing is written.
    // `completion` gets the new item's identifier, or the error; on the main run loop.
    void createAssetFromImageData(const std::string& bytes,
                                  std::function<void(const std::string& localIdentifier, const Error* error)> completion);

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

    // Not asked yet, the user would grant, no pending answers, no library root (tests).
    void reset();

private:
    PhotoLibrary() = default;
    struct FileFacts;
    std::string nextSavedName(const std::string& extension) const;
    PhotoAssetPtr assetForFile(const std::string& album, const std::string& file) const;
    std::vector<PhotoAssetCollection> allCollections() const;

    std::string root_;
    // What was read of each file, kept while its size and time stay (scanning reads headers).
    mutable std::mutex cacheMutex_;
    mutable std::map<std::string, std::shared_ptr<FileFacts>> cache_;
    PhotoAuthorizationStatus status_ = PhotoAuthorizationStatus::NotDetermined;
    PhotoAuthorizationStatus answer_ = PhotoAuthorizationStatus::Authorized;
    uint64_t generation_ = 0;
};

}  // namespace phone
