// Files a kill left in the user's folder, through the app's real start: the temporaries of files
// written whole that a write killed before its rename left are removed when the folder is opened,
// whether or not the screen that reads the file is ever opened; nothing else is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Foundation/ZRIntroductionView.h"
#include "app/Services/ZRGameMapService.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/UserDefaults.h"
#include "tests/app/Shell/AppStartFixture.h"
#include "tests/support/CardPaths.h"

class LeftoverFilesTest : public AppDelegateTest {};

TEST_F(LeftoverFilesTest, HalfWrittenCopiesOfAnotherProcessAreRemovedWhenTheUsersFolderOpens) {
    phone::UserDefaults::standard().setString(ZRIntroductionView::kVersionKey, ZRIntroductionView::kVersion);
    zestrel::testing::seedCardHistory(api, "u2001",
                                      ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-86400)), 3);
    const std::string folder = root + "/Documents/u2001";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(folder + "/" + name, std::ios::binary) << text; };
    const std::string info = ZRGameMapService::kInfoFileName;
    write(info, "{\"mapInfo\":{\"cityId\":12}}");
    // What kills during a save leave: the game's state and the route's city list, half written.
    const std::vector<std::string> leftovers{info + ".tmp-999999-3", std::string(ZRGameMapService::kCityInfoFileName) + ".tmp-1-0"};
    for (const auto& name : leftovers) write(name, "{\"mapIn");
    // Not of that pattern: kept.
    const std::vector<std::string> others{info + ".tmp-notes", info + ".tmp-12", "route.tmp"};
    for (const auto& name : others) write(name, "x");

    storeDemoUser();
    launch();
    advance(1.5);
    ASSERT_TRUE(homeScreen()) << "at the home, the game map never opened";
    ASSERT_TRUE(requestsAnswered());
    for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(folder + "/" + name)) << name;
    for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name;
    // The file itself stays (the home's route reply writes it anew, whole).
    EXPECT_TRUE(phone::Json::parse(phone::AppFolders::readFile(folder + "/" + info), nullptr, false).is_object());
    stopApp();
}
