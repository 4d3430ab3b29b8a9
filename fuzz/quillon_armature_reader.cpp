// The armature data reader over any document: the first byte picks the form (0 XML, 1 JSON,
// 2 binary), the rest is the document. Whatever it registers must be consistent (every record
// under its own name, every listed movement stored), every armature it describes must build and
// move (bones whose parents loop, armatures shown inside themselves and long chains included),
// and removing the file must take it all away.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "phone/gl/GLContext.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLDataReaderHelper.h"

using namespace quillwork;

// Armatures compile their shader and their skins make textures: a headless GL context stays
// current throughout.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::shared_ptr<phone::GLContext> context = phone::GLContext::create();
    quillon::Configuration::getInstance()->gatherGPUInfo();
    return 0;
}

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
    std::vector<std::string> names;
    for (const auto& entry : manager->getArmatureDatas()) names.push_back(entry.first);
    {
        quillon::AutoreleasePool pool("fuzz armatures");
        for (const std::string& name : names) {
            Armature* armature = Armature::create(name);
            if (!armature) continue;
            armature->update(0.1f);
            for (const auto& bone : armature->getBoneDic()) FUZZ_CHECK(bone.second->getArmature() == armature);
        }
    }
    // An armature display without a name builds an empty armature, which registers its own.
    manager->removeArmatureData("new_armature");
    manager->removeAnimationData("new_armature");
    manager->removeArmatureFileInfo(info.filename);
    FUZZ_CHECK(manager->getArmatureDatas().empty());
    FUZZ_CHECK(manager->getAnimationDatas().empty());
    FUZZ_CHECK(manager->getTextureDatas().empty());
    return 0;
}
