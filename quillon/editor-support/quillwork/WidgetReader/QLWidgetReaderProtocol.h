#pragma once
// quillwork::WidgetReaderProtocol: what a widget reader offers the older UI files: a widget's
// properties from an old JSON "options" object, or from a node of the binary JSON-like document.
#include <rapidjson/document.h>

namespace quillon::ui {
class Widget;
}

namespace quillwork {

class BinaryJsonLoader;
class BinaryJsonNode;

class WidgetReaderProtocol {
public:
    WidgetReaderProtocol() = default;
    virtual ~WidgetReaderProtocol() = default;

    virtual void readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) = 0;
    virtual void readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader,
                                      BinaryJsonNode* node) = 0;
};

}  // namespace quillwork
