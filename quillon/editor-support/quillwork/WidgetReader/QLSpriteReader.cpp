/*
 * Builds sprite tables from XML and applies them to sprites, either fresh ones from
 * createNodeFromOptions or ones passed in. The resource type decides how the path is understood: 0
 * names an image file, 1 a frame in the sprite frame cache. Applying starts with the common node
 * options, then sets the image, the blend function, and last the colour, opacity and flips. Frames
 * are looked up and not loaded here, so their sheet must be in the cache beforehand.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLSpriteReader.h"

#include <tinyxml2.h>

#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillwork {

QUILLWORK_REGISTER_READER(SpriteReader)

int SpriteReader::getResourceType(const std::string& key) {
    return QwbSerializer::getResourceType(key);
}

flatbuffers::Offset<flatbuffers::Table> SpriteReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                            flatbuffers::FlatBufferBuilder* builder) {
    auto common = NodeReader::getInstance()->buildOptionsFromXml(element, builder);
    std::string path, plist;
    int resourceType = 0;
    // These two values are stored when there is no "BlendFunc" child; a child with only one of the
    // attributes replaces just that one.
    int blendSrc = 1, blendDst = 771;
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (xml::is(child->Name(), "FileData")) {
            // Fresh for each "FileData" child, so a sheet named by one child is not registered
            // again for the next; path, plist and type carry over.
            std::string sheet;
            for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
                if (xml::is(a->Name(), "Path")) path = a->Value();
                else if (xml::is(a->Name(), "Type")) resourceType = getResourceType(a->Value());
                else if (xml::is(a->Name(), "Plist")) plist = sheet = a->Value();
            }
            // Done after the attribute loop because "Type" may come before or after "Plist", and
            // both are needed to decide.
            if (resourceType == 1) QwbSerializer::getInstance()->addSpriteSheet(builder, sheet);
        } else if (xml::is(child->Name(), "BlendFunc")) {
            for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
                if (xml::is(a->Name(), "Src")) blendSrc = xml::toInt(a->Value());
                else if (xml::is(a->Name(), "Dst")) blendDst = xml::toInt(a->Value());
            }
        }
    }
    auto pathText = builder->CreateString(path);
    auto plistText = builder->CreateString(plist);
    auto resource = qwb::createResourceData(*builder, pathText, plistText, resourceType);
    // A struct is stored inline in its table, so it needs no offset and can live on the stack
    // until the call below copies it.
    const qwb::BlendFuncStruct blend(blendSrc, blendDst);
    return qwb::createNodeFileAndBlendOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), resource,
                                              &blend);
}

void SpriteReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* sprite = dynamic_cast<quillon::Sprite*>(node);
    if (!sprite || !table) return;
    const auto* options = optionsAs<qwb::SpriteOptions>(table);
    const qwb::NodeOptions* common = options->commonOptions();
    // The common options go on first, so the sprite's own settings below win where both touch the
    // same property.
    NodeReader::getInstance()->applyOptions(node, asTable(common));

    if (const qwb::ResourceData* file = options->fileData()) {
        const std::string path = file->path() ? file->path()->str() : std::string();
        // Types other than 0 and 1 match neither branch and leave the current image in place.
        if (file->resourceType() == 0) {
            // Image files are named relative to the resource folders.
            if (quillon::utils::isSafeRelativePath(path) && quillon::FileUtils::getInstance()->isFileExist(path)) {
                sprite->setTexture(path);
            }
        } else if (file->resourceType() == 1) {
            // The path serves as the frame's name in the cache. An unknown name leaves the sprite
            // as it was.
            if (quillon::SpriteFrame* frame = quillon::SpriteFrameCache::getInstance()->getSpriteFrameByName(path)) {
                sprite->setSpriteFrame(frame);
            }
        }
    }
    // Set after the image, so the stored blend has the last word over one that changing the
    // texture may pick.
    if (const qwb::BlendFuncStruct* blend = options->blendFunc()) {
        sprite->setBlendFunc(quillon::BlendFunc{static_cast<uint32_t>(blend->src()), static_cast<uint32_t>(blend->dst())});
    }
    if (common) {
        if (const qwb::Byte4Struct* color = common->color()) {
            // Full values are skipped: a stored (255, 255, 255) with alpha 128 calls setOpacity
            // alone, and an earlier tint stays.
            if (color->a() != 255) sprite->setOpacity(color->a());
            if (color->r() != 255 || color->g() != 255 || color->b() != 255) {
                sprite->setColor(quillon::Color3B(color->r(), color->g(), color->b()));
            }
        }
        // Flips are only switched on; a stored false does not undo a flip the sprite already has.
        if (common->flipX()) sprite->setFlippedX(true);
        if (common->flipY()) sprite->setFlippedY(true);
    }
}

quillon::Node* SpriteReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::Sprite* sprite = quillon::Sprite::create();
    // Null options are ignored by applyOptions, so the caller then gets an empty sprite and not
    // null.
    if (sprite) applyOptions(sprite, options);
    return sprite;
}

bool SpriteReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::SpriteOptions>(verifier, options);
}

}  // namespace quillwork
