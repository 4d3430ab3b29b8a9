#include "phone/media/PhotoLibrary.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/RunLoop.h"

namespace phone {

namespace {

bool isPhotoFile(const std::string& name) {
    return name.size() == 12 && name.rfind("IMG_", 0) == 0 && name.substr(8) == ".PNG";
}

}  // namespace

PhotoLibrary& PhotoLibrary::shared() {
    static PhotoLibrary library;
    return library;
}

void PhotoLibrary::requestAuthorization(std::function<void(PhotoAuthorizationStatus)> completion) {
    if (status_ == PhotoAuthorizationStatus::NotDetermined) status_ = answer_;
    PhotoAuthorizationStatus s = status_;
    uint64_t gen = generation_;
    if (completion)
        RunLoop::main().post([this, gen, s, completion] {
            if (gen == generation_) completion(s);
        });
}

std::string PhotoLibrary::savedPhotosFolder() const {
    return AppFolders::join(AppFolders::dataRoot(), "Media/DCIM/100APPLE");
}

std::vector<std::string> PhotoLibrary::savedPhotos() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(savedPhotosFolder(), ec))
        if (isPhotoFile(e.path().filename().string())) out.push_back(e.path().string());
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
    if (!image) return answer(Error(kErrorDomain, NoImage, "没有可保存的图片"));
    if (status_ == PhotoAuthorizationStatus::NotDetermined) status_ = answer_;
    if (status_ != PhotoAuthorizationStatus::Authorized)
        return answer(Error(kErrorDomain, AccessDenied, "没有访问相册的权限"));
    try {
        std::string folder = savedPhotosFolder();
        AppFolders::createDirectories(folder);
        int next = 1;
        for (const auto& path : savedPhotos()) next = std::max(next, std::atoi(path.substr(path.size() - 8, 4).c_str()) + 1);
        if (next > 9999) throw std::runtime_error("the album is full");
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.PNG", next);
        std::string png = image->normalized()->pngData();
        if (png.empty()) throw std::runtime_error("cannot encode the picture");
        AppFolders::writeFileAtomically(AppFolders::join(folder, name), png);
    } catch (const std::exception&) {
        return answer(Error(kErrorDomain, WriteFailed, "图片保存失败"));
    }
    answer(std::nullopt);
}

void PhotoLibrary::reset() {
    ++generation_;
    status_ = PhotoAuthorizationStatus::NotDetermined;
    answer_ = PhotoAuthorizationStatus::Authorized;
}

}  // namespace phone
