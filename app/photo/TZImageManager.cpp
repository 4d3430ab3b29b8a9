/*
 * Lists the photo library's albums, wraps their items as records, and loads pictures, byte counts
 * and exported videos for them. Building an album model leads back here, because the model lists
 * its own items through the singleton. Picture answers follow one pattern: a cancelled request
 * stays silent, a picture without an error goes through fixOrientation to the completion, and an
 * error goes to the failure block. Many calls end without running their completion when there is
 * nothing to deliver, so a caller must not wait for it.
 */
#include "app/photo/TZImageManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/Logger.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/Screen.h"

namespace {

bool containsText(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// An exact match, so an album that merely has these words in its title is not moved to the front.
bool isCameraRollTitle(const std::string& t) { return t == "Camera Roll" || t == "相机胶卷"; }

}  // namespace

TZImageManager& TZImageManager::manager() {
    // Created once, on first use, and never deleted, so request blocks that captured `this` stay
    // valid however late they run.
    static TZImageManager* instance = new TZImageManager();
    return *instance;
}

TZImageManager::TZImageManager() {
    screenWidth_ = phone::Screen::main().bounds().size.width;
    scale_ = screenWidth_ > 600 ? 1.0 : 2.0;
    // The edge of a grid picture in pixels: four columns after 12 points of margins, less 4 points
    // each. A 375-point screen gives 2 * ((375 - 12) * 0.25 - 4) = 173.5; a 768-point screen uses
    // scale 1 and gives 185.
    double edge = scale_ * ((screenWidth_ - 8 - 4) * 0.25 - 4);
    gridThumbnail_ = phone::Size(edge, edge);
}

bool TZImageManager::authorizationStatusAuthorized() const {
    return phone::PhotoLibrary::shared().authorizationStatus() == phone::PhotoAuthorizationStatus::Authorized;
}

phone::PhotoFetchOptions TZImageManager::fetchOptions(bool allowPickingVideo, bool allowPickingImage) {
    phone::PhotoFetchOptions options;
    if (!allowPickingVideo) options.mediaType = phone::PhotoMediaType::Image;
    // Applied after the line above: with both flags off the videos-only predicate stays.
    if (!allowPickingImage) options.mediaType = phone::PhotoMediaType::Video;
    // Oldest first, so the newest item is the last one. getPostImageWithAlbumModel takes the last
    // item for that reason.
    options.creationDateAscending = true;
    return options;
}

// Gathers the non-empty smart albums, then the non-empty ordinary ones, and hands the list over
// before returning. Without access, or when no album has a fitting item, the completion is not
// called.
void TZImageManager::getAllAlbums(bool allowPickingVideo, bool allowPickingImage,
                                  const std::function<void(std::vector<TZAlbumModelPtr>)>& completion) {
    auto& library = phone::PhotoLibrary::shared();
    // The manager never asks itself: without access the fetches find nothing.
    if (!authorizationStatusAuthorized()) return;
    auto options = fetchOptions(allowPickingVideo, allowPickingImage);
    std::vector<TZAlbumModelPtr> albums;
    for (const auto& c : library.fetchAssetCollections(phone::PhotoCollectionType::SmartAlbum, 223)) {
        auto assets = std::make_shared<TZFetchResult>(library.fetchAssets(c, options));
        // Checked before the model is built, since building it creates a record for each item.
        if (assets->empty()) continue;
        const std::string& title = c.localizedTitle;
        // Recently deleted items are not offered for picking.
        if (containsText(title, "Deleted") || title == "最近删除") continue;
        auto model = modelWithResult(assets, title);
        // The camera roll goes to the front whatever place the library gives it.
        if (isCameraRollTitle(title)) albums.insert(albums.begin(), model);
        else albums.push_back(model);
    }
    for (const auto& c : library.fetchAssetCollections(phone::PhotoCollectionType::Album, 7)) {
        auto assets = std::make_shared<TZFetchResult>(library.fetchAssets(c, options));
        if (assets->empty()) continue;
        auto model = modelWithResult(assets, c.localizedTitle);
        // Position 1 does not exist in a list still empty: the stream then goes first.
        if (c.localizedTitle == "My Photo Stream" || c.localizedTitle == "我的照片流")
            albums.insert(albums.begin() + std::min<size_t>(1, albums.size()), model);
        else
            albums.push_back(model);
    }
    if (!albums.empty() && completion) completion(albums);
}

// Hands over the first user library album with one of the known titles, even if it has no items,
// unlike getAllAlbums. If no title matches, the completion is not called.
void TZImageManager::getCameraRollAlbum(bool allowPickingVideo, bool allowPickingImage,
                                        const std::function<void(TZAlbumModelPtr)>& completion) {
    if (!authorizationStatusAuthorized()) return;
    auto& library = phone::PhotoLibrary::shared();
    for (const auto& c : library.fetchAssetCollections(phone::PhotoCollectionType::SmartAlbum,
                                                       phone::PhotoCollectionSubtype::SmartAlbumUserLibrary)) {
        const std::string& t = c.localizedTitle;
        if (t != "Camera Roll" && t != "相机胶卷" && t != "所有照片") continue;
        auto assets = std::make_shared<TZFetchResult>(library.fetchAssets(c, fetchOptions(allowPickingVideo, allowPickingImage)));
        if (completion) completion(modelWithResult(assets, t));
        return;
    }
}

namespace {

// Makes the record of one item, with the duration rounded to whole seconds by way of the printed
// text: a video of 59.6 seconds prints as "60" and shows "1:00". Items other than videos keep 0
// seconds and get "0:00".
TZAssetModelPtr tzModelOfAsset(const phone::PhotoAssetPtr& asset) {
    int64_t seconds = 0;
    uint64_t type = TZAssetModel::Photo;
    if (asset->mediaType == phone::PhotoMediaType::Video) {
        type = TZAssetModel::Video;
        char text[32];
        std::snprintf(text, sizeof text, "%0.0f", asset->duration);
        seconds = std::atoll(text);
    } else if (asset->mediaType == phone::PhotoMediaType::Audio) {
        type = TZAssetModel::Audio;
    }
    return TZAssetModel::modelWithAsset(asset, type, TZImageManager::getNewTimeFromDurationSecond(seconds));
}

}  // namespace

// Runs the completion before returning, which TZAlbumModel relies on when it captures itself in
// the block. Refused and null items are left out, so a position in the list need not be the same
// position in the fetch result.
void TZImageManager::getAssetsFromFetchResult(const TZFetchResultPtr& result, bool allowPickingVideo,
                                              bool allowPickingImage,
                                              const std::function<void(std::vector<TZAssetModelPtr>)>& completion) {
    if (!result) return;
    std::vector<TZAssetModelPtr> list;
    for (const auto& asset : *result) {
        if (!asset) continue;
        if (asset->mediaType == phone::PhotoMediaType::Video && !allowPickingVideo) continue;
        // Audio items pass whatever the two flags say; anything that is neither video nor audio is
        // treated as an image.
        bool other = asset->mediaType != phone::PhotoMediaType::Video && asset->mediaType != phone::PhotoMediaType::Audio;
        if (other && !allowPickingImage) continue;
        list.push_back(tzModelOfAsset(asset));
    }
    if (completion) completion(list);
}

// The index counts in the unfiltered fetch result, and the two media flags have no effect on it.
void TZImageManager::getAssetFromFetchResult(const TZFetchResultPtr& result, size_t index, bool, bool,
                                             const std::function<void(TZAssetModelPtr)>& completion) {
    // An index outside the result has no item: nothing to hand over.
    if (!result || index >= result->size() || !(*result)[index]) return;
    if (completion) completion(tzModelOfAsset((*result)[index]));
}

int32_t TZImageManager::getPhotoWithAsset(const phone::PhotoAssetPtr& asset, PhotoCompletion completion) {
    // No preview width set (every caller but the picker): the screen's width, not a width of 0.
    const double width = photoPreviewMaxWidth > 0 ? std::min(screenWidth_, photoPreviewMaxWidth) : screenWidth_;
    return getPhotoWithAsset(asset, width, std::move(completion));
}

// Picks a target size in pixels, requests the picture and returns the request's ID, which a caller
// such as TZAssetCell keeps for cancelling.
int32_t TZImageManager::getPhotoWithAsset(const phone::PhotoAssetPtr& asset, double photoWidth,
                                          PhotoCompletion completion, PhotoFailure failure) {
    phone::Size target;
    // Widths below both the screen and the preview limit share the one grid size. While the
    // preview limit is 0 this branch is never taken for a positive width, and the size is worked
    // out from the item instead.
    if (photoWidth < screenWidth_ && photoWidth < photoPreviewMaxWidth) {
        target = gridThumbnail_;
    } else {
        // The height follows the item's own shape: 80 points at scale 2 for a 4000 by 3000 photo
        // gives 160 by 120 pixels. A null item or one without a height counts as square.
        double aspect = asset && asset->pixelHeight > 0 ? double(asset->pixelWidth) / asset->pixelHeight : 1;
        target = phone::Size(photoWidth * scale_, aspect > 0 ? photoWidth * scale_ / aspect : 0);
    }
    // A zero target asks for nothing useful; the smallest picture the file gives stands in.
    if (target.width <= 0 || target.height <= 0) target = phone::Size(1, 1);
    return phone::PhotoImageManager::defaultManager().requestImage(
        asset, target, phone::PhotoImageContentMode::AspectFill, {},
        [this, completion, failure](phone::ImagePtr image, const phone::PhotoImageInfo& info) {
            // Whoever cancelled has already moved on, so neither block is called.
            if (info.cancelled) return;
            if (image && !info.error) {
                // A degraded picture is handed on too, marked by the third argument; a caller that
                // wants only the final one must check it.
                if (completion) completion(fixOrientation(image), info, info.degraded);
            } else if (info.error && failure) {
                failure(*info.error);
            }
        });
}

void TZImageManager::getPostImageWithAlbumModel(const TZAlbumModelPtr& model, std::function<void(phone::ImagePtr)> completion) {
    if (!model || !model->result() || model->result()->empty()) return;
    // The ID is not kept, so this request cannot be cancelled by the caller.
    getPhotoWithAsset(model->result()->back(), 80, [completion](phone::ImagePtr image, const phone::PhotoImageInfo&, bool) {
        if (completion) completion(image);
    });
}

void TZImageManager::getOriginalPhotoWithAsset(const phone::PhotoAssetPtr& asset,
                                               std::function<void(phone::ImagePtr, const phone::PhotoImageInfo&)> completion,
                                               PhotoFailure failure) {
    phone::PhotoImageRequestOptions options;
    // The original may be stored in iCloud only, and without this it could not be fetched.
    options.networkAccessAllowed = true;
    phone::PhotoImageManager::defaultManager().requestImage(
        asset, phone::PhotoImageManager::kMaximumSize, phone::PhotoImageContentMode::AspectFit, options,
        [this, completion, failure](phone::ImagePtr image, const phone::PhotoImageInfo& info) {
            if (info.cancelled) return;
            if (image && !info.error) {
                if (completion) completion(fixOrientation(image), info);
            } else if (info.error && failure) {
                failure(*info.error);
            }
        });
}

namespace {

// The common request behind getPhotoCoveringPixels and getOriginalPhotoShrunkBy. It asks for high
// quality delivery, so that the caller is not first given a coarse picture. With `now` the request
// is synchronous and holds up the calling thread until the picture is there.
void tzRequestOnePhoto(const phone::PhotoAssetPtr& asset, phone::Size target, int shrinkFactor, bool now,
                       std::function<void(phone::ImagePtr)> completion, TZImageManager::PhotoFailure failure) {
    phone::PhotoImageRequestOptions options;
    options.synchronous = now;
    options.deliveryMode = phone::PhotoImageDeliveryMode::HighQualityFormat;
    options.networkAccessAllowed = true;
    options.shrinkFactor = shrinkFactor;
    phone::PhotoImageManager::defaultManager().requestImage(
        asset, target, phone::PhotoImageContentMode::AspectFill, options,
        [completion, failure](phone::ImagePtr image, const phone::PhotoImageInfo& info) {
            if (info.cancelled) return;
            if (image && !info.error) {
                // A free function has no `this`, so the orientation setting is reached through the
                // singleton.
                if (completion) completion(TZImageManager::manager().fixOrientation(image));
            } else if (info.error && failure) {
                failure(*info.error);
            }
        });
}

}  // namespace

void TZImageManager::getPhotoCoveringPixels(const phone::PhotoAssetPtr& asset, phone::Size pixels,
                                            std::function<void(phone::ImagePtr)> completion, PhotoFailure failure) {
    // An empty size would ask for no picture at all, so it is raised to one pixel, as in
    // getPhotoWithAsset.
    if (pixels.width <= 0 || pixels.height <= 0) pixels = phone::Size(1, 1);
    tzRequestOnePhoto(asset, pixels, 1, false, std::move(completion), std::move(failure));
}

void TZImageManager::getOriginalPhotoShrunkBy(const phone::PhotoAssetPtr& asset, int shrinkFactor, bool now,
                                              std::function<void(phone::ImagePtr)> completion, PhotoFailure failure) {
    // A factor of 0 or below is raised to 1.
    tzRequestOnePhoto(asset, phone::PhotoImageManager::kMaximumSize, std::max(1, shrinkFactor), now, std::move(completion),
                      std::move(failure));
}

// Adds up the data sizes of the photos and reports the text once, with the last answer. A
// 1500000-byte photo and a video together give "1.4M". An empty list gets no report.
void TZImageManager::getPhotosBytesWithArray(const std::vector<TZAssetModelPtr>& photos,
                                             std::function<void(const std::string&)> completion) {
    if (photos.empty()) return;
    struct Tally {
        int64_t bytes = 0;
        size_t answers = 0;
    };
    // Shared by the answer blocks, because they may run after this function has returned.
    auto tally = std::make_shared<Tally>();
    size_t total = photos.size();
    for (const auto& model : photos) {
        bool video = model->type == TZAssetModel::Video;
        phone::PhotoImageManager::defaultManager().requestImageData(
            model->asset, {}, [tally, total, video, completion](const std::string& data, const phone::PhotoImageInfo&) {
                // A video adds no bytes but still counts as an answer; otherwise the total would
                // never be reached.
                if (!video) tally->bytes += int64_t(data.size());
                if (++tally->answers == total && completion) completion(getBytesFromDataLength(tally->bytes));
            });
    }
}

// Stores the picture as a JPEG of quality 0.9. The completion stands for success only; an error
// ends in the log.
void TZImageManager::savePhotoWithImage(const phone::ImagePtr& image, std::function<void()> completion) {
    std::string jpeg = image ? image->jpegData(0.9) : std::string();
    phone::PhotoLibrary::shared().createAssetFromImageData(jpeg, [completion](const std::string&, const phone::Error* error) {
        if (error) {
            phone::Logger::shared().error("保存照片出错:" + error->message);
            return;
        }
        if (completion) completion();
    });
}

// Unlike the picture requests, this one passes cancelled and failed answers on as well, so the
// completion has to look at the item and the info itself.
void TZImageManager::getVideoWithAsset(
    const phone::PhotoAssetPtr& asset,
    std::function<void(phone::VideoPlayerItemPtr, const phone::PhotoImageInfo&)> completion) {
    phone::PhotoImageManager::defaultManager().requestPlayerItem(
        asset, {}, [completion](phone::VideoPlayerItemPtr item, const phone::PhotoImageInfo& info) {
            if (completion) completion(item, info);
        });
}

namespace {

// Output paths of the exports still running: a second export in the same second gets its own.
std::mutex gVideoExportPathsMutex;
std::set<std::string> gVideoExportPaths;

// Finds a free output path and reserves it until releaseVideoExportPath is called. The first
// export in a given second gets the plain stamp, the next one "-2" after it, then "-3".
std::string reserveVideoExportPath() {
    const std::string stamp = phone::DateFormatter("yyyy-MM-dd-HH:mm:ss").stringFromDate(phone::Date::now());
    const std::string folder = phone::AppFolders::join(phone::AppFolders::dataRoot(), "tmp");
    // Held over both the check and the insertion, so two exports starting together cannot choose
    // the same path.
    std::lock_guard<std::mutex> lock(gVideoExportPathsMutex);
    for (int n = 1;; ++n) {
        const std::string name = "output-" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".mp4";
        const std::string path = phone::AppFolders::join(folder, name);
        // Both tests are needed: the set covers exports whose file is not written yet, and the
        // file test covers finished ones whose reservation has been released.
        if (!gVideoExportPaths.count(path) && !phone::AppFolders::fileExists(path)) {
            gVideoExportPaths.insert(path);
            return path;
        }
    }
}

// Called when an export has ended. From then on a finished file keeps its name taken by existing,
// while an export that left no file frees the name.
void releaseVideoExportPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(gVideoExportPathsMutex);
    gVideoExportPaths.erase(path);
}

// Gives the status name for the log, or null for a cancelled export, which is then not logged.
const char* videoExportStatusName(phone::VideoExportStatus status) {
    switch (status) {
        case phone::VideoExportStatus::Unknown: return "AVAssetExportSessionStatusUnknown";
        case phone::VideoExportStatus::Waiting: return "AVAssetExportSessionStatusWaiting";
        case phone::VideoExportStatus::Exporting: return "AVAssetExportSessionStatusExporting";
        case phone::VideoExportStatus::Completed: return "AVAssetExportSessionStatusCompleted";
        case phone::VideoExportStatus::Failed: return "AVAssetExportSessionStatusFailed";
        case phone::VideoExportStatus::Cancelled: return nullptr;
    }
    // Reached only by a value outside the listed ones; the switch has no default, so a compiler
    // can warn when a new status is added.
    return nullptr;
}

}  // namespace

