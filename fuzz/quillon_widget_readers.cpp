// The widget readers' old routes over any bytes. The first byte picks the form: 0 an old UI JSON
// document, anything else a binary JSON-like one. The whole document goes through the old UI
// property reader (every reader by the widgets' class names), and its root object through every
// widget reader on a widget of the reader's own kind and on a plain widget.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "fuzz/FuzzCheck.h"
#include "phone/gl/GLContext.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLGUIReader.h"
#include "quillon/editor-support/quillwork/QLWidgetPropertiesReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReaderProtocol.h"
#include "quillon/ui/UIWidget.h"

namespace {

const char* const kKinds[] = {"Layout", "ScrollView", "ListView", "PageView", "Slider", "Text",
                              "TextAtlas", "TextBMFont", "TextField", "Button", "ImageView", "Widget"};

// Each reader on a fresh widget of its kind, and on a plain widget, which a reader must leave
// to its common part.
void eachReader(const std::function<void(quillwork::WidgetReaderProtocol*, quillon::ui::Widget*)>& read) {
    for (const char* kind : kKinds) {
        auto* reader = quillwork::GUIReader::createReaderByClassName(std::string(kind) + "Reader");
        if (!reader) continue;
        if (quillon::ui::Widget* widget = quillwork::GUIReader::createWidgetByClassName(kind)) read(reader, widget);
        read(reader, quillon::ui::Widget::create());
    }
}

int countWidgets(quillon::Node* node) {
    int total = 1;
    for (quillon::Node* child : node->getChildren()) {
        if (dynamic_cast<quillon::ui::Widget*>(child)) total += countWidgets(child);
    }
    return total;
}

}  // namespace

// Widgets with images and texts compile shaders and make textures: a headless GL context stays
// current throughout, its limits known (a scroll view's bar needs a texture).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::shared_ptr<phone::GLContext> context = phone::GLContext::create();
    quillon::Configuration::getInstance()->gatherGPUInfo();
    quillwork::GUIReader::getInstance()->setFilePath("fuzz/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool json = data[0] == 0;
    std::unique_ptr<quillwork::WidgetPropertiesReader0300> properties(new quillwork::WidgetPropertiesReader0300());
    if (json) {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        if (!document.HasParseError()) {
            if (quillon::ui::Widget* root = properties->createWidgetFromJson(document, "fuzz/", "fuzz.json")) {
                FUZZ_CHECK(countWidgets(root) >= 1);
            }
            const rapidjson::Value& options =
                document.IsObject() && document.HasMember("options") ? document["options"] : document;
            eachReader([&](quillwork::WidgetReaderProtocol* reader, quillon::ui::Widget* widget) {
                reader->readJsonProperties(widget, options);
            });
        }
    } else {
        quillwork::BinaryJsonLoader loader;
        if (loader.readBinary(data + 1, size - 1) && loader.getRootNode()) {
            if (quillon::ui::Widget* root = properties->createWidgetFromBinary(&loader, loader.getRootNode(), "fuzz.qwb")) {
                FUZZ_CHECK(countWidgets(root) >= 1);
            }
            eachReader([&](quillwork::WidgetReaderProtocol* reader, quillon::ui::Widget* widget) {
                reader->readBinaryProperties(widget, &loader, loader.getRootNode());
            });
        }
    }
    quillon::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
