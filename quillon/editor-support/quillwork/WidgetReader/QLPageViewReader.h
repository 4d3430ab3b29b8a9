#pragma once
// quillwork::PageViewReader: page views: read, written and applied exactly as layouts (their
// table has the layout's twelve fields, made by the same builder); only the widget differs. The
// loader adds the entry's layout children as pages.
#include "quillon/editor-support/quillwork/WidgetReader/QLLayoutReader.h"

namespace qwb {
using PageViewOptions = LayoutOptions;
}

namespace quillwork {

class PageViewReader : public LayoutReader {
public:
    static PageViewReader* getInstance();
    static quillon::Ref* createInstance();

    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    PageViewReader() = default;
};

}  // namespace quillwork
