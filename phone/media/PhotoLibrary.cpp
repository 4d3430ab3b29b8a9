/*
 * Turns a folder tree into albums and items, and writes new pictures into one of its folders.
 * Listing goes from folder names to collections, then from file names through assetForFile, which
 * checks name, type and place before it reads a file's facts and keeps them in a cache keyed by
 * path. Both save calls check the permission, take the number above the highest saved one and
 * write the file atomically. Callbacks are posted to the main run loop with the generation of
 * their call, so a reset in between drops them.
 */
#include "phone/media/PhotoLibrary.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <fstream>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/PhotoImageReader.h"

namespace phone {

namespace fs = std::filesystem;

namespace {

bool isPhotoFile(const std::string& name) {
    // Twelve characters are the prefix, four for the number and four for the extension, as in
    // IMG_0001.PNG. The number is not checked for digits: IMG_ABCD.PNG passes too, and
    // nextSavedName reads it as 0, so it does not raise the next number.
    return name.size() == 12 && name.rfind("IMG_", 0) == 0 && (name.substr(8) == ".PNG" || name.substr(8) == ".JPG");
}

struct SmartAlbumName {
    const char* title;
    int subtype;
};

// Folder names that stand for the system's own albums.
const SmartAlbumName kSmartAlbumNames[] = {
    {"Camera Roll", PhotoCollectionSubtype::SmartAlbumUserLibrary},
    {"相机胶卷", PhotoCollectionSubtype::SmartAlbumUserLibrary},
    {"所有照片", PhotoCollectionSubtype::SmartAlbumUserLibrary},
    {"Recently Added", PhotoCollectionSubtype::SmartAlbumRecentlyAdded},
    {"最近添加", PhotoCollectionSubtype::SmartAlbumRecentlyAdded},
    {"Videos", PhotoCollectionSubtype::SmartAlbumVideos},
    {"视频", PhotoCollectionSubtype::SmartAlbumVideos},
    {"Favorites", PhotoCollectionSubtype::SmartAlbumFavorites},
    {"个人收藏", PhotoCollectionSubtype::SmartAlbumFavorites},
    {"Selfies", PhotoCollectionSubtype::SmartAlbumSelfPortraits},
    {"自拍", PhotoCollectionSubtype::SmartAlbumSelfPortraits},
    {"Screenshots", PhotoCollectionSubtype::SmartAlbumScreenshots},
    {"截屏", PhotoCollectionSubtype::SmartAlbumScreenshots},
    {"Panoramas", PhotoCollectionSubtype::SmartAlbumPanoramas},
    {"全景照片", PhotoCollectionSubtype::SmartAlbumPanoramas},
    {"Recently Deleted", PhotoCollectionSubtype::SmartAlbumRecentlyDeleted},
    {"最近删除", PhotoCollectionSubtype::SmartAlbumRecentlyDeleted},
};

// Also the album half of the identifiers given out without a root, where the folder on disk is
// named 100APPLE.
constexpr const char* kDefaultCameraRoll = "Camera Roll";

std::optional<int> smartSubtype(const std::string& title) {
    for (const auto& s : kSmartAlbumNames)
        if (title == s.title) return s.subtype;
    return std::nullopt;
}

// The extension comes with its dot, so "a.JPG" gives ".jpg"; a name without one gives an empty
// string.
std::string lowerExtension(const std::string& name) {
    std::string e = fs::path(name).extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    return e;
}

PhotoMediaType mediaTypeOfName(const std::string& name) {
    std::string e = lowerExtension(name);
    if (e == ".jpg" || e == ".jpeg" || e == ".png") return PhotoMediaType::Image;
    if (e == ".mp4" || e == ".mov" || e == ".m4v") return PhotoMediaType::Video;
    if (e == ".m4a" || e == ".mp3" || e == ".wav") return PhotoMediaType::Audio;
    return PhotoMediaType::Unknown;
}

// A name of one folder or file level: no separators, no "." or "..".
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// True when `path` (resolved through links) lies inside `root` (resolved).
bool insideFolder(const fs::path& path, const fs::path& root) {
    std::error_code ec;
    // canonical needs the path to exist, so a missing file or a dangling link counts as outside.
    // The comparison goes by whole path components: against /a/root, /a/root/Trip/x.jpg gives
    // Trip/x.jpg, while /a/root2/x.jpg gives ../root2/x.jpg and is refused.
    fs::path real = fs::canonical(path, ec);
    if (ec) return false;
    fs::path base = fs::canonical(root, ec);
    if (ec) return false;
    auto rel = real.lexically_relative(base);
    return !rel.empty() && *rel.begin() != ".." && rel.is_relative();
}

std::string readPrefix(const std::string& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    std::string out(limit, '\0');
    in.read(out.data(), static_cast<std::streamsize>(limit));
    // Cut to what was read: a shorter file gives all of its bytes, one that cannot be opened an
    // empty string.
    out.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return out;
}

double mediaDuration(const std::string& path) {
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
    AVFormatContext* format = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The explicit protocol keeps a colon in a file name from being taken for the end of a
    // protocol name.
    std::string url = "file:" + path;
    int rc = avformat_open_input(&format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    // A failed open has already freed the context, so there is nothing to close here.
    if (rc < 0) return 0;
    double seconds = 0;
    if (avformat_find_stream_info(format, nullptr) >= 0 && format->duration != AV_NOPTS_VALUE && format->duration > 0)
        seconds = double(format->duration) / AV_TIME_BASE;
    avformat_close_input(&format);
    return seconds;
}

}  // namespace

// A cache entry: the asset counts as current only while the file still has this size and
// modification time.
struct PhotoLibrary::FileFacts {
    uintmax_t size = 0;
    fs::file_time_type time;
    PhotoAssetPtr asset;
};

PhotoLibrary& PhotoLibrary::shared() {
    static PhotoLibrary library;
    return library;
}

void PhotoLibrary::requestAuthorization(std::function<void(PhotoAuthorizationStatus)> completion) {
    if (status_ == PhotoAuthorizationStatus::NotDetermined) status_ = answer_;
    // The status is taken now, so a setAuthorizationStatus before the callback runs does not
    // change what it is told.
    PhotoAuthorizationStatus s = status_;
    uint64_t gen = generation_;
    if (completion)
        RunLoop::main().post([this, gen, s, completion] {
            if (gen == generation_) completion(s);
        });
}

std::string PhotoLibrary::savedPhotosFolder() const {
    if (root_.empty()) return AppFolders::join(AppFolders::dataRoot(), "Media/DCIM/100APPLE");
    for (const auto& s : kSmartAlbumNames) {
        if (s.subtype != PhotoCollectionSubtype::SmartAlbumUserLibrary) continue;
        // The table's order decides when several such folders exist: "Camera Roll" wins over
        // "所有照片". When none does, the default name is answered and the save calls create it.
        std::string folder = AppFolders::join(root_, s.title);
        if (AppFolders::directoryExists(folder)) return folder;
    }
    return AppFolders::join(root_, kDefaultCameraRoll);
}

void PhotoLibrary::setLibraryRoot(const std::string& folder) {
    root_ = folder;
    // Cached assets carry identifiers built from the album name, and the same file can sit in a
    // differently named album under another root, so entries must not outlive a change of root.
    std::lock_guard<std::mutex> lock(cacheMutex_);
    cache_.clear();
}

std::vector<PhotoAssetCollection> PhotoLibrary::allCollections() const {
    std::vector<PhotoAssetCollection> out;
    // The single album is listed even while its folder does not exist yet; fetchAssets then finds
    // nothing in it.
    if (root_.empty()) {
        PhotoAssetCollection roll;
        roll.localIdentifier = roll.localizedTitle = kDefaultCameraRoll;
        roll.type = PhotoCollectionType::SmartAlbum;
        roll.subtype = PhotoCollectionSubtype::SmartAlbumUserLibrary;
        out.push_back(roll);
        return out;
    }
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(root_, ec)) {
        std::string name = e.path().filename().string();
        if (name.empty() || name[0] == '.' || !e.is_directory(ec) || !insideFolder(e.path(), root_)) continue;
        names.push_back(name);
    }
    // Directory iteration has no set order; sorting by name keeps the albums in the same order on
    // each call.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        PhotoAssetCollection c;
        c.localIdentifier = c.localizedTitle = name;
        if (auto sub = smartSubtype(name)) {
            c.type = PhotoCollectionType::SmartAlbum;
            c.subtype = *sub;
        }
        out.push_back(c);
    }
    return out;
}

