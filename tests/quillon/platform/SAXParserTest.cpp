// The SAX parser's events for documents read by tinyxml2.
#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "quillon/platform/QLSAXParser.h"

using namespace quillon;
using namespace platform_test;

namespace {

// Turns each event into one line of text, so a whole run can be compared at once. The text is
// copied, which lets it outlive the parser that passed the pointers.
class Recorder : public SAXDelegator {
public:
    void startElement(void* ctx, const char* name, const char** atts) override {
        std::string e = std::string("start ") + name;
        // Names and values alternate and a null name ends them, so the array must exist even for
        // an element without attributes.
        for (const char** a = atts; *a; a += 2) e += std::string(" ") + a[0] + "=" + a[1];
        events.push_back(e);
        contexts.push_back(ctx);
    }
    void endElement(void*, const char* name) override { events.push_back(std::string("end ") + name); }
    void textHandler(void*, const char* s, int len) override {
        events.push_back("text[" + std::to_string(len) + "] " + std::string(s, size_t(len)));
    }
    std::vector<std::string> events;
    std::vector<void*> contexts;
};

using Events = std::vector<std::string>;

// Without `len` the whole string is parsed. A true result is expected on every call, malformed
// input included.
Events parse(const std::string& xml, size_t len = std::string::npos) {
    SAXParser parser;
    Recorder r;
    EXPECT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&r);
    EXPECT_TRUE(parser.parse(xml.data(), len == std::string::npos ? xml.size() : len));
    return r.events;
}

}  // namespace

TEST(SAXParser, EventsInDocumentOrder) {
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<!-- comment -->\n"
        "<map version=\"1.0\" w=\"10\">\n  <tileset name=\"t\"/>\n  <p>a &amp; b</p>\n"
        "  <d><![CDATA[x<y]]></d>\n  <q>line1\nline2</q>\n</map>";
    // The declaration, the comment and the white space between elements give no events. An empty
    // element still gives a start and an end, and the length counts decoded text: "a &amp; b"
    // arrives as 5 bytes.
    EXPECT_EQ(parse(xml), (Events{"start map version=1.0 w=10", "start tileset name=t", "end tileset", "start p",
                                  "text[5] a & b", "end p", "start d", "text[3] x<y", "end d", "start q",
                                  "text[11] line1\nline2", "end q", "end map"}));
}

TEST(SAXParser, ContextIsTheParserAndPrefixesAndMalformedInput) {
    SAXParser parser;
    Recorder r;
    parser.setDelegator(&r);
    // Works without a call to init().
    parser.parse("<a/>", 4);
    ASSERT_EQ(r.contexts.size(), 1u);
    EXPECT_EQ(r.contexts[0], &parser);

    // Only the given length is read.
    EXPECT_EQ(parse("<a></a><b/>", 7), (Events{"start a", "end a"}));
    // Malformed input is not reported; parse still answers true.
    parse("<a><b></a>");
}

TEST_F(PlatformTest, SAXParserReadsFilesThroughTheSearchPaths) {
    writeFile(bundle + "/maps/m.tmx", "<map><layer/></map>");
    SAXParser parser;
    Recorder r;
    parser.setDelegator(&r);
    // A lone std::string is taken as a file name, while a pointer with a length is taken as the
    // document itself.
    EXPECT_TRUE(parser.parse(std::string("maps/m.tmx")));
    EXPECT_EQ(r.events, (Events{"start map", "start layer", "end layer", "end map"}));

    Recorder none;
    parser.setDelegator(&none);
    LogLines log;
    // Unlike malformed text, a file that cannot be found is reported, and the new delegator hears
    // nothing.
    EXPECT_FALSE(parser.parse(std::string("maps/missing.tmx")));
    EXPECT_TRUE(none.events.empty());
}
