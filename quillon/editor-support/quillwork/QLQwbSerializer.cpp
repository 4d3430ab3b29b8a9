#include "quillon/editor-support/quillwork/QLQwbSerializer.h"

#include <utility>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLButtonReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLCheckBoxReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLImageViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLLoadingBarReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSingleNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSpriteReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLLayoutReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLScrollViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLListViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLPageViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSliderReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextAtlasReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextBMFontReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextFieldReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLArmatureNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLGameMapReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLGameNode3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLLight3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNode3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLParticle3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLParticleReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSprite3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLUserCameraReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLBoneNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSkeletonNodeReader.h"

namespace quillwork {

QwbSerializer* QwbSerializer::getInstance() {
    static QwbSerializer* instance = new QwbSerializer();
    return instance;
}

QwbSerializer::QwbSerializer() {
    // The readers the converter reaches by name: the node, sprite, particle and map readers and
    // the widget readers first, in the converter's order. The nine after them (3D nodes, lights,
    // armatures, the 3D scene root, cameras, bones, skeletons) are this program's own: its
    // scenes carry those nodes, and the scene converter finds every reader through the factory,
    // also when no loader has been made to enter them.
    const std::pair<const char*, quillon::ObjectFactory::Instance> readers[] = {
        {"NodeReader", &NodeReader::createInstance},
        {"SingleNodeReader", &SingleNodeReader::createInstance},
        {"SpriteReader", &SpriteReader::createInstance},
        {"ParticleReader", &quillwork::ParticleReader::createInstance},
        {"GameMapReader", &quillwork::GameMapReader::createInstance},
        {"ButtonReader", &ButtonReader::createInstance},
        {"CheckBoxReader", &CheckBoxReader::createInstance},
        {"ImageViewReader", &ImageViewReader::createInstance},
        {"TextBMFontReader", &TextBMFontReader::createInstance},
        {"TextReader", &TextReader::createInstance},
        {"TextFieldReader", &TextFieldReader::createInstance},
        {"TextAtlasReader", &TextAtlasReader::createInstance},
        {"LoadingBarReader", &LoadingBarReader::createInstance},
        {"SliderReader", &SliderReader::createInstance},
        {"LayoutReader", &LayoutReader::createInstance},
        {"ScrollViewReader", &ScrollViewReader::createInstance},
        {"PageViewReader", &PageViewReader::createInstance},
        {"ListViewReader", &ListViewReader::createInstance},
        {"Node3DReader", &quillwork::Node3DReader::createInstance},
        {"Sprite3DReader", &quillwork::Sprite3DReader::createInstance},
        {"Light3DReader", &quillwork::Light3DReader::createInstance},
        {"Particle3DReader", &quillwork::Particle3DReader::createInstance},
        {"ArmatureNodeReader", &ArmatureNodeReader::createInstance},
        {"GameNode3DReader", &quillwork::GameNode3DReader::createInstance},
        {"UserCameraReader", &quillwork::UserCameraReader::createInstance},
        {"BoneNodeReader", &BoneNodeReader::createInstance},
        {"SkeletonNodeReader", &SkeletonNodeReader::createInstance},
    };
    for (const auto& reader : readers) quillon::ObjectFactory::TypeEntry(reader.first, reader.second);
}

int QwbSerializer::getResourceType(const std::string& type) {
    if (type == "Normal" || type == "Default") return 0;
    if (getInstance()->_isSimulator && type == "MarkedSubImage") return 0;
    return 1;
}

void QwbSerializer::addSpriteSheet(flatbuffers::FlatBufferBuilder* builder, const std::string& plist) {
    _textures.push_back(builder->CreateString(plist));
}

std::vector<std::string> QwbSerializer::spriteSheetNames(flatbuffers::FlatBufferBuilder* builder) const {
    std::vector<std::string> names;
    names.reserve(_textures.size());
    const size_t size = builder->GetSize();
    for (const auto& offset : _textures) {
        // An offset of another builder, or of one cleared since, names nothing here.
        std::string name;
        if (offset.o >= sizeof(flatbuffers::uoffset_t) && offset.o <= size) {
            const auto* text = flatbuffers::GetTemporaryPointer<flatbuffers::String>(*builder, offset);
            if (text && text->size() < offset.o - sizeof(flatbuffers::uoffset_t)) name = text->str();
        }
        names.push_back(name);
    }
    return names;
}

void QwbSerializer::clearSpriteSheets() {
    _textures.clear();
    _texturesPNG.clear();
}

}  // namespace quillwork