std::vector<PhotoAssetCollection> PhotoLibrary::fetchAssetCollections(PhotoCollectionType type, int subtype) const {
    // A subtype found in the table, or AlbumRegular, filters exactly. Others do not filter: 206 |
    // 209 is 223, which names no kind, so the whole type is returned.
    bool namesOneKind = false;
    for (const auto& s : kSmartAlbumNames) namesOneKind = namesOneKind || s.subtype == subtype;
    if (subtype == PhotoCollectionSubtype::AlbumRegular) namesOneKind = true;
    std::vector<PhotoAssetCollection> out;
    for (auto& c : allCollections())
        if (c.type == type && (!namesOneKind || c.subtype == subtype)) out.push_back(std::move(c));
    return out;
}

PhotoAssetPtr PhotoLibrary::assetForFile(const std::string& album, const std::string& file) const {
    if (!isPlainName(album) || !isPlainName(file) || file[0] == '.') return nullptr;
    PhotoMediaType type = mediaTypeOfName(file);
    if (type == PhotoMediaType::Unknown) return nullptr;
    std::string folder = root_.empty() ? savedPhotosFolder() : AppFolders::join(root_, album);
    // Without a root the folder does not depend on the album name, so other names must be refused
    // or they would all reach the same files.
    if (root_.empty() && album != kDefaultCameraRoll) return nullptr;
    fs::path path = fs::path(folder) / file;
    std::error_code ec;
    // is_regular_file follows links, so the place is checked as well: a link to a file elsewhere
    // under the root is an item, one that leads out is not.
    if (!fs::is_regular_file(path, ec) || !insideFolder(path, root_.empty() ? fs::path(folder) : fs::path(root_)))
        return nullptr;
    uintmax_t size = fs::file_size(path, ec);
    if (ec) return nullptr;
    fs::file_time_type time = fs::last_write_time(path, ec);
    if (ec) return nullptr;
    const std::string key = path.string();
    {
        // Held for the lookup only, not while the file is read below. A stale entry is passed over
        // here and replaced at the end.
        std::lock_guard<std::mutex> lock(cacheMutex_);
        auto it = cache_.find(key);
        if (it != cache_.end() && it->second->size == size && it->second->time == time) return it->second->asset;
    }
    auto asset = std::make_shared<PhotoAsset>();
    asset->localIdentifier = album + "/" + file;
    asset->mediaType = type;
    asset->filePath = key;
    // The file clock may count from another epoch than the system clock, so the time is moved over
    // by the difference between the two clocks' present readings.
    auto sys = std::chrono::time_point_cast<std::chrono::microseconds>(
        time - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    asset->creationDate = Date(double(sys.time_since_epoch().count()) / 1e6);
    if (type == PhotoMediaType::Image) {
        // The header and EXIF sit at the start; a file whose first part does not tell is read whole.
        std::string head = readPrefix(key, 256 * 1024);
        auto info = PhotoImageReader::readInfo(head);
        // A prefix shorter than the limit was already the whole file, so reading again could tell
        // nothing new.
        if (!info && head.size() == 256 * 1024) info = PhotoImageReader::readInfo(readPrefix(key, size_t(size)));
        if (info) {
            // These four orientations include a quarter turn, so the sides swap: 4000 x 3000 as
            // stored becomes 3000 x 4000 upright.
            bool sideways = info->orientation == ImageOrientation::Left || info->orientation == ImageOrientation::Right ||
                            info->orientation == ImageOrientation::LeftMirrored ||
                            info->orientation == ImageOrientation::RightMirrored;
            asset->pixelWidth = sideways ? info->pixelHeight : info->pixelWidth;
            asset->pixelHeight = sideways ? info->pixelWidth : info->pixelHeight;
            if (info->creationDate) asset->creationDate = *info->creationDate;
        }
    } else {
        asset->duration = mediaDuration(key);
    }
    auto facts = std::make_shared<FileFacts>();
    facts->size = size;
    facts->time = time;
    facts->asset = asset;
    std::lock_guard<std::mutex> lock(cacheMutex_);
    cache_[key] = facts;
    return asset;
}

std::vector<PhotoAssetPtr> PhotoLibrary::fetchAssets(const PhotoAssetCollection& collection,
                                                     const PhotoFetchOptions& options) const {
    std::vector<PhotoAssetPtr> out;
    if (!isPlainName(collection.localIdentifier)) return out;
    std::string folder = root_.empty() ? savedPhotosFolder() : AppFolders::join(root_, collection.localIdentifier);
    if (root_.empty() && collection.localIdentifier != kDefaultCameraRoll) return out;
    std::error_code ec;
    std::vector<std::string> files;
    // A folder that cannot be opened sets ec and gives no entries, so a vanished album is simply
    // empty.
    for (const auto& e : fs::directory_iterator(folder, ec)) files.push_back(e.path().filename().string());
    for (const auto& f : files) {
        auto asset = assetForFile(collection.localIdentifier, f);
        if (!asset) continue;
        if (options.mediaType && asset->mediaType != *options.mediaType) continue;
        out.push_back(asset);
    }
    std::sort(out.begin(), out.end(), [&](const PhotoAssetPtr& a, const PhotoAssetPtr& b) {
        if (a->creationDate != b->creationDate)
            return options.creationDateAscending ? a->creationDate < b->creationDate : b->creationDate < a->creationDate;
        // Equal dates fall back to the identifier, ascending in both date orders, which gives the
        // sort one definite result.
        return a->localIdentifier < b->localIdentifier;
    });
    return out;
}

PhotoAssetPtr PhotoLibrary::fetchAsset(const std::string& localIdentifier) const {
    auto slash = localIdentifier.find('/');
    if (slash == std::string::npos) return nullptr;
    // The split is at the first slash. "Trip/a/b.jpg" leaves "a/b.jpg" as the file, which
    // assetForFile refuses as not a plain name.
    return assetForFile(localIdentifier.substr(0, slash), localIdentifier.substr(slash + 1));
}

std::string PhotoLibrary::nextSavedName(const std::string& extension) const {
    int next = 1;
    // The last eight characters of a path are like "0041.PNG", so the first four are the number
    // and 42 comes next. JPG and PNG share one count, and gaps stay: after 0001 and 0005 comes
    // 0006.
    for (const auto& path : savedPhotos()) next = std::max(next, std::atoi(path.substr(path.size() - 8, 4).c_str()) + 1);
    // A fifth digit would make a name that isPhotoFile does not match. Both callers catch this and
    // answer WriteFailed.
    if (next > 9999) throw std::runtime_error("the album is full");
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.%s", next, extension.c_str());
    return name;
}

void PhotoLibrary::createAssetFromImageData(
    const std::string& bytes, std::function<void(const std::string& localIdentifier, const Error* error)> completion) {
    uint64_t gen = generation_;
    // The closure keeps its own copy of the error, so the pointer handed to the completion is
    // valid during that call, but not after it.
    auto answer = [this, gen, completion](std::string id, std::optional<Error> error) {
        RunLoop::main().post([this, gen, completion, id, error] {
            if (gen == generation_ && completion) completion(id, error ? &*error : nullptr);
        });
    };
    if (status_ == PhotoAuthorizationStatus::NotDetermined) status_ = answer_;
    if (status_ != PhotoAuthorizationStatus::Authorized)
        return answer("", Error(kErrorDomain, AccessDenied, "没有访问相册的权限"));
    bool jpeg = PhotoImageReader::looksLikeJPEG(bytes);
    // The decoded picture only proves that the bytes are readable; what gets written is the bytes
    // as given, with their metadata.
    if (!PhotoImageReader::decode(bytes))
        return answer("", Error(kErrorDomain, NoImage, "图片无法识别，未保存"));
    std::string id;
    try {
        std::string folder = savedPhotosFolder();
        AppFolders::createDirectories(folder);
        std::string name = nextSavedName(jpeg ? "JPG" : "PNG");
        AppFolders::writeFileAtomically(AppFolders::join(folder, name), bytes);
        id = fs::path(folder).filename().string() + "/" + name;
        // The folder's own name would be 100APPLE here, an album that assetForFile refuses, so
        // fetchAsset could not find the new item.
        if (root_.empty()) id = std::string(kDefaultCameraRoll) + "/" + name;
    } catch (const std::exception&) {
        return answer("", Error(kErrorDomain, WriteFailed, "图片保存失败"));
    }
    answer(id, std::nullopt);
}

std::vector<std::string> PhotoLibrary::savedPhotos() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(savedPhotosFolder(), ec))
        if (isPhotoFile(e.path().filename().string())) out.push_back(e.path().string());
    // The numbers are zero-padded, so name order is number order: IMG_0009 comes before IMG_0010.
    std::sort(out.begin(), out.end());
    return out;
}

