// The armature data reader over any document: the first byte picks the form (0 XML, 1 JSON,
// 2 binary), the rest is the document. Whatever it registers must be consistent (every record
// under its own name, every listed movement stored), and removing the file must take it all away.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLDataReaderHelper.h"

using namespace quillwork;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string document(reinterpret_cast<const char*>(data) + 1, size - 1);
    DataInfo info;
    info.filename = "fuzz/armature";
    info.baseFilePath = "fuzz/";
    switch (data[0] % 3) {
        case 0: DataReaderHelper::addDataFromCache(document, &info); break;
        case 1: DataReaderHelper::addDataFromJsonCache(document, &info); break;
        default: DataReaderHelper::addDataFromBinaryCache(document.data(), document.size(), &info); break;
    }
    auto* manager = ArmatureDataManager::getInstance();
    for (const auto& entry : manager->getArmatureDatas()) {
        for (const auto& bone : entry.second->boneDataDic) FUZZ_CHECK(bone.first == bone.second->name);
    }
    for (const auto& entry : manager->getAnimationDatas()) {
        FUZZ_CHECK(entry.first == entry.second->name);
        for (const auto& name : entry.second->movementNames) FUZZ_CHECK(entry.second->getMovement(name) != nullptr);
        for (const auto& movement : entry.second->movementDataDic) {
            for (const auto& track : movement.second->movementBoneDataDic) {
                FUZZ_CHECK(track.first == track.second->name);
            }
        }
    }
    for (const auto& entry : manager->getAnimationDatas()) {
        for (const auto& movement : entry.second->movementDataDic) {
            for (const auto& track : movement.second->movementBoneDataDic) {
                for (auto* frame : track.second->frameList) {
                    FUZZ_CHECK(frame->easingParamNumber == 0 || frame->easingParams != nullptr);
                }
            }
        }
    }
    manager->removeArmatureFileInfo(info.filename);
    FUZZ_CHECK(manager->getArmatureDatas().empty());
    FUZZ_CHECK(manager->getAnimationDatas().empty());
    FUZZ_CHECK(manager->getTextureDatas().empty());
    return 0;
}
