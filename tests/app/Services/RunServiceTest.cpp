// A run's bookkeeping and its service: points, totals and splits as the fixes come; the saves of
// a run under way, its end under the one 100 m rule; storing with the run card, the upload and its
// retry; deletion of every record of a run; the total distance; samples found on the device first.
// The whole road once, from the recorded 5 km sample run replayed through the location source
// to the stored run and its card.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Running/ZRRunMaMapData.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Services/ZRRunningLocationManager.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRTempRunningGPSInfo.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRConvertGPSData.h"
#include "phone/sensors/GpxTrack.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/Running/RunTrackTestSupport.h"
#include "tests/app/Services/BodyFixture.h"
#include "tests/support/FullDisk.h"

namespace {

using zrtest::fixAt;

ZRLocation keptFix(double east, double t, bool dashed = false) {
    ZRLocation l(fixAt(east, t));
    l.lineDash = dashed;
    return l;
}

class RunData : public zestrel::testing::BodyTest {
protected:
    ZRRunService& service = ZRRunService::sharedService();
    // A finished run of `metres` straight east, saved once while it ran.
    std::shared_ptr<ZRRunMaMapData> runOf(double metres) {
        auto data = std::make_shared<ZRRunMaMapData>();
        double t = 0;
        for (double m = 0; m <= metres + 1e-9; m += 10, t += 4) data->addDataWithLocation(keptFix(m, t), t);
        service.addTempRunningResultToDB(data->getRunResult(true));
        data->updateRunResult(false);
        return data;
    }
    size_t stored(const std::string& resultId) {
        auto s = store();
        return s->objects<ZRRunningResult>().where("resultId == %@", resultId).count() +
               s->objects<ZRRunningGPSInfo>().where("resultId == %@", resultId).count() +
               s->objects<ZRRunningPerKMInfo>().where("resultId == %@", resultId).count() +
               s->objects<ZRRunningInDoorInfo>().where("resultId == %@", resultId).count() +
               s->objects<ZRTempRunningGPSInfo>().where("resultId == %@", resultId).count();
    }
};

TEST_F(RunData, CountedStepsAddUpAndDashedOnesOnlyMoveTheTrack) {
    ZRRunMaMapData data;
    // 15 m in 5 s, a 40 m dashed step while paused, then 12 m: the totals of the counted steps.
    data.addDataWithLocation(keptFix(0, 0), 0);
    data.addDataWithLocation(keptFix(15, 5), 5);
    data.addDataWithLocation(keptFix(55, 20, true), 5);
    data.addDataWithLocation(keptFix(67, 27), 12);
    ASSERT_EQ(data.gpsArray.size(), 4u);
    EXPECT_NEAR(data.totalDistance, 27, 0.01);
    EXPECT_EQ(data.totalTime, 12);
    const auto& p = data.gpsArray;
    EXPECT_EQ(p[0]->toStartDistance, 0);
    EXPECT_EQ(p[0]->currentSpeed, 0);
    EXPECT_NEAR(p[1]->currentSpeed, 3, 0.01);
    EXPECT_FALSE(p[2]->isGPSEnable);
    EXPECT_NEAR(p[2]->toStartDistance, 15, 0.01);
    EXPECT_EQ(p[2]->toStartCostTime, 5);
    EXPECT_NEAR(p[3]->currentSpeed, 12.0 / 7, 0.01);
    EXPECT_NEAR(p[3]->toStartDistance, 27, 0.01);
    EXPECT_NEAR(data.maxSpeed, 3, 0.01);  // the dashed step's 40 m "in 0 s" is no speed
    EXPECT_GT(data.kcal, 0);  // the fixture's user weighs something
    EXPECT_EQ(data.endTime, zrtest::kRunT0 + 27);
    EXPECT_EQ(data.lastLocation->coordinate, fixAt(67, 27).coordinate);
    EXPECT_EQ(data.excludePaceTime, 0);  // a pause's dashed step: the clock stood still
}

// The same run with its dashed step made a jump 5 s on the clock (the runner ran on, the track
// lost it): the run's time is still the clock's at the last solid point; the jump's seconds are
// left out of the pace only, once, however many jumps the stretch holds.
TEST_F(RunData, AJumpsSecondsStayTheRunsTimeAndLeaveThePace) {
    for (bool twoJumps : {false, true}) {
        SCOPED_TRACE(twoJumps ? "two jumps" : "one jump");
        ZRRunMaMapData data;
        data.addDataWithLocation(keptFix(0, 0), 0);
        data.addDataWithLocation(keptFix(15, 5), 5);
        if (twoJumps) data.addDataWithLocation(keptFix(2015, 8, true), 8);
        data.addDataWithLocation(keptFix(4055, 10, true), 10);
        data.addDataWithLocation(keptFix(4067, 12), 12);
        EXPECT_NEAR(data.totalDistance, 27, 0.01);
        EXPECT_EQ(data.totalTime, 12);
        EXPECT_EQ(data.gpsArray.back()->toStartCostTime, 12);
        EXPECT_EQ(data.excludePaceTime, 5);
        EXPECT_EQ(data.paceTime(), 7);
        EXPECT_EQ(data.getRunResult(false)->totalTime, 12);
    }
    // Before the next solid point counts them, the left-out seconds take nothing off the pace.
    ZRRunMaMapData data;
    data.addDataWithLocation(keptFix(0, 0), 0);
    data.addDataWithLocation(keptFix(300, 60), 60);
    data.addDataWithLocation(keptFix(2300, 70, true), 70);
    EXPECT_EQ(data.paceTime(), 60);
    EXPECT_EQ(data.runPace(), ZRConvertGPSData::paceSpeed(300, 60));
}

// A fix whose counted time lies before the last one's (a track whose times run back) counts no
// time and no energy: its step of -2,000 s made the run last -1,999 s and burn -40 kcal.
TEST_F(RunData, AFixCountedBeforeTheLastCountsNoTime) {
    ZRRunMaMapData data;
    data.addDataWithLocation(keptFix(0, 0), 0);
    data.addDataWithLocation(keptFix(15, 5), 5);
    const double kcal = data.kcal;
    data.addDataWithLocation(keptFix(30, 6), -1995);
    EXPECT_EQ(data.totalTime, 5);
    EXPECT_EQ(data.kcal, kcal);
    EXPECT_NEAR(data.totalDistance, 30, 0.01) << "the way run still counts";
    EXPECT_EQ(data.gpsArray.back()->currentSpeed, 0);
    EXPECT_EQ(data.gpsArray.back()->currentCostEnergy, 0);
    data.addDataWithLocation(keptFix(45, 10), 10);
    EXPECT_EQ(data.totalTime, 10);
    EXPECT_GT(data.kcal, kcal);
    auto result = data.getRunResult(false);
    EXPECT_EQ(result->totalTime, 10);
    EXPECT_GT(result->kcal, 0);
}

TEST_F(RunData, SplitsComeAtEveryWholeKilometre) {
    ZRRunMaMapData data;
    data.addDataWithLocation(keptFix(0, 0), 0);
    data.addDataWithLocation(keptFix(999.9, 300), 300);
    EXPECT_TRUE(data.kmArray.empty());
    data.addDataWithLocation(keptFix(1000.05, 301), 301);
    ASSERT_EQ(data.kmArray.size(), 1u);
    EXPECT_EQ(data.kmArray[0]->kmNumber, 1000);
    EXPECT_EQ(data.kmArray[0]->costTime, 301);
    data.addDataWithLocation(keptFix(2000.1, 650), 650);
    ASSERT_EQ(data.kmArray.size(), 2u);
    EXPECT_EQ(data.kmArray[1]->costTime, 650 - 301);
    EXPECT_NEAR(data.kmArray[1]->speedPerKM, 2000.1 / 650, 0.01);
    EXPECT_EQ(data.kmArray[1]->startTime, data.startTime * 1000);
    EXPECT_EQ(data.kmArray[1]->endTime, (zrtest::kRunT0 + 650) * 1000);
    EXPECT_EQ(data.runPace(), "05'24\"");  // 650 s for 2.0001 km
    EXPECT_FALSE(ZRRunMaMapData::splitSubArrayFrom(2, data.kmArray));
    EXPECT_EQ(ZRRunMaMapData::splitSubArrayFrom(1, data.kmArray)->size(), 1u);
}

TEST_F(RunData, SavesWriteOnlyNewPointsAndAResumedRunGoesOnFromItsTotals) {
    ZRRunMaMapData data;
    for (int i = 0; i < 5; ++i) data.addDataWithLocation(keptFix(i * 10, i * 4), i * 4);
    auto first = data.getRunResult(true);
    EXPECT_EQ(first->uploadStatus, ZRUploadStatus::kUploading);
    EXPECT_EQ(first->gpsRecords.size(), 5u);
    service.addTempRunningResultToDB(first);
    for (int i = 5; i < 8; ++i) data.addDataWithLocation(keptFix(i * 10, i * 4), i * 4);
    data.updateRunResult(true);
    EXPECT_EQ(store()->objects<ZRRunningGPSInfo>().where("resultId == %@", data.resultId).count(), 8u);

    // The app ends; the home screen finds the unfinished run and the run goes on from it.
    auto temp = service.getTempRunningResult();
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->resultId, data.resultId);
    EXPECT_NEAR(temp->distance, 0.07, 1e-6);
    ZRRunMaMapData resumed(temp);
    EXPECT_EQ(resumed.gpsIndex, 8);
    resumed.addDataWithLocation(keptFix(500, 100), 40);  // the first fix after resuming adds nothing
    EXPECT_NEAR(resumed.totalDistance, 70, 0.01);
    EXPECT_EQ(resumed.totalTime, 28);
    resumed.addDataWithLocation(keptFix(510, 104), 44);
    EXPECT_NEAR(resumed.totalDistance, 80, 0.01);
}