// Fetches the video, exports it as an MP4 file in the app's tmp folder and hands over the path.
// The completion runs only for an export that completed; the other outcomes show at most in the
// log.
void TZImageManager::getVideoOutputPathWithAsset(const phone::PhotoAssetPtr& asset,
                                                 std::function<void(const std::string&)> completion) {
    if (!asset) {
        phone::Logger::shared().info("iOS8以前的系统，导出视频代码暂未更新...");
        return;
    }
    phone::PhotoImageRequestOptions options;
    options.deliveryMode = phone::PhotoImageDeliveryMode::Opportunistic;
    options.networkAccessAllowed = true;
    phone::PhotoImageManager::defaultManager().requestAVAsset(
        asset, options, [completion](phone::VideoAssetPtr video, const phone::PhotoImageInfo&) {
            const auto presets = phone::VideoExportSession::exportPresetsCompatibleWithAsset(video);
            // A video without the highest quality preset among its compatible ones is dropped here
            // without an answer. The export below uses medium quality.
            if (std::find(presets.begin(), presets.end(), phone::kAssetExportPresetHighestQuality) == presets.end()) return;
            auto session = std::make_shared<phone::VideoExportSession>(video, phone::kAssetExportPresetMediumQuality);
            const std::string path = reserveVideoExportPath();
            phone::Logger::shared().info("video outputPath = " + path);
            session->outputURL = path;
            session->outputFileType = phone::kFileTypeMPEG4;
            session->shouldOptimizeForNetworkUse = true;
            // If the block held a shared pointer to the session that stores it, the two would keep
            // each other alive. The plain pointer in turn requires the session to live until the
            // block has run.
            phone::VideoExportSession* running = session.get();
            session->exportAsynchronously([running, path, completion] {
                // Released first and for every outcome, so a failed or cancelled export does not
                // hold on to its name.
                releaseVideoExportPath(path);
                const phone::VideoExportStatus status = running->status();
                if (const char* name = videoExportStatusName(status)) phone::Logger::shared().info(name);
                if (status == phone::VideoExportStatus::Completed && completion) completion(path);
            });
        });
}

