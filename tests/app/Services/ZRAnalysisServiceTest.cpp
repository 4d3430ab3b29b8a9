/*
 * Checks the fixed list of event identifiers and the way events pass from the analytics service
 * into the log of the shared client. The fixture gives that client a log file in a temporary
 * folder and sets the run loop to a virtual clock, so event times can be compared exactly. An
 * event recorded before the client starts is held back and later stands in the log ahead of those
 * that follow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "app/Services/ZRAnalysisService.h"
#include "phone/foundation/RunLoop.h"
#include "phone/services/AnalyticsClient.h"

namespace {

class ZRAnalysisServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("zr-analytics-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        phone::RunLoop::main().useVirtualClock(1700000000);
        auto& client = phone::AnalyticsClient::shared();
        client.reset();
        client.setLogPath((dir_ / "events.log").string());
    }
    void TearDown() override {
        phone::AnalyticsClient::shared().reset();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(ZRAnalysisServiceTest, TheFixedListHoldsThirtyEightDistinctSnakeCaseIdentifiers) {
    const auto& ids = ZRAnalysisService::eventIdentifiers();
    EXPECT_EQ(ids.size(), 38u);
    // A set drops duplicates, so equal sizes mean that no identifier occurs twice.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    for (const auto& id : ids) EXPECT_TRUE(std::regex_match(id, std::regex("[a-z0-9]+(_[a-z0-9]+)*"))) << id;
}

TEST_F(ZRAnalysisServiceTest, EventsReachTheClientsLogInOrderOnceItStarted) {
    auto& client = phone::AnalyticsClient::shared();
    auto& service = ZRAnalysisService::sharedService();
    service.recordEvent(ZRAnalysisEvent::CalendarGoButtonClick);  // before the launch configured it
    EXPECT_TRUE(client.loggedEvents().empty());

    client.start({"a1b2c3d4e5f60718293a4b5c", 1, ""});
    phone::RunLoop::main().advance(2.5);
    service.recordEvent("calendar_punch_walk_card");
    service.recordEvent("not_an_event");

    auto events = client.loggedEvents();
    // Three recordings leave two entries: the name that is not an event is dropped.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "calendar_go_button_click");
    EXPECT_DOUBLE_EQ(events[0]["time"].get<double>(), 1700000000);
    EXPECT_EQ(events[1]["event"], "calendar_punch_walk_card");
    EXPECT_DOUBLE_EQ(events[1]["time"].get<double>(), 1700000002.5);
    // The application key stays out of the log.
    for (const auto& e : events) EXPECT_EQ(e.dump().find("a1b2c3d4"), std::string::npos);
}
