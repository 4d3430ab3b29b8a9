/*
 * Fills image views from three sources: JSON options, the binary form of that JSON, and flatbuffer
 * tables, which it also writes from XML. Each path extends the one in WidgetReader, which handles
 * what all widgets share, and adds the texture, the nine-slice switch, the size and the cap
 * insets. The binary path gathers values in fields inherited from WidgetReader between
 * captureBasicProperties and applyBasicProperties, so one read must finish before the same reader
 * starts another. The sources differ in their defaults for missing values.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLImageViewReader.h"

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
#include "quillon/ui/UIImageView.h"

namespace quillwork {

QUILLWORK_REGISTER_READER(ImageViewReader)

int ImageViewReader::getResourceType(const std::string& key) {
    return QwbSerializer::getResourceType(key);
}

// The shared properties are applied before the type check, so a widget that is no image view still
// gets those, but neither texture nor colour.
void ImageViewReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::readJsonProperties(widget, options);
    auto* imageView = dynamic_cast<quillon::ui::ImageView*>(widget);
    if (!imageView) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    const rapidjson::Value& data = json->getMemberValue(options, "fileNameData");
    const int type = json->getIntMember(data, "resourceType");
    const char* path = json->getStringMember(data, "path");
    // A missing or empty path leaves the present texture alone.
    if (path && *path) {
        imageView->loadTexture(getResourcePath(data, "path", type), static_cast<quillon::ui::Widget::TextureResType>(type));
    }
    const bool scale9 = json->hasMember(options, "scale9Enable") && json->getBoolMember(options, "scale9Enable");
    imageView->setScale9Enabled(scale9);
    if (scale9) {
        // A nine-slice image without a stated size becomes 80 by 80, and cap insets without a
        // stated width or height get 1 for each. With nine-slice off, neither size nor insets are
        // touched here.
        imageView->setContentSize(
            quillon::Size(json->getFloatMember(options, "scale9Width", 80), json->getFloatMember(options, "scale9Height", 80)));
        imageView->setCapInsets(quillon::Rect(json->getFloatMember(options, "capInsetsX"), json->getFloatMember(options, "capInsetsY"),
                                              json->getFloatMember(options, "capInsetsWidth", 1),
                                              json->getFloatMember(options, "capInsetsHeight", 1)));
    }
    WidgetReader::readJsonColorProperties(widget, options);
}

// Keys arrive in file order, so values that depend on each other are collected and applied after
// the loop. In contrast to the JSON path, a widget of the wrong type is left wholly untouched.
void ImageViewReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* imageView = dynamic_cast<quillon::ui::ImageView*>(widget);
    if (!imageView || !loader || !node) return;
    WidgetReader::readBinaryProperties(widget, loader, node);
    // Loads the inherited fields with the widget's present values; keys in the loop then overwrite
    // some of them, and applyBasicProperties writes the set back.
    captureBasicProperties(widget);
    float capX = 0, capY = 0, capWidth = 0, capHeight = 0;
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        // A child without a name gets an empty key, which matches none of the names below.
        const std::string key = child->getName(loader) ? child->getName(loader) : "";
        const char* value = child->getValue(loader);
        if (readBinaryCommonKey(widget, loader, child)) continue;
        if (key == "opacity") _opacity = textToInt(value);
        else if (key == "colorR") _color.r = static_cast<uint8_t>(textToInt(value));
        else if (key == "colorG") _color.g = static_cast<uint8_t>(textToInt(value));
        else if (key == "colorB") _color.b = static_cast<uint8_t>(textToInt(value));
        else if (key == "flipX") widget->setFlippedX(textToBool(value));
        else if (key == "flipY") widget->setFlippedY(textToBool(value));
        else if (key == "anchorPointX") _savedAnchorPoint.x = textToFloat(value);
        else if (key == "anchorPointY") _savedAnchorPoint.y = textToFloat(value);
        else if (key == "scale9Enable") imageView->setScale9Enabled(textToBool(value));
        else if (key == "fileNameData") {
            BinaryJsonNode* items = child->getChildren(loader);
            // The type is the third item of the resource entry; with fewer than three items it
            // counts as 0.
            const int type = items && child->getChildCount() > 2 ? textToInt(items[2].getValue(loader)) : 0;
            imageView->loadTexture(getResourcePath(loader, child, type), static_cast<quillon::ui::Widget::TextureResType>(type));
        } else if (key == "scale9Width") {
            // Changes one side and passes the other through, so width and height may come in
            // either order: from 100 by 50, a width of 80 asks for 80 by 50.
            imageView->setContentSize(quillon::Size(textToFloat(value), imageView->getContentSize().height));
        } else if (key == "scale9Height") {
            imageView->setContentSize(quillon::Size(imageView->getContentSize().width, textToFloat(value)));
        } else if (key == "capInsetsX") capX = textToFloat(value);
        else if (key == "capInsetsY") capY = textToFloat(value);
        else if (key == "capInsetsWidth") capWidth = textToFloat(value);
        else if (key == "capInsetsHeight") capHeight = textToFloat(value);
    }
    // Waits for the end because scale9Enable may stand after the inset keys. Insets not given are
    // 0 here, not 1 as in JSON.
    if (imageView->isScale9Enabled()) imageView->setCapInsets(quillon::Rect(capX, capY, capWidth, capHeight));
    applyBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> ImageViewReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                               flatbuffers::FlatBufferBuilder* builder) {
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    bool scale9 = false;
    float capX = 0, capY = 0, capWidth = 0, capHeight = 0, width = 0, height = 0;
    XmlResource file;
    // Attributes must be read before the children, since the Size child below counts only when
    // scale9 is already known to be on.
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        const char* key = a->Name();
        if (xml::is(key, "Scale9Enable")) scale9 = xml::toFlag(a->Value());
        else if (xml::is(key, "Scale9OriginX")) capX = xml::toFloat(a->Value());
        else if (xml::is(key, "Scale9OriginY")) capY = xml::toFloat(a->Value());
        else if (xml::is(key, "Scale9Width")) capWidth = xml::toFloat(a->Value());
        else if (xml::is(key, "Scale9Height")) capHeight = xml::toFloat(a->Value());
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (xml::is(child->Name(), "Size") && scale9) {
            // A missing X or Y keeps 0, or the value of an earlier Size child.
            if (const char* x = child->Attribute("X")) width = xml::toFloat(x);
            if (const char* y = child->Attribute("Y")) height = xml::toFloat(y);
        } else if (xml::is(child->Name(), "FileData")) {
            file.read(child, builder, true);
        }
    }
    // Written before the table is begun, as flatbuffers cannot nest the two.
    auto fileData = file.write(builder);
    const qwb::Float4Struct caps(capX, capY, capWidth, capHeight);
    const qwb::Float2Struct size(width, height);
    auto table = qwb::CreateImageViewOptions(*builder, flatbuffers::Offset<qwb::NodeOptions>(common.o), fileData, &caps,
                                             &size, scale9);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

// Order matters: texture first, then the common options, then the size, so that the size chosen at
// the end wins over whatever the earlier steps set.
void ImageViewReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* imageView = dynamic_cast<quillon::ui::ImageView*>(node);
    if (!imageView || !table) return;
    const auto* options = optionsAs<qwb::ImageViewOptions>(table);
    if (isResourceUsable(options->fileNameData())) {
        imageView->loadTexture(resourcePath(options->fileNameData()),
                               static_cast<quillon::ui::Widget::TextureResType>(options->fileNameData()->resourceType()));
    }
    const bool scale9 = options->scale9Enable();
    imageView->setScale9Enabled(scale9);
    WidgetReader::getInstance()->applyOptions(node, asTable(options->commonOptions()));
    if (scale9) {
        // The automatic size modes go off before the explicit nine-slice size is set.
        imageView->setUnifiedSizeEnabled(false);
        imageView->ignoreContentAdaptWithSize(false);
        // An absent struct field reads as null in flatbuffers and is taken as zeros, so a
        // nine-slice image whose table lacks a size ends up 0 by 0.
        const qwb::Float2Struct size = options->scale9Size() ? *options->scale9Size() : qwb::Float2Struct(0, 0);
        imageView->setContentSize(quillon::Size(size.x(), size.y()));
        const qwb::Float4Struct caps = options->capInsets() ? *options->capInsets() : qwb::Float4Struct(0, 0, 0, 0);
        imageView->setCapInsets(quillon::Rect(caps.x(), caps.y(), caps.width(), caps.height()));
    } else {
        // Without nine-slice the size comes from the common options, again 0 by 0 when they carry
        // none.
        const qwb::NodeOptions* common = options->commonOptions();
        const qwb::Float2Struct size = common && common->size() ? *common->size() : qwb::Float2Struct(0, 0);
        imageView->setContentSize(quillon::Size(size.x(), size.y()));
    }
}

quillon::Node* ImageViewReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::ui::ImageView* imageView = quillon::ui::ImageView::create();
    if (imageView) applyOptions(imageView, options);
    return imageView;
}

bool ImageViewReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::ImageViewOptions>(verifier, options);
}

}  // namespace quillwork