TEST_F(RunData, OneHundredMetresIsTheOneRuleForARunThatCounts) {
    struct Case {
        double metres;
        bool counts;
    } cases[] = {{90, false}, {100, false}, {150, true}};
    for (const Case& c : cases) {
        auto data = runOf(c.metres);
        auto last = data->getLastResult();
        EXPECT_EQ(bool(last), c.counts) << c.metres;
        EXPECT_EQ(stored(data->resultId) > 0, c.counts) << c.metres << " m: kept records";
        EXPECT_EQ(ZRRunService::isLongEnough(c.metres), c.counts);
    }
}

TEST_F(RunData, DeletingARunDeletesEveryRecordOfIt) {
    auto data = runOf(150);
    auto id = data->resultId;
    auto fix = std::make_shared<ZRTempRunningGPSInfo>();
    fix->resultId = id;
    auto sample = std::make_shared<ZRRunningInDoorInfo>();
    sample->resultId = id;
    ZRDataService::sharedService().addObjects(std::vector<std::shared_ptr<phone::Object>>{fix, sample});
    auto other = runOf(150);
    auto result = service.getRunningResultByResultId(id);
    result->gpsRecords.clear();  // loaded or not, the records go
    service.deleteRunningResult(result);
    EXPECT_EQ(stored(id), 0u);
    EXPECT_GT(stored(other->resultId), 0u);
    service.deleteTempRunningResult(other->resultId);
    EXPECT_EQ(stored(other->resultId), 0u);
}

