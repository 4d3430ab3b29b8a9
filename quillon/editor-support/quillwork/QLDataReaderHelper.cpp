/*
 * Loads each listed path once and supplies the steps the format readers share. addDataFromFile
 * lists the path, reads the bytes under a lock and passes them, with a DataInfo, to the reader
 * chosen by extension. Readers hand finished records to the register functions, which pass them to
 * the data manager. For old tracks they time the frames, unwrap the angles and append a closing
 * frame. The list of loaded paths is static, and removing a path lets it be read again.
 */
#include "quillon/editor-support/quillwork/QLDataReaderHelper.h"

#include <cmath>
#include <cstdlib>

#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillwork {

DataReaderHelper* DataReaderHelper::s_instance = nullptr;
std::vector<std::string> DataReaderHelper::s_loadedConfigFiles;
float DataReaderHelper::s_positionReadScale = 1.0f;

namespace {
constexpr double kReaderPi = 3.141592653589793;
constexpr double kReaderTwoPi = 6.283185307179586;
}  // namespace

DataReaderHelper::~DataReaderHelper() {
    {
        std::lock_guard<std::mutex> lock(_sleepMutex);
        _needQuit = true;
    }
    _sleepCondition.notify_all();
    // A thread that was never started is not joinable, and joining it would throw.
    if (_loadingThread.joinable()) _loadingThread.join();
    if (s_instance == this) s_instance = nullptr;
}

DataReaderHelper* DataReaderHelper::getInstance() {
    if (s_instance == nullptr) s_instance = new DataReaderHelper();
    return s_instance;
}

void DataReaderHelper::addDataFromFile(const std::string& filePath) {
    for (const auto& loaded : s_loadedConfigFiles) {
        if (loaded == filePath) return;
    }
    // Listed before reading, so a request for the same path made during the load returns in the
    // loop above.
    s_loadedConfigFiles.push_back(filePath);

    const size_t slash = filePath.find_last_of('/');
    // The slash is kept so that names can be appended directly: "hero/body.xml" gives "hero/".
    const std::string basePath = slash == std::string::npos ? "" : filePath.substr(0, slash + 1);

    auto* files = quillon::FileUtils::getInstance();
    const std::string extension = files->getFileExtension(filePath);
    const char* mode = extension == ".qwb" ? "rb" : "r";

    unsigned char* bytes = nullptr;
    ssize_t size = 0;
    {
        std::lock_guard<std::mutex> lock(_fileMutex);
        if (!filePath.empty()) bytes = files->getFileData(filePath, mode, &size);
    }
    if (bytes == nullptr) {
        // Not marked loaded: a file that could not be read is read again by a later add.
        removeConfigFile(filePath);
        return;
    }
    // Built with an explicit size, since binary content may hold zero bytes that would end a C
    // string early.
    const std::string content(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    free(bytes);

    DataInfo dataInfo;
    dataInfo.asyncRequest = nullptr;
    dataInfo.filename = filePath;
    dataInfo.baseFilePath = basePath;

    if (extension == ".xml") {
        addDataFromCache(content, &dataInfo);
    } else if (extension == ".json" || extension == ".qwjson") {
        addDataFromJsonCache(content, &dataInfo);
    } else if (extension == ".qwb") {
        addDataFromBinaryCache(content.data(), content.size(), &dataInfo);
    }
}

void DataReaderHelper::removeConfigFile(const std::string& configFile) {
    for (auto it = s_loadedConfigFiles.rbegin(); it != s_loadedConfigFiles.rend(); ++it) {
        if (*it == configFile) {
            // A reverse iterator's base lies one past its element, hence the step. With a, b, a in
            // the list, removing a erases the last entry.
            s_loadedConfigFiles.erase(std::next(it).base());
            return;
        }
    }
}

namespace {
// The registration lock, held only for a load that belongs to an asynchronous request.
std::unique_lock<std::mutex> registrationLock(const DataInfo* dataInfo) {
    if (!dataInfo->asyncRequest) return std::unique_lock<std::mutex>();
    return std::unique_lock<std::mutex>(DataReaderHelper::getInstance()->registrationMutex());
}
}  // namespace

// Takes over the caller's reference: the manager gets the record first, then the decoder's count
// is dropped, so the caller must not release it. The other two register functions work alike.
void DataReaderHelper::registerArmature(ArmatureData* data, DataInfo* dataInfo) {
    const auto lock = registrationLock(dataInfo);
    ArmatureDataManager::getInstance()->addArmatureData(data->name, data, dataInfo->filename);
    data->release();
}

void DataReaderHelper::registerAnimation(AnimationData* data, DataInfo* dataInfo) {
    const auto lock = registrationLock(dataInfo);
    ArmatureDataManager::getInstance()->addAnimationData(data->name, data, dataInfo->filename);
    data->release();
}

void DataReaderHelper::registerTexture(TextureData* data, DataInfo* dataInfo) {
    const auto lock = registrationLock(dataInfo);
    ArmatureDataManager::getInstance()->addTextureData(data->name, data, dataInfo->filename);
    data->release();
}

// On a track whose duration starts at 0, frames lasting 5 and 3 get the IDs 0 and 5 and leave the
// duration at 8, where appendClosingFrame puts its copy.
void DataReaderHelper::timeAppendedFrame(MovementBoneData* track, FrameData* frame) {
    frame->frameID = static_cast<int>(track->duration);
    track->duration += static_cast<float>(frame->duration);
}

void DataReaderHelper::appendClosingFrame(MovementBoneData* track) {
    if (track->frameList.empty()) return;
    auto* closing = new FrameData();
    closing->copy(track->frameList.back());
    closing->frameID = static_cast<int>(track->duration);
    track->addFrameData(closing);
    closing->release();
}

void DataReaderHelper::unwrapSkews(MovementBoneData* track) {
    // Copies the list but not the frames, so the changes below reach the track. With fewer than
    // two frames the loop does not run.
    const auto frames = track->frameList;
    for (ssize_t i = frames.size() - 1; i > 0; --i) {
        FrameData* cur = frames.at(i);
        FrameData* prev = frames.at(i - 1);
        const float dX = cur->skewX - prev->skewX;
        const float dY = cur->skewY - prev->skewY;
        // With prev at 3.0 and cur at -3.0 the difference is -6.0, so prev becomes about -3.28 and
        // the gap shrinks to 0.28. Going backwards, the shifted frame is the next step's cur,
        // which carries the shift on to earlier frames.
        if (dX < -kReaderPi || dX > kReaderPi) {
            prev->skewX = static_cast<float>(dX < 0 ? prev->skewX - kReaderTwoPi : prev->skewX + kReaderTwoPi);
        }
        if (dY < -kReaderPi || dY > kReaderPi) {
            prev->skewY = static_cast<float>(dY < 0 ? prev->skewY - kReaderTwoPi : prev->skewY + kReaderTwoPi);
        }
    }
}

std::string DataReaderHelper::resolveDocumentPath(const std::string& name, const DataInfo* dataInfo) {
    // The name is checked by itself, before the folder is put in front of it.
    if (!quillon::utils::isSafeRelativePath(name)) return "";
    return dataInfo->baseFilePath + name;
}

std::string DataReaderHelper::sheetBaseName(const std::string& entry) {
    // Only the last dot counts: "body.v2.plist" gives "body.v2".
    const size_t dot = entry.find_last_of('.');
    return dot == std::string::npos ? entry : entry.substr(0, dot);
}

}  // namespace quillwork
