/*
 * Keeps named records in three maps and, beside them, a list for each data file of the names and
 * sheets it brought in. The add methods write to both, which lets removeArmatureFileInfo undo a
 * whole file from its list. Reading is left to DataReaderHelper and sprite sheets to
 * SpriteFrameKeeper, so dropping a file has to reach all three. The single instance is made on
 * demand and dropped by a handler at the end of the run.
 */
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"

#include "quillon/base/QLDirector.h"
#include "quillon/editor-support/quillwork/QLDataReaderHelper.h"
#include "quillon/editor-support/quillwork/QLSpriteFrameKeeper.h"

namespace quillwork {

namespace {
ArmatureDataManager* s_armatureDataManager = nullptr;
}

// The pointer is stored only after init succeeds, so a failed attempt returns null and the next
// call tries again. The end-of-run handler is added once for each instance made.
ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (s_armatureDataManager == nullptr) {
        auto* manager = new ArmatureDataManager();
        if (!manager->init()) {
            delete manager;
            return nullptr;
        }
        s_armatureDataManager = manager;
        quillon::Director::addEndOfRunHandler(&ArmatureDataManager::destroyInstance);
    }
    return s_armatureDataManager;
}

void ArmatureDataManager::destroyInstance() {
    // The sheets' frames are let go of with their files; the frame cache itself ends with the run.
    SpriteFrameKeeper::getInstance()->releaseAllSpriteFrames();
    DataReaderHelper::forgetLoadedConfigFiles();
    // The keeper and the reader are cleared even when no manager exists. Resetting the pointer
    // lets a later getInstance build a fresh store.
    if (s_armatureDataManager) {
        s_armatureDataManager->release();
        s_armatureDataManager = nullptr;
    }
}

bool ArmatureDataManager::init() {
    _armatureDataDic.clear();
    _animationDataDic.clear();
    _textureDataDic.clear();
    return true;
}

// Creates an empty entry for a path not seen before; getFileRecords looks up without creating one.
ConfigFileRecords& ArmatureDataManager::recordsFor(const std::string& configFilePath) {
    return _fileRecords[configFilePath];
}

const ConfigFileRecords* ArmatureDataManager::getFileRecords(const std::string& configFilePath) const {
    auto it = _fileRecords.find(configFilePath);
    return it == _fileRecords.end() ? nullptr : &it->second;
}

// The id is noted under its file as well as stored, as removal by file finds its records only
// through that list.
void ArmatureDataManager::addArmatureData(const std::string& id, ArmatureData* armatureData,
                                          const std::string& configFilePath) {
    recordsFor(configFilePath).armatureNames.push_back(id);
    _armatureDataDic.insert(id, armatureData);
}

ArmatureData* ArmatureDataManager::getArmatureData(const std::string& id) { return _armatureDataDic.at(id); }

// Takes the record out of the map but leaves its name in the file's list.
void ArmatureDataManager::removeArmatureData(const std::string& id) { _armatureDataDic.erase(id); }

void ArmatureDataManager::addAnimationData(const std::string& id, AnimationData* animationData,
                                           const std::string& configFilePath) {
    recordsFor(configFilePath).animationNames.push_back(id);
    _animationDataDic.insert(id, animationData);
}

AnimationData* ArmatureDataManager::getAnimationData(const std::string& id) {
    return _animationDataDic.at(id);
}

void ArmatureDataManager::removeAnimationData(const std::string& id) { _animationDataDic.erase(id); }

void ArmatureDataManager::addTextureData(const std::string& id, TextureData* textureData,
                                         const std::string& configFilePath) {
    recordsFor(configFilePath).textureNames.push_back(id);
    _textureDataDic.insert(id, textureData);
}

TextureData* ArmatureDataManager::getTextureData(const std::string& id) { return _textureDataDic.at(id); }

void ArmatureDataManager::removeTextureData(const std::string& id) { _textureDataDic.erase(id); }

void ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    // Makes the entry before reading, so getFileRecords finds the file even if it brings in
    // nothing.
    recordsFor(configFilePath);
    // Set before the read, so isAutoLoadSpriteFile already answers true while the file is being
    // read.
    _autoLoadSpriteFile = true;
    DataReaderHelper::getInstance()->addDataFromFile(configFilePath);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto it = _fileRecords.find(configFilePath);
    if (it != _fileRecords.end()) {
        // The loops run over a copy, so nothing the removal calls do to _fileRecords can disturb
        // them.
        const ConfigFileRecords records = it->second;
        for (const auto& name : records.armatureNames) removeArmatureData(name);
        for (const auto& name : records.animationNames) removeAnimationData(name);
        for (const auto& name : records.textureNames) removeTextureData(name);
        for (const auto& plist : records.plistFiles) {
            SpriteFrameKeeper::getInstance()->removeSpriteFrameFromFile(plist);
        }
        _fileRecords.erase(configFilePath);
    }
    // Outside the test, so the reader forgets the file even when no records were kept for it.
    DataReaderHelper::getInstance()->removeConfigFile(configFilePath);
}

void ArmatureDataManager::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                                 const std::string& configFilePath) {
    // One entry is added per call, repeats included, so removing the file makes one keeper removal
    // for each add.
    recordsFor(configFilePath).plistFiles.push_back(plistPath);
    SpriteFrameKeeper::getInstance()->addSpriteFrameFromFile(plistPath, imagePath);
}

}  // namespace quillwork
