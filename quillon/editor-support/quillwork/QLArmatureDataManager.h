#pragma once
// The process-wide store of armature, animation and texture records by name, with what each
// data file brought in so that a file's data can be dropped as a whole. Engine thread only.
#include <string>
#include <unordered_map>

#include "quillon/base/QLMap.h"
#include "quillon/editor-support/quillwork/QLAnimationData.h"
#include "quillon/editor-support/quillwork/QLArmatureData.h"
#include "quillon/editor-support/quillwork/QLConfigFileRecords.h"
#include "quillon/editor-support/quillwork/QLTextureData.h"

namespace quillwork {

class ArmatureDataManager : public quillon::Ref {
public:
    // Made on first use; the end of the engine run it was made in drops it with all its records,
    // the sheets' frames it holds and the files it counted as read (their frames and textures
    // end with the run, so a later run reads the files again and its armatures get pictures).
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    virtual bool init();

    void addArmatureData(const std::string& id, ArmatureData* armatureData,
                         const std::string& configFilePath = "");
    ArmatureData* getArmatureData(const std::string& id);
    void removeArmatureData(const std::string& id);

    void addAnimationData(const std::string& id, AnimationData* animationData,
                          const std::string& configFilePath = "");
    AnimationData* getAnimationData(const std::string& id);
    void removeAnimationData(const std::string& id);

    void addTextureData(const std::string& id, TextureData* textureData,
                        const std::string& configFilePath = "");
    TextureData* getTextureData(const std::string& id);
    void removeTextureData(const std::string& id);

    // Reads the data file once (through the search paths) and registers its records.
    void addArmatureFileInfo(const std::string& configFilePath);
    // Drops every record and sprite sheet the file brought in, and lets it be read again.
    virtual void removeArmatureFileInfo(const std::string& configFilePath);

    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                const std::string& configFilePath = "");

    bool isAutoLoadSpriteFile() const { return _autoLoadSpriteFile; }

    const quillon::Map<std::string, ArmatureData*>& getArmatureDatas() const { return _armatureDataDic; }
    const quillon::Map<std::string, AnimationData*>& getAnimationDatas() const { return _animationDataDic; }
    const quillon::Map<std::string, TextureData*>& getTextureDatas() const { return _textureDataDic; }
    // The file's records, or nullptr when the file has none.
    const ConfigFileRecords* getFileRecords(const std::string& configFilePath) const;

private:
    ArmatureDataManager() = default;
    ConfigFileRecords& recordsFor(const std::string& configFilePath);

    quillon::Map<std::string, ArmatureData*> _armatureDataDic;
    quillon::Map<std::string, AnimationData*> _animationDataDic;
    quillon::Map<std::string, TextureData*> _textureDataDic;
    bool _autoLoadSpriteFile = false;
    std::unordered_map<std::string, ConfigFileRecords> _fileRecords;
};

}  // namespace quillwork
