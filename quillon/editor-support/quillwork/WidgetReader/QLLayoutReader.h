#pragma once
// quillwork::LayoutReader: layouts (the editor's "Panel"): clipping, the background colour or
// gradient and the background image, drawn sliced or whole (qwb::LayoutOptions). The scroll,
// list and page view readers derive from it: their tables begin with the same twelve fields, so
// the background block is read, applied and written here for all four.
#include <string>

#include "quillon/editor-support/quillwork/QWSceneFormat_generated.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReader.h"

namespace quillon::ui {
class Layout;
}

namespace quillwork {

// The background-and-clipping block of an editor XML element, from its attributes and children.
struct LayoutBackgroundXml {
    XmlResource image;
    bool clipAble = false;
    int colorType = 0;
    unsigned char opacity = 255;
    unsigned char solid[3] = {0, 0, 0}, start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    float vectorX = 0, vectorY = -0.5f;
    float capX = 0, capY = 0, capWidth = 0, capHeight = 0;
    float scale9Width = 0, scale9Height = 0;
    bool scale9 = false;

    // True when the attribute or child belongs to the block. Every attribute must be read before
    // any child: a "Size" child counts only once "Scale9Enable" is known.
    bool readAttribute(const char* name, const char* value);
    bool readChild(const tinyxml2::XMLElement* child, flatbuffers::FlatBufferBuilder* builder);

    // Fields 0 to 11 into a generated table builder (LayoutOptionsBuilder and the views' ones);
    // the image table must have been written before the table was started.
    template <typename TableBuilder>
    void addTo(TableBuilder& table, flatbuffers::Offset<qwb::NodeOptions> nodeOptions,
               flatbuffers::Offset<qwb::ResourceData> imageData) const {
        const qwb::Byte4Struct solidColor(255, solid[0], solid[1], solid[2]);
        const qwb::Byte4Struct startColor(255, start[0], start[1], start[2]);
        const qwb::Byte4Struct endColor(255, end[0], end[1], end[2]);
        const qwb::Float2Struct vector(vectorX, vectorY);
        const qwb::Float4Struct caps(capX, capY, capWidth, capHeight);
        const qwb::Float2Struct size(scale9Width, scale9Height);
        table.add_nodeOptions(nodeOptions);
        table.add_backGroundImageData(imageData);
        table.add_clipAble(clipAble);
        table.add_bgColor(&solidColor);
        table.add_bgStartColor(&startColor);
        table.add_bgEndColor(&endColor);
        table.add_colorType(colorType);
        table.add_bgColorOpacity(opacity);
        table.add_colorVector(&vector);
        table.add_capInsets(&caps);
        table.add_scale9Size(&size);
        table.add_backGroundScale9Enable(scale9);
    }
};

class LayoutReader : public WidgetReader {
public:
    static LayoutReader* getInstance();
    static quillon::Ref* createInstance();

    // The widget must be a layout or a kind of one; its kind picks the colour defaults.
    void readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) override;
    void readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a layout.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    int getResourceType(const std::string& key);

protected:
    LayoutReader() = default;

    // The block's own XML walk over the element (attributes, then children); `extraAttribute` and
    // `extraChild` get what the block does not read.
    template <typename Attribute, typename Child>
    static void walkXml(const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder,
                        LayoutBackgroundXml& block, Attribute extraAttribute, Child extraChild) {
        for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
            if (!block.readAttribute(a->Name(), a->Value())) extraAttribute(a->Name(), a->Value());
        }
        for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
             child = child->NextSiblingElement()) {
            if (!extraChild(child)) block.readChild(child, builder);
        }
    }

    // Apply steps of the block: clipping, colours, image and the node colour (before a view's own
    // fields), then the common options and the size (after them). Fields 0 to 11 of every table of
    // the family sit where the layout table has them, so the views pass their tables as this one.
    void applyBackground(quillon::ui::Layout* layout, const qwb::LayoutOptions* options);
    void applyCommonAndSize(quillon::ui::Layout* layout, const qwb::LayoutOptions* options);
};

}  // namespace quillwork
