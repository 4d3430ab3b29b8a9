#include "quillon/editor-support/quillwork/WidgetReader/QLPageViewReader.h"

#include "quillon/base/QLObjectFactory.h"
#include "quillon/ui/UIPageView.h"

namespace quillwork {

namespace {
const quillon::ObjectFactory::TypeEntry pageViewReaderTypeEntry("PageViewReader", &PageViewReader::createInstance);
}

PageViewReader* PageViewReader::getInstance() {
    static PageViewReader* instance = new PageViewReader();
    return instance;
}

quillon::Ref* PageViewReader::createInstance() {
    return getInstance();
}

quillon::Node* PageViewReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::ui::PageView* pageView = quillon::ui::PageView::create();
    if (pageView) applyOptions(pageView, options);
    return pageView;
}

}  // namespace quillwork
