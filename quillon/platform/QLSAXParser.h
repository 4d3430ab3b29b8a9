#pragma once
// An event-style XML reader over tinyxml2: the whole document is read first, then walked in
// document order, delivering start (with attributes), text and end events to a delegator.
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class SAXDelegator {
public:
    virtual ~SAXDelegator() {}
    // atts: name 1, value 1, name 2, value 2, ..., nullptr; valid only during the call.
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

class SAXParser {
public:
    SAXParser();
    ~SAXParser();

    // Always true; the encoding is not used (the XML library reads UTF-8).
    bool init(const char* encoding);
    // Parses `size` bytes (need not be zero-terminated). Malformed input is not reported: the
    // nodes the library kept are walked. True unless no delegator is set.
    bool parse(const char* xmlData, size_t dataLength);
    // False, with no events, when the file (resolved through the search paths) gives no bytes.
    bool parse(const std::string& filename);
    void setDelegator(SAXDelegator* delegator);

    static void startElement(void* ctx, const char* name, const char** atts);
    static void endElement(void* ctx, const char* name);
    static void textHandler(void* ctx, const char* name, int len);

private:
    SAXDelegator* _delegator = nullptr;
};

NS_QL_END