TEST_F(RunData, TheTotalDistanceAddsInDoublePrecision) {
    EXPECT_EQ(service.totalRunningKM(), "0.00");
    for (double km : {1.0, 1.195}) {
        auto r = std::make_shared<ZRRunningResult>();
        r->resultId = ZRDataService::newObjectUDID();
        r->distance = km;
        ZRDataService::sharedService().addObject(r);
    }
    EXPECT_EQ(service.totalRunningKM(), "2.20");
}

TEST_F(RunData, UploadStoresTheServerIdAndAFailedRetrySaysSo) {
    auto hudText = [] {
        phone::RunLoop::main().runPending();  // the toast is shown from the main queue
        return zestrel::testing::lastToastText();
    };
    zestrel::testing::forgetToastText();
    auto data = runOf(150);
    auto result = data->getLastResult();
    ASSERT_TRUE(result);
    api.failWithServerError(zestrel::testing::ApiDouble::api("card/result/run"), 2);
    std::vector<std::shared_ptr<ZRRunningResult>> finished;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        ZRRunService::kRetryUploadFinishNotification.name(), [&](const phone::Notification& n) {
            if (auto r = n.objectAs<std::shared_ptr<ZRRunningResult>>()) finished.push_back(*r);
        }));
    service.addRunningResult(result);
    ASSERT_TRUE(waitFor([&] { return finished.size() == 1; }));
    EXPECT_EQ(result->uploadStatus, ZRUploadStatus::kFailed);
    EXPECT_EQ(hudText(), "");  // the first upload fails silently
    auto card = ZRCardService::sharedService().getCardWithResultId(result->resultId);
    ASSERT_TRUE(card);
    card->runResult = result;
    service.uploadRunResultWithCard(card);
    ASSERT_TRUE(waitFor([&] { return finished.size() == 2; }));
    EXPECT_EQ(hudText(), ZRRunService::kRetryFailedText);
    service.uploadRunResultWithCard(card);
    ASSERT_TRUE(waitFor([&] { return finished.size() == 3; }));
    EXPECT_EQ(result->uploadStatus, ZRUploadStatus::kUploaded);
    EXPECT_FALSE(result->serverResultId.empty());
    EXPECT_TRUE(card->punchSucceed);
    EXPECT_EQ(api.requestsTo(zestrel::testing::ApiDouble::api("card/result/run")).size(), 3u);
}

