// Typed notifications: the payload reaches observers as itself, a record's address is the
// sender, and a post of the name carrying something else reaches no observer and says so in a
// line naming the notification.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "app/Category/ZRTypedNotification.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"

namespace {

struct Record {
    int value = 0;
};
constexpr ZRTypedNotification<std::shared_ptr<Record>> kRecordNote{"ZRTypedNotificationTest.record"};

class ZRTypedNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        phone::Logger::shared().addCallbackSink([this](phone::Logger::Level level, const std::string& m) {
            if (level >= phone::Logger::Level::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        phone::NotificationCenter::defaultCenter().removeObserver(this);
        phone::Logger::shared().removeAllSinks();
    }
    std::vector<std::string> errors;
};

TEST_F(ZRTypedNotificationTest, ThePayloadArrivesAsItselfAndAnotherTypeIsRefusedAloud) {
    std::vector<int> got;
    ZRObserverGuard guard;
    guard.observe(kRecordNote, [&](const std::shared_ptr<Record>& r) { got.push_back(r ? r->value : -1); });
    const void* sender = nullptr;
    kRecordNote.observe([&](const std::shared_ptr<Record>&) {}, nullptr, this);
    phone::NotificationCenter::defaultCenter().addObserver(
        kRecordNote.name(), [&](const phone::Notification& n) { sender = n.sender; }, nullptr, this);

    auto record = std::make_shared<Record>();
    record->value = 7;
    kRecordNote.post(record);
    kRecordNote.post(nullptr);
    EXPECT_EQ(got, (std::vector<int>{7, -1}));
    EXPECT_EQ(sender, nullptr);  // the last post's: no record
    kRecordNote.post(record);
    EXPECT_EQ(sender, record.get());
    EXPECT_TRUE(errors.empty());

    // By name, with the record itself rather than its shared pointer: no typed observer gets it.
    got.clear();
    phone::NotificationCenter::defaultCenter().post(kRecordNote.name(), std::any(*record));
    EXPECT_TRUE(got.empty());
    ASSERT_EQ(errors.size(), 2u);  // once per typed observer
    EXPECT_NE(errors[0].find("ZRTypedNotificationTest.record"), std::string::npos) << errors[0];
}

}  // namespace
