/*
 * Checks that a plist is found by its bare name in the bundle roots and read as a dictionary, and
 * that a failed lookup gives nothing plus one logged error. The fixture swaps two pieces of
 * process-wide state, the bundle roots and the logger's sinks, so SetUp and TearDown have to
 * mirror each other. The tests write their resources in between with put().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Category/DictionaryHelper.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"

using phone::Json;

namespace {

// A temporary bundle root with a few plist resources; the previous roots come back afterwards.
class DictionaryWithNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zestrel-bundle-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so root is taken from tmpl only
        // after the call.
        ASSERT_TRUE(::mkdtemp(tmpl.data()));
        root = tmpl;
        saved = phone::AppFolders::bundleRoots();
        phone::AppFolders::setBundleRoots({root});
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addCallbackSink([this](phone::Logger::Level level, const std::string& m) {
            if (level >= phone::Logger::Level::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        // The callback sink holds this, so it has to go before the fixture does.
        phone::Logger::shared().removeAllSinks();
        phone::Logger::shared().addConsoleSink();
        phone::AppFolders::setBundleRoots(saved);
        std::filesystem::remove_all(root);
    }
    void put(const std::string& name, const std::string& body) {
        std::ofstream(root + "/" + name) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                                         << body << "</plist>\n";
    }

    std::string root;
    std::vector<std::string> saved;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(DictionaryWithNameTest, ReadsTheNamedPlistResourceAsADictionary) {
    put("food.plist", "<dict><key>米饭</key><integer>116</integer><key>apple</key><real>0.52</real>"
                      "<key>tags</key><array><string>主食</string></array></dict>");
    auto d = DictionaryHelper::dictionaryWithName("food");
    ASSERT_TRUE(d);
    // The text also pins key order: 米饭 stays first as in the file, where sorted keys would start
    // with apple.
    EXPECT_EQ(d->dump(), R"({"米饭":116,"apple":0.52,"tags":["主食"]})");
    EXPECT_TRUE(errors.empty());
}

TEST_F(DictionaryWithNameTest, MissingMalformedOrNonDictionaryResourcesGiveNothingAndLog) {
    put("list.plist", "<array><string>a</string></array>");
    // A key with no value after it makes this dictionary malformed.
    put("broken.plist", "<dict><key>a</key></dict>");
    // Right base name, wrong extension: the logged error is still expected to name other.plist.
    std::ofstream(root + "/other.json") << "{}";
    for (const char* name : {"absent", "list", "broken", "other"}) {
        errors.clear();
        EXPECT_FALSE(DictionaryHelper::dictionaryWithName(name)) << name;
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].find(std::string(name) + ".plist"), std::string::npos) << errors[0];
    }
}
