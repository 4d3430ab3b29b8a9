#pragma once
// quillwork::ScrollViewReader: scroll views: a layout's background and clipping with the inner
// container's size, the scroll direction and bouncing (qwb::ScrollViewOptions). The list view
// reader derives from it.
#include "quillon/editor-support/quillwork/WidgetReader/QLLayoutReader.h"
#include "quillon/ui/UIScrollView.h"

namespace quillwork {

class ScrollViewReader : public LayoutReader {
public:
    static ScrollViewReader* getInstance();
    static quillon::Ref* createInstance();

    // The widget must be a scroll view or a kind of one.
    void readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) override;
    void readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a scroll view.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

protected:
    ScrollViewReader() = default;
};

// A stored direction number as the view's direction; numbers beyond the four scroll nowhere.
quillon::ui::ScrollView::Direction scrollDirectionOf(int value);

}  // namespace quillwork