// The server takes the run while the disk is full: its id cannot be kept. A retry keeps it once
// there is room instead of sending the run again, which would leave a second run on the server;
// the user hears of the refused save.
TEST_F(RunData, ARunTheServerTookIsNotSentAgainWhenTheDiskRefusedItsId) {
    zestrel::testing::forgetToastText();
    service.saveSucceeded();
    auto data = runOf(150);
    auto result = data->getLastResult();
    ASSERT_TRUE(result);
    int finished = 0;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        ZRRunService::kRetryUploadFinishNotification.name(), [&](const phone::Notification&) { ++finished; }));
    ASSERT_TRUE(service.addRunningResult(result));
    {
        zestrel::testing::FullDisk full;
        ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    }
    phone::RunLoop::main().runPending();
    EXPECT_EQ(zestrel::testing::lastToastText(), ZRRunService::kNotSavedText);
    EXPECT_NE(result->uploadStatus, ZRUploadStatus::kUploaded);
    EXPECT_TRUE(result->serverResultId.empty()) << "as stored";

    auto card = ZRCardService::sharedService().getCardWithResultId(result->resultId);
    ASSERT_TRUE(card);
    card->runResult = result;
    service.uploadRunResultWithCard(card);
    ASSERT_TRUE(waitFor([&] { return finished == 2; }));
    EXPECT_EQ(result->uploadStatus, ZRUploadStatus::kUploaded);
    EXPECT_FALSE(result->serverResultId.empty());
    EXPECT_TRUE(card->punchSucceed);
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(api.requestsTo(zestrel::testing::ApiDouble::api("card/result/run")).size(), 1u) << "sent once";
}

