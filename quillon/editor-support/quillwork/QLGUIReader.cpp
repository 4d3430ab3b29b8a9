#include "quillon/editor-support/quillwork/QLGUIReader.h"

#include <utility>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLButtonReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLCheckBoxReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLImageViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLLoadingBarReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLLayoutReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLScrollViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLListViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLPageViewReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSliderReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextAtlasReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextBMFontReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLTextFieldReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReaderProtocol.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UICheckBox.h"
#include "quillon/ui/UIImageView.h"
#include "quillon/ui/UILoadingBar.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIText.h"
#include "quillon/ui/UIScrollView.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UISlider.h"
#include "quillon/ui/UITextAtlas.h"
#include "quillon/ui/UITextBMFont.h"
#include "quillon/ui/UITextField.h"
#include "quillon/ui/UIWidget.h"

namespace quillwork {

GUIReader* GUIReader::getInstance() {
    static GUIReader* instance = new GUIReader();
    return instance;
}

GUIReader::GUIReader() {
    // Only makes sure the names are there: every class registers itself at start-up too. The
    // readers, then the widgets.
    const std::pair<const char*, quillon::ObjectFactory::Instance> entries[] = {
        {"ButtonReader", &ButtonReader::createInstance},
        {"CheckBoxReader", &CheckBoxReader::createInstance},
        {"SliderReader", &SliderReader::createInstance},
        {"ImageViewReader", &ImageViewReader::createInstance},
        {"LoadingBarReader", &LoadingBarReader::createInstance},
        {"TextAtlasReader", &TextAtlasReader::createInstance},
        {"TextReader", &TextReader::createInstance},
        {"TextBMFontReader", &TextBMFontReader::createInstance},
        {"TextFieldReader", &TextFieldReader::createInstance},
        {"LayoutReader", &LayoutReader::createInstance},
        {"PageViewReader", &PageViewReader::createInstance},
        {"ScrollViewReader", &ScrollViewReader::createInstance},
        {"ListViewReader", &ListViewReader::createInstance},
        {"Button", &quillon::ui::Button::createInstance},
        {"CheckBox", &quillon::ui::CheckBox::createInstance},
        {"ImageView", &quillon::ui::ImageView::createInstance},
        {"Text", &quillon::ui::Text::createInstance},
        {"TextAtlas", &quillon::ui::TextAtlas::createInstance},
        {"TextBMFont", &quillon::ui::TextBMFont::createInstance},
        {"LoadingBar", &quillon::ui::LoadingBar::createInstance},
        {"Slider", &quillon::ui::Slider::createInstance},
        {"TextField", &quillon::ui::TextField::createInstance},
        {"Layout", &quillon::ui::Layout::createInstance},
        {"ListView", &quillon::ui::ListView::createInstance},
        {"PageView", &quillon::ui::PageView::createInstance},
        {"ScrollView", &quillon::ui::ScrollView::createInstance},
    };
    for (const auto& entry : entries) quillon::ObjectFactory::TypeEntry(entry.first, entry.second);
}

void GUIReader::storeFileDesignSize(const std::string& fileName, const quillon::Size& size) {
    _fileDesignSizes[fileName + "width"] = quillon::Value(size.width);
    _fileDesignSizes[fileName + "height"] = quillon::Value(size.height);
}

quillon::Size GUIReader::getFileDesignSize(const std::string& fileName) const {
    auto width = _fileDesignSizes.find(fileName + "width");
    auto height = _fileDesignSizes.find(fileName + "height");
    if (width == _fileDesignSizes.end() || height == _fileDesignSizes.end()) return quillon::Size();
    return quillon::Size(width->second.asFloat(), height->second.asFloat());
}

void GUIReader::registerTypeAndCallBack(const std::string& classType, quillon::Ref* object,
                                        const ParseCallback& callback) {
    _mapObject[classType] = object;
    _mapParseSelector[classType] = callback;
}

GUIReader::ParseCallback GUIReader::getParseCallback(const std::string& classType) const {
    auto found = _mapParseSelector.find(classType);
    return found == _mapParseSelector.end() ? ParseCallback() : found->second;
}

quillon::Ref* GUIReader::getParseObject(const std::string& classType) const {
    auto found = _mapObject.find(classType);
    return found == _mapObject.end() ? nullptr : found->second;
}

std::string GUIReader::getLegacyWidgetClassName(const std::string& name) {
    return quillon::QWLoader::getLegacyWidgetClassName(name);
}

std::string GUIReader::getReaderClassNameForClass(const std::string& name) {
    return getLegacyWidgetClassName(name) + "Reader";
}

std::string GUIReader::getReaderClassNameForWidget(quillon::ui::Widget* widget) {
    return quillon::QWLoader::getReaderClassNameForWidget(widget);
}

quillon::ui::Widget* GUIReader::createWidgetByClassName(const std::string& name) {
    quillon::Ref* object = quillon::ObjectFactory::getInstance()->createObject(getLegacyWidgetClassName(name));
    return dynamic_cast<quillon::ui::Widget*>(object);
}

WidgetReaderProtocol* GUIReader::createReaderByClassName(const std::string& readerName) {
    return dynamic_cast<WidgetReaderProtocol*>(quillon::ObjectFactory::getInstance()->createObject(readerName));
}

}  // namespace quillwork