bool TZImageManager::isAssetsArray(const std::vector<phone::PhotoAssetPtr>& assets, const phone::PhotoAssetPtr& asset) const {
    if (!asset) return false;
    return std::any_of(assets.begin(), assets.end(), [&](const phone::PhotoAssetPtr& a) {
        // Separate fetches can return separate objects for the same item, so equal identifiers
        // count as a match too.
        return a == asset || (a && a->localIdentifier == asset->localIdentifier);
    });
}

std::string TZImageManager::getAssetIdentifier(const phone::PhotoAssetPtr& asset) const {
    return asset ? asset->localIdentifier : std::string();
}

TZAlbumModelPtr TZImageManager::modelWithResult(const TZFetchResultPtr& result, const std::string& name) const {
    auto model = std::make_shared<TZAlbumModel>();
    // This already lists the item records, so the album is complete when it is returned. The count
    // below is that of the fetch result, before any media filter.
    model->setResult(result);
    model->name = getNewAlbumName(name);
    model->count = result ? int64_t(result->size()) : 0;
    return model;
}

std::string TZImageManager::getNewAlbumName(const std::string& name) {
    static const std::pair<const char*, const char*> table[] = {
        {"Roll", "相机胶卷"},  {"Stream", "我的照片流"}, {"Added", "最近添加"},     {"Selfies", "自拍"},
        {"shots", "截屏"},     {"Videos", "视频"},       {"Panoramas", "全景照片"}, {"Favorites", "个人收藏"},
    };
    // The first part found in the name decides, with upper and lower case told apart: "Camera
    // Roll" contains "Roll" and "Screenshots" contains "shots". A name with none of the parts,
    // such as one already in Chinese, is returned unchanged.
    for (const auto& [part, shown] : table)
        if (containsText(name, part)) return shown;
    return name;
}

