#pragma once
// quillwork::WidgetReader: the reader of plain widgets and the base of every widget reader. It
// owns what all widgets share (name, tags, transform, size and position types, colour, flips,
// layout parameter and settings, callbacks) for the four inputs: old JSON UI objects, nodes of
// the old binary JSON-like documents, editor XML (to the common qwb::NodeOptions table) and that
// table applied to a widget.
//
// A binary JSON-like pass collects some basic properties in the reader's own instance and applies
// them at its end; two passes of one reader must not interleave.
#include <functional>
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLTypes.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReaderProtocol.h"
#include "quillon/math/QLVec2.h"

namespace quillwork {

class WidgetReader : public quillon::Ref, public WidgetReaderProtocol, public NodeReaderProtocol {
public:
    static WidgetReader* getInstance();
    static quillon::Ref* createInstance();

    void readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) override;
    virtual void readJsonColorProperties(quillon::ui::Widget* widget, const rapidjson::Value& options);
    void readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) override;

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a widget.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    void captureBasicProperties(quillon::ui::Widget* widget);
    void applyBasicProperties(quillon::ui::Widget* widget);

    // The path of an image reference of the old formats: type 0 joined to the UI file's folder,
    // type 1 a sprite-frame name; another type logs "invalid TextureResType!!!" and gives "".
    std::string getResourcePath(const rapidjson::Value& dict, const std::string& key, int resourceType);
    std::string getResourcePath(BinaryJsonLoader* loader, BinaryJsonNode* node, int resourceType);

protected:
    WidgetReader();

    // One common key of the binary JSON-like format; false when the key is not one of them.
    bool readBinaryCommonKey(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* child);
    // One of the keys collected for applyBasicProperties ("opacity", "colorR/G/B", "anchorPointX/Y")
    // or a flip applied at once; false for any other key.
    bool readBinaryColorKey(quillon::ui::Widget* widget, const std::string& key, const char* value);
    std::string resourcePathOfType(const std::string& name, int resourceType);

    std::function<int(const char*)> textToInt;
    std::function<bool(const char*)> textToBool;
    std::function<float(const char*)> textToFloat;

    float _sizePercentX = 0, _sizePercentY = 0;
    float _positionPercentX = 0, _positionPercentY = 0;
    float _width = 0, _height = 0;
    quillon::Color3B _color{0, 0, 0};
    int _opacity = 255;
    quillon::Vec2 _position;
    bool _adaptScreen = false;
    quillon::Vec2 _savedAnchorPoint;
};

}  // namespace quillwork
