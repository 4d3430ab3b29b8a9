/*
 * Replays a parsed tinyxml2 document as start, text and end events. parse builds the tree, then a
 * visitor calls the static handlers with the parser itself as the untyped context; these cast it
 * back and forward the event to its delegator. The delegator is a borrowed pointer that must be
 * set before parse and stay alive until it returns.
 */
#include "quillon/platform/QLSAXParser.h"

#include <tinyxml2.h>

#include <cstring>
#include <vector>

#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

// Turns each visited node into the parser's events (the name keeps its historic spelling).
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    XmlSaxHander() = default;
    ~XmlSaxHander() override = default;

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute) override {
        // Flattens the attributes into name and value pairs: two attributes give five entries, and
        // an element without attributes gives just the closing null. The strings belong to the
        // document, so the vector holds pointers, not copies.
        std::vector<const char*> attsVector;
        for (const tinyxml2::XMLAttribute* attrib = firstAttribute; attrib; attrib = attrib->Next()) {
            attsVector.push_back(attrib->Name());
            attsVector.push_back(attrib->Value());
        }
        attsVector.push_back(nullptr);
        SAXParser::startElement(_ccsaxParserImp, element.Value(), attsVector.data());
        // A false result would make tinyxml2 skip the element's children.
        return true;
    }
    bool VisitExit(const tinyxml2::XMLElement& element) override {
        SAXParser::endElement(_ccsaxParserImp, element.Value());
        return true;
    }
    bool Visit(const tinyxml2::XMLText& text) override {
        SAXParser::textHandler(_ccsaxParserImp, text.Value(), int(std::strlen(text.Value())));
        return true;
    }
    bool Visit(const tinyxml2::XMLUnknown&) override { return true; }

    void setParser(SAXParser* parser) { _ccsaxParserImp = parser; }

private:
    SAXParser* _ccsaxParserImp = nullptr;
};

SAXParser::SAXParser() = default;
SAXParser::~SAXParser() = default;

bool SAXParser::init(const char*) { return true; }

bool SAXParser::parse(const char* xmlData, size_t dataLength) {
    // Events go to the delegator without a test, so a parser without one delivers nothing.
    if (!_delegator) return false;
    // Entity decoding is on, so text and attribute values arrive with character references already
    // resolved.
    tinyxml2::XMLDocument tinyDoc(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyDoc.Parse(xmlData, dataLength);
    XmlSaxHander printer;
    printer.setParser(this);
    return tinyDoc.Accept(&printer);
}

bool SAXParser::parse(const std::string& filename) {
    Data data = FileUtils::getInstance()->getDataFromFile(filename);
    if (data.isNull()) return false;
    return parse(reinterpret_cast<const char*>(data.getBytes()), size_t(data.getSize()));
}

void SAXParser::startElement(void* ctx, const char* name, const char** atts) {
    static_cast<SAXParser*>(ctx)->_delegator->startElement(ctx, name, atts);
}

void SAXParser::endElement(void* ctx, const char* name) {
    static_cast<SAXParser*>(ctx)->_delegator->endElement(ctx, name);
}

void SAXParser::textHandler(void* ctx, const char* name, int len) {
    static_cast<SAXParser*>(ctx)->_delegator->textHandler(ctx, name, len);
}

void SAXParser::setDelegator(SAXDelegator* delegator) { _delegator = delegator; }

NS_QL_END