// The server took the run but its reply never came: the app gave up waiting, or it ended 100 ms
// after the server stored the run and the next start marked the run failed. The retry finds the
// run among the server's runs and links it instead of sending a second copy; a run the server
// does not hold (a refused upload, or only another run of the day there) is sent as before.
TEST_F(RunData, ARetryAfterALostReplyLinksTheRunTheServerHoldsInsteadOfSendingItTwice) {
    using zestrel::testing::ApiDouble;
    enum class Lost { Timeout, Killed, NotTaken };
    struct Case {
        const char* name;
        Lost how;
    } cases[] = {{"timed out", Lost::Timeout}, {"killed after the server took it", Lost::Killed},
                 {"refused by the server", Lost::NotTaken}};
    const std::string runPath = ApiDouble::api("card/result/run");
    auto serverRuns = [&] {
        auto n = api.db().queryOne("SELECT COUNT(*) AS n FROM card_results WHERE user = ? AND path = ? AND deleted = 0",
                                   {user->accountId, "card/result/run"});
        return n ? (*n)["n"].get<int64_t>() : 0;
    };
    auto lastServerRunId = [&] {
        auto r = api.db().queryOne("SELECT MAX(id) AS id FROM card_results WHERE user = ? AND path = ?",
                                   {user->accountId, "card/result/run"});
        return r ? std::to_string((*r)["id"].get<int64_t>()) : std::string();
    };
    int finished = 0;
    tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        ZRRunService::kRetryUploadFinishNotification.name(), [&](const phone::Notification&) { ++finished; }));
    double metres = 150;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t before = serverRuns();
        api.clearRequests();
        finished = 0;
        auto result = runOf(metres += 20)->getLastResult();
        ASSERT_TRUE(result);
        if (c.how == Lost::Timeout) {
            ZRHTTPManager::sharedManager().setTimeoutInterval(0.3);
            api.answerLate(runPath, 1.0, 1);  // stored, but the reply comes too late
        } else {
            api.failWithServerError(runPath, 1);  // the server keeps nothing of this attempt
        }
        service.addRunningResult(result);
        ASSERT_TRUE(waitFor([&] { return finished == 1; }));
        EXPECT_EQ(result->uploadStatus, ZRUploadStatus::kFailed);
        if (c.how == Lost::Timeout) {
            // The server stores it on its own thread, which wakes nothing here: look every 50 ms.
            for (int i = 0; i < 200 && serverRuns() == before; ++i) waitFor([] { return false; }, 0.05);
            ZRHTTPManager::sharedManager().setTimeoutInterval(5);
        }
        if (c.how == Lost::Killed) {
            // The app that ended: its upload reached the server, its reply reached nobody, and the
            // run was left uploading.
            bool sent = false;
            ZRHTTPManager::sharedManager().POSTWithURL(
                ZRAppConfig::apiWithString("card/result/run"), result->uploadParams(),
                [&](const phone::Json&) { sent = true; }, [&](const phone::Error&) { sent = true; });
            ASSERT_TRUE(waitFor([&] { return sent; }));
            ZRDataService::sharedService().updateObject(result, [&] { result->uploadStatus = ZRUploadStatus::kUploading; });
            auto& ds = ZRDataService::sharedService();
            ds.setUser(nullptr);
            ASSERT_TRUE(ds.setUser(user));  // the next start marks it failed
            result = service.getRunningResultByResultId(result->resultId);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->uploadStatus, ZRUploadStatus::kFailed);
        }
        const bool held = c.how != Lost::NotTaken;
        ASSERT_EQ(serverRuns(), before + (held ? 1 : 0));
        const std::string heldId = held ? lastServerRunId() : "";
        const size_t sentBefore = api.requestsTo(runPath).size();

        // The run item's retry.
        auto card = ZRCardService::sharedService().getCardWithResultId(result->resultId);
        ASSERT_TRUE(card);
        card->runResult = result;
        finished = 0;
        service.uploadRunResultWithCard(card);
        ASSERT_TRUE(waitFor([&] { return finished == 1; }));
        EXPECT_EQ(result->uploadStatus, ZRUploadStatus::kUploaded);
        EXPECT_TRUE(card->punchSucceed);
        EXPECT_EQ(serverRuns(), before + 1) << "one run on the server";
        EXPECT_EQ(api.requestsTo(runPath).size(), sentBefore + (held ? 0 : 1));
        EXPECT_EQ(result->serverResultId, held ? heldId : lastServerRunId());
        auto stored = service.getRunningResultByResultId(result->resultId);
        EXPECT_EQ(stored->serverResultId, result->serverResultId);
        EXPECT_EQ(stored->uploadStatus, ZRUploadStatus::kUploaded);
    }
}

TEST_F(RunData, ARunTheServerNeverSawOpensFromItsLocalSamples) {
    auto r = std::make_shared<ZRRunningResult>();
    r->resultId = ZRDataService::newObjectUDID();
    r->type = ZRRunningResult::kIndoor;
    r->distance = 1;
    auto s = std::make_shared<ZRRunningInDoorInfo>();
    s->resultId = r->resultId;
    s->currentSteps = 1200;
    ZRDataService::sharedService().addObjects(std::vector<std::shared_ptr<phone::Object>>{r, s});
    auto card = std::make_shared<ZRCalendarCard>();
    card->cardId = "2";
    card->resultId = r->resultId;
    card->runResult = r;
    bool ok = false;
    service.getRunDetailWithCard(card, [&](const auto&) { ok = true; }, [](const auto&) {});
    EXPECT_TRUE(ok);
    ASSERT_EQ(r->indoorRecords.size(), 1u);
    EXPECT_EQ(r->indoorRecords[0]->currentSteps, 1200);
    EXPECT_TRUE(api.requestsTo(zestrel::testing::ApiDouble::api("/card/run/detail")).empty());
}

