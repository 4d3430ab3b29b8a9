#pragma once
// quillwork::TextReader: text labels (also stored as "Label" and "TextArea"): the text, a font
// file or a system font name, size, text area, alignments, outline, shadow, and the text colour,
// which on the table path comes from the common options without tinting the node
// (qwb::TextOptions).
#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReader.h"

namespace quillwork {

class TextReader : public WidgetReader {
public:
    static TextReader* getInstance();
    static quillon::Ref* createInstance();

    void readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) override;
    void readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a text.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

protected:
    TextReader() = default;
};

// The font of the old formats: the UI file's folder joined to the name when that file exists,
// else the name itself as a system font (a name that climbs out of the folder is neither).
std::string oldFormatFontName(const std::string& name);

}  // namespace quillwork
