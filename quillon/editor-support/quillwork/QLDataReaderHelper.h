#pragma once
// Reads armature data files (XML, JSON/QwJson, binary) into records and registers them with
// the armature data manager. A path is read once; the format follows the extension.
//
// Paths inside a document (sprite sheets, particle plists) are taken only below the data
// file's folder: absolute names and ".." segments are refused.
//
// Engine thread only; every load runs to its end in the call.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <rapidjson/document.h>

#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/QLAnimationData.h"
#include "quillon/editor-support/quillwork/QLArmatureData.h"
#include "quillon/editor-support/quillwork/QLDataInfo.h"
#include "quillon/editor-support/quillwork/QLTextureData.h"

namespace tinyxml2 {
class XMLElement;
}

namespace quillwork {

class BinaryJsonLoader;
class BinaryJsonNode;

class DataReaderHelper : protected quillon::Ref {
public:
    static DataReaderHelper* getInstance();

    void addDataFromFile(const std::string& filePath);
    void removeConfigFile(const std::string& configFile);
    static const std::vector<std::string>& getLoadedConfigFiles() { return s_loadedConfigFiles; }
    // Every file counts as unread again (their records were dropped).
    static void forgetLoadedConfigFiles() { s_loadedConfigFiles.clear(); }
    static float getPositionReadScale() { return s_positionReadScale; }

    // The format readers: decode the whole document and register its records.
    static void addDataFromCache(const std::string& content, DataInfo* dataInfo);
    static void addDataFromJsonCache(const std::string& content, DataInfo* dataInfo);
    static void addDataFromBinaryCache(const char* bytes, size_t length, DataInfo* dataInfo);

    // XML decoders; each returns a new record (reference count 1) that the caller hands on
    // and releases.
    static ArmatureData* decodeArmature(const tinyxml2::XMLElement* element, DataInfo* dataInfo);
    static BoneData* decodeBone(const tinyxml2::XMLElement* element, DataInfo* dataInfo);
    static DisplayData* decodeBoneDisplay(const tinyxml2::XMLElement* element, DataInfo* dataInfo);
    static AnimationData* decodeAnimation(const tinyxml2::XMLElement* element, DataInfo* dataInfo);
    static MovementData* decodeMovement(const tinyxml2::XMLElement* element, ArmatureData* armatureData,
                                        DataInfo* dataInfo);
    static MovementBoneData* decodeMovementBone(const tinyxml2::XMLElement* element,
                                                const tinyxml2::XMLElement* parentElement,
                                                BoneData* boneData, DataInfo* dataInfo);
    static FrameData* decodeFrame(const tinyxml2::XMLElement* element,
                                  const tinyxml2::XMLElement* parentFrameElement, BoneData* boneData,
                                  DataInfo* dataInfo);
    static TextureData* decodeTexture(const tinyxml2::XMLElement* element, DataInfo* dataInfo);
    static ContourData* decodeContour(const tinyxml2::XMLElement* element, DataInfo* dataInfo);

    // JSON decoders.
    static ArmatureData* decodeArmature(const rapidjson::Value& json, DataInfo* dataInfo);
    static BoneData* decodeBone(const rapidjson::Value& json, DataInfo* dataInfo);
    static DisplayData* decodeBoneDisplay(const rapidjson::Value& json, DataInfo* dataInfo);
    static AnimationData* decodeAnimation(const rapidjson::Value& json, DataInfo* dataInfo);
    static MovementData* decodeMovement(const rapidjson::Value& json, DataInfo* dataInfo);
    static MovementBoneData* decodeMovementBone(const rapidjson::Value& json, DataInfo* dataInfo);
    static FrameData* decodeFrame(const rapidjson::Value& json, DataInfo* dataInfo);
    static TextureData* decodeTexture(const rapidjson::Value& json);
    static ContourData* decodeContour(const rapidjson::Value& json);
    static void decodeNode(BaseData* node, const rapidjson::Value& json, DataInfo* dataInfo);

    // Binary decoders. Members read by position count as absent past the object's last one.
    static ArmatureData* decodeArmature(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo);
    static BoneData* decodeBone(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo);
    static void decodeNode(BaseData* data, BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo);
    static DisplayData* decodeBoneDisplay(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo);
    static AnimationData* decodeAnimation(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo);
    static MovementData* decodeMovement(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo);
    static MovementBoneData* decodeMovementBone(BinaryJsonLoader* loader, BinaryJsonNode* node,
                                                DataInfo* dataInfo);
    static FrameData* decodeFrame(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo);
    static TextureData* decodeTexture(BinaryJsonLoader* loader, BinaryJsonNode* node);
    static ContourData* decodeContour(BinaryJsonLoader* loader, BinaryJsonNode* node);

    // Rules the format readers share.
    static void registerArmature(ArmatureData* data, DataInfo* dataInfo);
    static void registerAnimation(AnimationData* data, DataInfo* dataInfo);
    static void registerTexture(TextureData* data, DataInfo* dataInfo);
    // Old frame timing, step 1: the frame just appended starts where the track ends so far.
    static void timeAppendedFrame(MovementBoneData* track, FrameData* frame);
    // The closing copy of the last frame at the track's total length.
    static void appendClosingFrame(MovementBoneData* track);
    // Brings successive skews within half a turn of each other, walking backwards.
    static void unwrapSkews(MovementBoneData* track);
    // A document's file name joined to the data file's folder; "" when the name is absolute,
    // empty or climbs out with "..".
    static std::string resolveDocumentPath(const std::string& name, const DataInfo* dataInfo);
    // A sprite-sheet entry's base name: the text before its last "." (all of it without one).
    static std::string sheetBaseName(const std::string& entry);

private:
    DataReaderHelper() = default;
    // Stops and joins the background loader when one runs, and forgets the instance.
    ~DataReaderHelper() override;

    static DataReaderHelper* s_instance;
    static std::vector<std::string> s_loadedConfigFiles;
    static float s_positionReadScale;
    std::mutex _fileMutex;
    // Taken around each registration of a load that belongs to an asynchronous request; no load
    // of this program is one.
    std::mutex _registrationMutex;

    // The background loader's state. No operation starts the loader: the thread stays empty and
    // nothing reads these while a file loads.
    std::condition_variable _sleepCondition;
    std::thread _loadingThread;
    std::mutex _loadingQueueMutex;
    std::mutex _dataInfoMutex;
    std::mutex _sleepMutex;
    bool _needQuit = false;
    int _asyncRefCount = 0;
    int _asyncRefTotalCount = 0;
    void* _asyncStructQueue = nullptr;
    void* _dataQueue = nullptr;

public:
    std::mutex& registrationMutex() { return _registrationMutex; }
};

}  // namespace quillwork