// The recorded sample run, replayed through the location source, the filter and the bookkeeping
// as the run screen wires them, saved every 10 counted seconds, ended, stored and uploaded.
struct SampleRunScreen : ZRRunningLocationManagerDelegate {
    ZRRunMaMapData data;
    double clock = 0;  // the run clock's counted seconds (no pauses in this replay)
    void updateGPSData(const ZRLocationPtr& p) override { data.addDataWithLocation(*p, clock); }
};

TEST_F(RunData, TheSampleFiveKilometreRunFromFixToItsCard) {
    ZRMaMapRecord::resetProcessState();
    auto track = phone::GpxTrack::readFile(std::string(ZESTREL_SOURCE_DIR) + "/resources/tracks/sample_run.gpx");
    phone::LocationFeed::shared().reset();
    ZRRunningLocationManager location;
    SampleRunScreen screen;
    location.setDelegate(&screen);
    location.startLocation();
    double start = phone::RunLoop::main().now();
    phone::LocationFeed::shared().replay(track, 20);
    bool savedOnce = false;
    double lastSave = 0;
    double span = track.back().timestamp.timeIntervalSince(track.front().timestamp);
    for (double t = 0; t <= span / 20 + 1; t += 0.05) {
        phone::RunLoop::main().advance(0.05);
        screen.clock = (phone::RunLoop::main().now() - start) * 20;
        if (screen.clock - lastSave >= 10) {
            lastSave = screen.clock;
            if (!savedOnce) {
                service.addTempRunningResultToDB(screen.data.getRunResult(true));
                savedOnce = true;
            } else {
                screen.data.updateRunResult(true);
            }
        }
    }
    location.stopLocation();
    screen.data.updateRunResult(false);
    auto result = screen.data.getLastResult();
    ASSERT_TRUE(result);
    // 5 km less the dropped first fix and the filter's rejections; the 300 m throw-off is not in.
    EXPECT_NEAR(result->distance, 5.0, 0.08);
    EXPECT_EQ(result->perKMRecords.size(), 4u + (result->distance >= 5 ? 1u : 0u));
    EXPECT_LT(result->maxSpeed, 6);  // no teleport speeds
    EXPECT_FALSE(result->isTempResult);
    size_t pointsStored = store()->objects<ZRRunningGPSInfo>().where("resultId == %@", result->resultId).count();
    EXPECT_EQ(pointsStored, screen.data.gpsArray.size());

    // Stored with its card on today's page (its upload: the run control's test of this run).
    service.addRunningResult(result);
    errors.clear();
    auto cards = ZRCardService::sharedService().todayCalendarCards();
    bool runCardToday = false;
    for (auto& c : cards) runCardToday |= c->isRunCard() && c->resultId == result->resultId;
    EXPECT_TRUE(runCardToday);
}

TEST_F(RunData, AMarathonsUploadReachesTheServerWhole) {
    // 42.2 km at one point a second: about 15,000 points, several MiB of form body. The double
    // reads and parses that for seconds on a slow (sanitized, loaded) machine before it answers,
    // so the upload waits as long as the app's own default, not the fixture's short timeout.
    ZRHTTPManager::sharedManager().setTimeoutInterval(30);
    ZRRunMaMapData data;
    const int points = 15000;
    for (int i = 0; i < points; ++i) data.addDataWithLocation(keptFix(i * 2.8133, i), i);
    auto result = data.getRunResult(false);
    ASSERT_EQ(result->gpsRecords.size(), size_t(points));
    ASSERT_EQ(result->perKMRecords.size(), 42u);
    service.addRunningResult(result);
    ASSERT_TRUE(waitFor([&] { return result->uploadStatus != ZRUploadStatus::kUploading; }, 60));
    EXPECT_EQ(result->uploadStatus, ZRUploadStatus::kUploaded);
    auto sent = api.lastRequest(zestrel::testing::ApiDouble::api("card/result/run"));
    EXPECT_GT(sent.body.size(), size_t(2) << 20);
    auto track = phone::Json::parse(sent.params.value("track_data", std::string("{}")));
    EXPECT_EQ(track["gps_data"].size(), size_t(points));
    EXPECT_EQ(track["per_kilometer_pace_data"].size(), 42u);
}

}  // namespace