// Formats seconds as minutes and two-digit seconds: 7 gives "0:07", 45 gives "0:45" and 125 gives
// "2:05". Minutes are not folded into hours, so 3725 gives "62:05".
std::string TZImageManager::getNewTimeFromDurationSecond(int64_t duration) {
    char text[64];
    if (duration < 10) {
        std::snprintf(text, sizeof text, "0:0%lld", static_cast<long long>(duration));
    } else if (duration < 60) {
        std::snprintf(text, sizeof text, "0:%lld", static_cast<long long>(duration));
    } else {
        long long m = duration / 60, r = duration % 60;
        std::snprintf(text, sizeof text, r > 9 ? "%lld:%lld" : "%lld:0%lld", m, r);
    }
    return text;
}

std::string TZImageManager::getBytesFromDataLength(int64_t n) {
    char text[64];
    // Megabytes start at a tenth of one, 104857.6 bytes: 104857 still shows "102K", while 104858
    // shows "0.1M". Below 1024 the plain count is shown, such as "500B".
    if (n >= 0.1 * (1024 * 1024)) {
        std::snprintf(text, sizeof text, "%0.1fM", double(n / 1024) / 1024.0);
    } else if (n >= 1024) {
        std::snprintf(text, sizeof text, "%0.0fK", double(n) / 1024.0);
    } else {
        std::snprintf(text, sizeof text, "%lldB", static_cast<long long>(n));
    }
    return text;
}

// Only ever shrinks, judging by width alone: a picture no wider than the target comes back as it
// is. If the scaling fails, the original is returned instead of null.
phone::ImagePtr TZImageManager::scaleImage(const phone::ImagePtr& image, phone::Size size) {
    if (!image || !(size.width < image->size().width)) return image;
    auto scaled = image->scaledTo(size, 1.0);
    return scaled ? scaled : image;
}

phone::ImagePtr TZImageManager::fixOrientation(const phone::ImagePtr& image) const {
    // An upright picture needs no work, so the same pointer comes back; a null picture stays null.
    if (!shouldFixOrientation || !image || image->orientation() == phone::ImageOrientation::Up) return image;
    return image->normalized();
}

phone::ImageOrientation TZImageManager::orientationFromImage(const phone::ImagePtr& image) {
    // A null picture reads as upright, the orientation that needs no turning.
    return image ? image->orientation() : phone::ImageOrientation::Up;
}