void PhotoLibrary::saveImageToSavedPhotosAlbum(const ImagePtr& image, std::function<void(const Error* error)> completion) {
    uint64_t gen = generation_;
    auto answer = [this, gen, completion](std::optional<Error> error) {
        RunLoop::main().post([this, gen, completion, error] {
            if (gen == generation_ && completion) completion(error ? &*error : nullptr);
        });
    };
    // Checked before the permission, so a call without a picture leaves a NotDetermined status as
    // it was.
    if (!image) return answer(Error(kErrorDomain, NoImage, "没有可保存的图片"));
    if (status_ == PhotoAuthorizationStatus::NotDetermined) status_ = answer_;
    if (status_ != PhotoAuthorizationStatus::Authorized)
        return answer(Error(kErrorDomain, AccessDenied, "没有访问相册的权限"));
    try {
        std::string folder = savedPhotosFolder();
        AppFolders::createDirectories(folder);
        std::string name = nextSavedName("PNG");
        std::string png = image->normalized()->pngData();
        // Thrown to reach the handler below, so an encoding failure is answered as WriteFailed and
        // no file is written.
        if (png.empty()) throw std::runtime_error("cannot encode the picture");
        AppFolders::writeFileAtomically(AppFolders::join(folder, name), png);
    } catch (const std::exception&) {
        return answer(Error(kErrorDomain, WriteFailed, "图片保存失败"));
    }
    answer(std::nullopt);
}

void PhotoLibrary::reset() {
    // Callbacks already posted hold the old number and find it changed when they run, so they stay
    // silent.
    ++generation_;
    status_ = PhotoAuthorizationStatus::NotDetermined;
    answer_ = PhotoAuthorizationStatus::Authorized;
    setLibraryRoot("");
}

}  // namespace phone
