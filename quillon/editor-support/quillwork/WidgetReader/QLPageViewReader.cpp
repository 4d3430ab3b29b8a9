/*
 * Creates the page view widget and passes it through the inherited applyOptions, so the shared
 * layout code fills it; if the widget cannot be created, null is returned with nothing applied.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLPageViewReader.h"

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/ui/UIPageView.h"

namespace quillwork {

QUILLWORK_REGISTER_READER(PageViewReader)

quillon::Node* PageViewReader::createNodeFromOptions(const flatbuffers::Table* options) {
    quillon::ui::PageView* pageView = quillon::ui::PageView::create();
    if (pageView) applyOptions(pageView, options);
    return pageView;
}

}  // namespace quillwork
