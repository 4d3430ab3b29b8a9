/*
 * Fills a check box from JSON options, from a binary JSON tree, or from a FlatBuffers table that
 * buildOptionsFromXml makes out of scene XML. What sets a check box apart is its five images, and
 * the paths all number them alike through one table of names. checkBoxLoadImage turns such a
 * number into the matching loader call. The common widget properties go through WidgetReader code.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLCheckBoxReader.h"

#include <tinyxml2.h>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/ui/UICheckBox.h"

namespace quillwork {

namespace {

using TexType = quillon::ui::Widget::TextureResType;

// The five images, in the order every path handles them: old-format key, XML element.
struct CheckBoxImage {
    const char* key;
    const char* element;
};
// The row number is the contract between the functions here: it selects the case in
// checkBoxLoadImage and the slot in the arrays of buildOptionsFromXml and applyOptions. Row 2, for
// example, is frontCrossData in the old formats and NodeNormalFileData in XML, and it ends in
// loadTextureFrontCross. Moving a row means changing those places too.
const CheckBoxImage checkBoxImages[5] = {
    {"backGroundBoxData", "NormalBackFileData"},     {"backGroundBoxSelectedData", "PressedBackFileData"},
    {"frontCrossData", "NodeNormalFileData"},        {"backGroundBoxDisabledData", "DisableBackFileData"},
    {"frontCrossDisabledData", "NodeDisableFileData"},
};

void checkBoxLoadImage(quillon::ui::CheckBox* box, int image, const std::string& path, TexType type) {
    switch (image) {
        case 0: box->loadTextureBackGround(path, type); break;
        case 1: box->loadTextureBackGroundSelected(path, type); break;
        case 2: box->loadTextureFrontCross(path, type); break;
        case 3: box->loadTextureBackGroundDisabled(path, type); break;
        // Stands for image 4, the last row; callers pass 0 to 4.
        default: box->loadTextureFrontCrossDisabled(path, type); break;
    }
}

}  // namespace

QUILLWORK_REGISTER_READER(CheckBoxReader)

int CheckBoxReader::getResourceType(const std::string& key) {
    return QwbSerializer::getResourceType(key);
}

void CheckBoxReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    // Runs before the cast, so a widget of another type still gets the base properties.
    WidgetReader::readJsonProperties(widget, options);
    auto* box = dynamic_cast<quillon::ui::CheckBox*>(widget);
    if (!box) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    for (int image = 0; image < 5; ++image) {
        const rapidjson::Value& data = json->getMemberValue(options, checkBoxImages[image].key);
        // The type read here steers both the path lookup and the texture load, so the two agree on
        // what kind of resource it is.
        const int type = json->getIntMember(data, "resourceType");
        checkBoxLoadImage(box, image, getResourcePath(data, "path", type), static_cast<TexType>(type));
    }
    WidgetReader::readJsonColorProperties(widget, options);
}

void CheckBoxReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* box = dynamic_cast<quillon::ui::CheckBox*>(widget);
    if (!box || !loader || !node) return;
    // Has to precede the loop, whose branches replace members such as _opacity and _color;
    // applyBasicProperties follows once the children have been read.
    captureBasicProperties(widget);
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        const std::string key = child->getName(loader) ? child->getName(loader) : "";
        const char* value = child->getValue(loader);
        // A child claimed as a common key goes no further, so neither the property names nor the
        // image names below are tried for it.
        if (readBinaryCommonKey(widget, loader, child)) continue;
        if (key == "opacity") _opacity = textToInt(value);
        else if (key == "colorR") _color.r = static_cast<uint8_t>(textToInt(value));
        else if (key == "colorG") _color.g = static_cast<uint8_t>(textToInt(value));
        else if (key == "colorB") _color.b = static_cast<uint8_t>(textToInt(value));
        else if (key == "flipX") widget->setFlippedX(textToBool(value));
        else if (key == "flipY") widget->setFlippedY(textToBool(value));
        else if (key == "anchorPointX") _savedAnchorPoint.x = textToFloat(value);
        else if (key == "anchorPointY") _savedAnchorPoint.y = textToFloat(value);
        else {
            // Reached when no property name matched. The key is looked up among the five image
            // names, and a key that is not there is ignored.
            for (int image = 0; image < 5; ++image) {
                if (key != checkBoxImages[image].key) continue;
                BinaryJsonNode* items = child->getChildren(loader);
                // The type sits in the third item, so at least three items are needed. With fewer,
                // type 0 is used for both the path and the texture.
                const int type = items && child->getChildCount() > 2 ? textToInt(items[2].getValue(loader)) : 0;
                checkBoxLoadImage(box, image, getResourcePath(loader, child, type), static_cast<TexType>(type));
                break;
            }
        }
    }
    applyBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> CheckBoxReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                              flatbuffers::FlatBufferBuilder* builder) {
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    bool checked = false, displayState = true;
    // Slots follow the rows of checkBoxImages, so the order of the child elements in the XML does
    // not matter.
    XmlResource images[5];
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        if (xml::is(a->Name(), "CheckedState")) checked = xml::toFlag(a->Value());
        else if (xml::is(a->Name(), "DisplayState")) displayState = xml::toFlag(a->Value());
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        for (int image = 0; image < 5; ++image) {
            if (!xml::is(child->Name(), checkBoxImages[image].element)) continue;
            std::string sheet;
            XmlResource& resource = images[image];
            for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
                // Attributes may come in any order, so the type is not acted on until the loop has
                // seen them all. Plist may well stand after Type.
                if (xml::is(a->Name(), "Path")) resource.path = a->Value();
                else if (xml::is(a->Name(), "Type")) resource.type = getResourceType(a->Value());
                else if (xml::is(a->Name(), "Plist")) resource.plist = sheet = a->Value();
            }
            // Type 1 is the case that also passes the element's plist name to the serializer as a
            // sprite sheet. This happens while no table is open in the builder.
            if (resource.type == 1) QwbSerializer::getInstance()->addSpriteSheet(builder, sheet);
        }
    }
    flatbuffers::Offset<qwb::ResourceData> written[5];
    // The five resources are written out before CreateCheckBoxOptions, since a table can refer to
    // other objects only by the offsets of finished ones.
    for (int image = 0; image < 5; ++image) written[image] = images[image].write(builder);
    auto table = qwb::CreateCheckBoxOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), written[0],
                                            written[1], written[2], written[3], written[4], checked, displayState);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void CheckBoxReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* box = dynamic_cast<quillon::ui::CheckBox*>(node);
    if (!box || !table) return;
    const auto* options = optionsAs<qwb::CheckBoxOptions>(table);
    // Listed in the row order of checkBoxImages, because the index is handed to checkBoxLoadImage
    // below.
    const qwb::ResourceData* images[5] = {options->backGroundBoxData(), options->backGroundBoxSelectedData(),
                                          options->frontCrossData(), options->backGroundBoxDisabledData(),
                                          options->frontCrossDisabledData()};
    for (int image = 0; image < 5; ++image) {
        // An unusable entry leaves that image of the box untouched, and the others still load.
        if (!isResourceUsable(images[image])) continue;
        checkBoxLoadImage(box, image, resourcePath(images[image]), static_cast<TexType>(images[image]->resourceType()));
    }
    box->setSelected(options->checkedState());
    // One stored flag drives both settings, so a box with displayState false is neither bright nor
    // enabled.
    box->setBright(options->displayState());
    box->setEnabled(options->displayState());
    // Comes last, so the common options act on a box that already has its images and state.
    WidgetReader::getInstance()->applyOptions(node, asTable(options->commonOptions()));
}

quillon::Node* CheckBoxReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::ui::CheckBox* box = quillon::ui::CheckBox::create();
    // Null options leave the new box with its defaults, and a failed create() is passed on as
    // null.
    if (box) applyOptions(box, options);
    return box;
}

bool CheckBoxReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    // Verifies against CheckBoxOptions, which is also the type applyOptions assumes when it reads
    // the table.
    return verifyOptionsAs<qwb::CheckBoxOptions>(verifier, options);
}

}  // namespace quillwork
