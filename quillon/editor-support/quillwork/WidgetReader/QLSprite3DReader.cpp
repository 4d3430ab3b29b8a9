/*
 * Turns XML entries into Sprite3D tables and those tables into model nodes. Creation loads the
 * meshes first and then calls applyOptions, which adds animation, colour, culling and light mask
 * and ends with the shared 3D properties. Calling applyOptions alone on an existing node does not
 * load a model, though it may start the animation found in the file. Colour and opacity come from
 * the common options nested two levels down, inside the 3D node options.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLSprite3DReader.h"

#include <tinyxml2.h>

#include <cstring>
#include <string>

#include "quillon/2d/QLActionInterval.h"
#include "quillon/3d/QLAnimate3D.h"
#include "quillon/3d/QLAnimation3D.h"
#include "quillon/3d/QLSprite3D.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNode3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"

namespace quillwork {

QUILLWORK_REGISTER_READER(Sprite3DReader)

namespace {

// "LIGHT0" ... "LIGHT12": that light's bit; -1 for any other text.
int readerLightBit(const char* text) {
    // The prefix test is case-sensitive, and null text is refused before strncmp could read it.
    if (!text || std::strncmp(text, "LIGHT", 5) != 0) return -1;
    const char* digits = text + 5;
    // At most two digits are let through, so the number stays below 100 and atoi cannot overflow.
    if (!*digits || std::strlen(digits) > 2) return -1;
    for (const char* d = digits; *d; ++d) {
        if (*d < '0' || *d > '9') return -1;
    }
    const int number = std::atoi(digits);
    // A leading zero is refused unless it is the whole number: "LIGHT0" passes, "LIGHT05" and
    // "LIGHT13" give -1.
    if (number > 12 || (digits[0] == '0' && digits[1])) return -1;
    // "LIGHT0" gives 1, "LIGHT3" gives 8 and "LIGHT12" gives 4096.
    return 1 << number;
}

}  // namespace

flatbuffers::Offset<flatbuffers::Table> Sprite3DReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                              flatbuffers::FlatBufferBuilder* builder) {
    auto node3D = Node3DReader::getInstance()->buildOptionsFromXml(element, builder);
    bool runAction = false, flipped = false;
    int lightFlag = 0, resourceType = 0;
    std::string path;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        if (xml::is(a->Name(), "RunAction3D")) runAction = xml::toFlag(a->Value());
        else if (xml::is(a->Name(), "IsFlipped")) flipped = xml::toFlag(a->Value());
        else if (xml::is(a->Name(), "LightFlag")) {
            const int bit = readerLightBit(a->Value());
            // Unreadable text leaves the flag as it was, normally 0, which applyOptions turns into
            // mask 1, the same as "LIGHT0".
            if (bit > 0) lightFlag = bit;
        }
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (!xml::is(child->Name(), "FileData")) continue;
        for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
            if (xml::is(a->Name(), "Path")) path = a->Value();
            else if (xml::is(a->Name(), "Type")) {
                // Any other type text keeps the number already held. Applying the table looks at
                // the path and not at this number.
                if (xml::is(a->Value(), "Normal")) resourceType = 1;
                else if (xml::is(a->Value(), "Default")) resourceType = 0;
            }
        }
    }
    auto pathText = builder->CreateString(path);
    auto plistText = builder->CreateString("");
    auto file = qwb::createResourceData(*builder, pathText, plistText, resourceType);
    auto table = qwb::CreateSprite3DOptions(*builder, flatbuffers::Offset<qwb::Node3DOptions>(node3D.o), file, runAction,
                                            flipped, lightFlag);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void Sprite3DReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* sprite = dynamic_cast<quillon::Sprite3D*>(node);
    if (!sprite || !table) return;
    const auto* options = optionsAs<qwb::Sprite3DOptions>(table);
    const std::string path = resourcePath(options->fileData());
    // The animation is read from the model's own file. Each step is checked, so a file without a
    // usable animation leaves the model standing still.
    if (options->runAction3D() && isLocalFileUsable(path)) {
        if (quillon::Animation3D* animation = quillon::Animation3D::create(path, "")) {
            if (quillon::Animate3D* animate = quillon::Animate3D::create(animation)) {
                if (quillon::RepeatForever* forever = quillon::RepeatForever::create(animate)) sprite->runAction(forever);
            }
        }
    }
    const qwb::Node3DOptions* node3D = options->node3DOptions();
    // Either level may be absent from the table, and then colour and opacity stay untouched.
    const qwb::NodeOptions* common = node3D ? node3D->nodeOptions() : nullptr;
    if (common && common->color()) {
        const qwb::Byte4Struct* color = common->color();
        // 255 counts as nothing to set, so a stored opaque white does not reset a node that was
        // tinted earlier. With r, g, b at 255 and a at 128, only the opacity changes.
        if (color->a() != 255) sprite->setOpacity(color->a());
        if (color->r() != 255 || color->g() != 255 || color->b() != 255) {
            sprite->setColor(quillon::Color3B(color->r(), color->g(), color->b()));
        }
    }
    if (options->isFlipped()) {
        // Culling front faces leaves the inner sides visible. An unflipped entry changes neither
        // setting, so a node that already culls keeps doing so.
        sprite->setCullFaceEnabled(true);
        sprite->setCullFace(0x0404);  // GL_FRONT
    }
    // Zero and negative flags fall back to bit 0, which keeps the mask from being empty.
    sprite->setLightMask(options->lightFlag() > 0 ? static_cast<unsigned int>(options->lightFlag()) : 1u);
    Node3DReader::getInstance()->applyOptions(sprite, asTable(node3D));
}

quillon::Node* Sprite3DReader::createNodeFromOptions(const flatbuffers::Table* table) {
    quillon::Sprite3D* sprite = quillon::Sprite3D::create();
    if (!sprite) return nullptr;
    // The path is read here as well as in applyOptions, because the meshes have to be loaded
    // before the options are put on the node.
    const std::string path = table ? resourcePath(optionsAs<qwb::Sprite3DOptions>(table)->fileData()) : std::string();
    // A file that fails to load leaves the node without meshes.
    if (isLocalFileUsable(path)) sprite->initWithFile(path);
    applyOptions(sprite, table);
    return sprite;
}

bool Sprite3DReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::Sprite3DOptions>(verifier, options);
}

}  // namespace quillwork
