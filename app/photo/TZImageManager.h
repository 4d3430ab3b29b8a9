#pragma once
// The one gateway between the photo screens and the phone's photo library: whether the app may
// read it, the albums with their Chinese display names, an album's items as item records, a
// photo at a width, an album's cover, the full-size photo, and saving a photo. One shared
// instance; no user interface. Lists are made on the caller's thread and handed over before the
// call returns; pictures arrive later on the main run loop (possibly twice, quick then final).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/photo/TZAlbumModel.h"
#include "app/photo/TZAssetModel.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/Image.h"
#include "phone/media/PhotoImageManager.h"
#include "phone/media/PhotoLibrary.h"

class TZImageManager {
public:
    using PhotoCompletion = std::function<void(phone::ImagePtr photo, const phone::PhotoImageInfo& info, bool isDegraded)>;
    // Told when a photo cannot be read or decoded (the platform's manager stays silent then).
    using PhotoFailure = std::function<void(const phone::Error& error)>;

    static TZImageManager& manager();

    bool shouldFixOrientation = false;
    double photoPreviewMaxWidth = 0;

    bool authorizationStatusAuthorized() const;
    void getAllAlbums(bool allowPickingVideo, bool allowPickingImage,
                      const std::function<void(std::vector<TZAlbumModelPtr>)>& completion);
    void getCameraRollAlbum(bool allowPickingVideo, bool allowPickingImage,
                            const std::function<void(TZAlbumModelPtr)>& completion);
    void getAssetsFromFetchResult(const TZFetchResultPtr& result, bool allowPickingVideo, bool allowPickingImage,
                                  const std::function<void(std::vector<TZAssetModelPtr>)>& completion);
    void getAssetFromFetchResult(const TZFetchResultPtr& result, size_t index, bool allowPickingVideo,
                                 bool allowPickingImage, const std::function<void(TZAssetModelPtr)>& completion);
    int32_t getPhotoWithAsset(const phone::PhotoAssetPtr& asset, PhotoCompletion completion);
    int32_t getPhotoWithAsset(const phone::PhotoAssetPtr& asset, double photoWidth, PhotoCompletion completion,
                              PhotoFailure failure = nullptr);
    void getPostImageWithAlbumModel(const TZAlbumModelPtr& model, std::function<void(phone::ImagePtr)> completion);
    void getOriginalPhotoWithAsset(const phone::PhotoAssetPtr& asset,
                                   std::function<void(phone::ImagePtr, const phone::PhotoImageInfo&)> completion,
                                   PhotoFailure failure = nullptr);
    // For screens that show a photo they do not keep whole, one answer each: a copy covering
    // `pixels` (upright), decoded no larger than the DCT scaling allows and scaled to it; and the
    // whole photo read at full size and shrunk by a whole `shrinkFactor` as it decodes (1: the
    // whole photo itself), inside the call when `now`.
    void getPhotoCoveringPixels(const phone::PhotoAssetPtr& asset, phone::Size pixels,
                                std::function<void(phone::ImagePtr)> completion, PhotoFailure failure = nullptr);
    void getOriginalPhotoShrunkBy(const phone::PhotoAssetPtr& asset, int shrinkFactor, bool now,
                                  std::function<void(phone::ImagePtr)> completion, PhotoFailure failure = nullptr);
    void getPhotosBytesWithArray(const std::vector<TZAssetModelPtr>& photos,
                                 std::function<void(const std::string&)> completion);
    // Encodes the picture as JPEG (quality 0.9) into the saved-photos album; `completion` runs
    // after a successful save only ("保存照片出错:%@" is logged otherwise).
    void savePhotoWithImage(const phone::ImagePtr& image, std::function<void()> completion);
    // A player item for a video item; `completion` gets what the platform answers (no item and
    // the error for another item or a file that does not decode), on the main run loop.
    void getVideoWithAsset(const phone::PhotoAssetPtr& asset,
                           std::function<void(phone::VideoPlayerItemPtr, const phone::PhotoImageInfo&)> completion);
    // Exports the video at medium quality as MPEG-4 into the home folder's "tmp", named by the
    // second it started ("output-yyyy-MM-dd-HH:mm:ss.mp4"; a second export in the same second
    // gets "-2" and on, so that none writes over another). `completion` gets the path when the
    // export is complete, on the export's thread; a failed or cancelled one only logs.
    void getVideoOutputPathWithAsset(const phone::PhotoAssetPtr& asset, std::function<void(const std::string&)> completion);
    bool isAssetsArray(const std::vector<phone::PhotoAssetPtr>& assets, const phone::PhotoAssetPtr& asset) const;
    std::string getAssetIdentifier(const phone::PhotoAssetPtr& asset) const;
    TZAlbumModelPtr modelWithResult(const TZFetchResultPtr& result, const std::string& name) const;
    static std::string getNewAlbumName(const std::string& name);
    static std::string getNewTimeFromDurationSecond(int64_t duration);
    static std::string getBytesFromDataLength(int64_t dataLength);
    static phone::ImagePtr scaleImage(const phone::ImagePtr& image, phone::Size size);
    phone::ImagePtr fixOrientation(const phone::ImagePtr& image) const;
    static phone::ImageOrientation orientationFromImage(const phone::ImagePtr& image);

    // The process-wide values read once: the screen width W, the scale s, the grid thumbnail size.
    double screenWidth() const { return screenWidth_; }
    double imageScale() const { return scale_; }
    phone::Size gridThumbnailSize() const { return gridThumbnail_; }

private:
    TZImageManager();
    static phone::PhotoFetchOptions fetchOptions(bool allowPickingVideo, bool allowPickingImage);

    double screenWidth_ = 0;
    double scale_ = 2;
    phone::Size gridThumbnail_;
};
