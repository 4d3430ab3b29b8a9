/*
 * Drives the downloader against a loopback HTTP server and checks what its finish and progress
 * handlers receive and what ends up on disk. The fixture gives a test its own temporary folder, a
 * known 20000-byte body on the server and an owner whose handlers write into the fixture. A test
 * builds a DownloaderAppleImpl on that owner, creates data or file tasks and then calls pollUntil,
 * which keeps calling poll until enough tasks have finished. The server is shared between tests,
 * so SetUp rebuilds its body; results pile up in finished for the length of one test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "HttpTestServer.h"
#include "tests/quillon/base/LogTestSupport.h"
#include "quillon/network/QLDownloader.h"

using namespace quillon::network;

namespace {

// Copy of what the finish handler received, since the checks run after the handler has returned.
struct Finish {
    std::string key;
    int code;
    std::string text;
    std::vector<unsigned char> data;
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/ql-dl-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The server outlives the fixture: without the clear, a second test would append to the
        // first one's body and get 40000 bytes.
        server.fileBody.clear();
        for (int i = 0; i < 20000; ++i) server.fileBody += static_cast<char>('a' + i % 26);
        owner.finishHandler = [this](const DownloadTask& t, int code, int, const std::string& text,
                                     std::vector<unsigned char>& data) {
            finished.push_back({t.taskKey, code, text, data});
        };
        // Keeps the values of the latest call, whichever task it came from.
        owner.progressHandler = [this](const DownloadTask&, int64_t, int64_t total, int64_t expected,
                                       DownloaderApple::DataPuller&) {
            lastTotal = total;
            lastExpected = expected;
        };
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::shared_ptr<DownloadTask> task(const std::string& key, const std::string& path, const std::string& dest = "") {
        auto t = std::make_shared<DownloadTask>();
        t->taskKey = key;
        t->sourceUrl = server.url(path);
        t->destinationPath = dest;
        return t;
    }
    // True once finished holds at least count entries, counted over the whole test and not per
    // call; false after 10 seconds. finished has no lock, so this relies on the handlers running
    // on this thread, inside poll.
    bool pollUntil(DownloaderAppleImpl& d, size_t count) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (finished.size() < count) {
            if (std::chrono::steady_clock::now() > until) return false;
            d.poll();
            std::this_thread::yield();
        }
        return true;
    }
    // A file that can't be opened gives an empty string, so comparing with the 20000-byte body
    // also proves that the file exists.
    static std::string readFile(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    quillon_test::HttpTestServer& server = quillon_test::HttpTestServer::shared();
    std::string dir;
    // Held by the fixture so that it outlives the downloaders, which are locals of the tests and
    // are given a pointer to it.
    DownloaderApple owner;
    std::vector<Finish> finished;
    int64_t lastTotal = 0, lastExpected = 0;
};

TEST_F(DownloaderTest, StartQueueRunsAtMostTheLimitAndStartsTheNextOnCompletion) {
    DownloaderHints hints;
    hints.countOfMaxProcessingTasks = 2;
    DownloaderAppleImpl d(&owner, hints);
    for (const char* k : {"a", "b", "c"}) d.createDataTask(task(k, "/echo"));
    // Read before the first poll: creating a task already starts it while a slot is free, so a and
    // b run and c waits.
    EXPECT_EQ(d.runningTaskCount(), 2u);
    EXPECT_EQ(d.waitingTaskCount(), 1u);
    ASSERT_TRUE(pollUntil(d, 3));
    // The count of running tasks never drifts: after all completions, new tasks start again.
    EXPECT_EQ(d.runningTaskCount(), 0u);
    // finished still holds the first three entries, hence the 6 below. A slot lost in the first
    // round would leave fewer than 2 running here.
    for (const char* k : {"d", "e", "f"}) d.createDataTask(task(k, "/echo"));
    EXPECT_EQ(d.runningTaskCount(), 2u);
    ASSERT_TRUE(pollUntil(d, 6));
    for (const auto& f : finished) {
        EXPECT_EQ(f.code, DownloadErrorNone);
        // The echo reply is method|body|Content-Type|X-Custom|cookie, so a plain GET fills the
        // first field alone.
        EXPECT_EQ(std::string(f.data.begin(), f.data.end()), "GET||||");
    }

    DownloaderHints none;
    // A limit of 0 means that nothing starts, not that there is no limit.
    none.countOfMaxProcessingTasks = 0;
    DownloaderAppleImpl idle(&owner, none);
    idle.createDataTask(task("z", "/echo"));
    EXPECT_EQ(idle.runningTaskCount(), 0u);
    EXPECT_EQ(idle.waitingTaskCount(), 1u);
}

TEST_F(DownloaderTest, DataPulledDuringProgressIsNotRepeatedAtTheEnd) {
    std::string pulled;
    // Replaces the fixture's handler, so lastTotal and lastExpected stay 0 in this test.
    owner.progressHandler = [&](const DownloadTask&, int64_t, int64_t, int64_t, DownloaderApple::DataPuller& pull) {
        std::vector<char> buf(4);
        EXPECT_EQ(pull(buf.data(), 1), 0) << "a chunk is never split";
        // 1 MiB is more than the whole body, so what has arrived so far fits into one pull.
        std::vector<char> big(1 << 20);
        int64_t n = pull(big.data(), static_cast<int64_t>(big.size()));
        pulled.append(big.data(), static_cast<size_t>(n));
    };
    DownloaderAppleImpl d(&owner, DownloaderHints());
    d.createDataTask(task("f", "/file"));
    ASSERT_TRUE(pollUntil(d, 1));
    // The finish handler gets what was not pulled, possibly nothing. With 15000 bytes pulled, 5000
    // must remain; a repeated or lost chunk breaks the sum.
    std::string rest(finished[0].data.begin(), finished[0].data.end());
    EXPECT_EQ(pulled + rest, server.fileBody);
}

TEST_F(DownloaderTest, FileTasksGoToTheirDestinationAndErrorsAreReported) {
    DownloaderAppleImpl d(&owner, DownloaderHints());
    std::string dest = dir + "/a.bin";
    d.createFileTask(task("file", "/file", dest));
    d.createFileTask(task("url", "/file", "file://" + dir + "/b.bin"));
    d.createFileTask(task("missing", "/missing", dir + "/c.bin"));
    ASSERT_TRUE(pollUntil(d, 3));
    // Tasks may finish in another order than they were created, so results are looked up by key.
    std::map<std::string, Finish> byKey;
    for (auto& f : finished) byKey[f.key] = f;
    EXPECT_EQ(byKey["file"].code, DownloadErrorNone);
    EXPECT_EQ(readFile(dest), server.fileBody);
    EXPECT_FALSE(std::ifstream(dest + ".tmp").good()) << "the partial file is gone";
    EXPECT_EQ(readFile(dir + "/b.bin"), server.fileBody);
    // A 404 is a failed transfer for the downloader, and its page must not be saved as c.bin.
    EXPECT_EQ(byKey["missing"].code, DownloadErrorTransfer);
    EXPECT_NE(byKey["missing"].text.find("with status code (404)"), std::string::npos);
    EXPECT_FALSE(std::ifstream(dir + "/c.bin").good());
    EXPECT_EQ(lastExpected, static_cast<int64_t>(server.fileBody.size()));
}

TEST_F(DownloaderTest, PartialFileResumesByByteOffset) {
    std::string dest = dir + "/r.bin";
    {
        // The inner block closes the stream, which flushes the 5000 bytes to disk before the
        // downloader looks for the partial file.
        std::ofstream part(dest + ".tmp", std::ios::binary);
        part << server.fileBody.substr(0, 5000);
    }
    DownloaderAppleImpl d(&owner, DownloaderHints());
    quillon::testing::LogLines log;
    d.createFileTask(task("r", "/file", dest));
    ASSERT_TRUE(pollUntil(d, 1));
    EXPECT_EQ(finished[0].code, DownloadErrorNone);
    EXPECT_EQ(readFile(dest), server.fileBody);
    // The running total includes the bytes that were already on disk: 5000 + 15000 = 20000.
    EXPECT_EQ(lastTotal, static_cast<int64_t>(server.fileBody.size()));
    EXPECT_EQ(server.lastRange(), "bytes=5000-");
    EXPECT_TRUE(log.has("[TODO]DownloaderAppleImpl downloadTask: \"" + server.url("/file") + "\" didResumeAtOffset: 5000"))
        << log.text();
}

TEST_F(DownloaderTest, DestroyCallsNoHandlerAndRelativePathsLandInTheWritableFolder) {
    DownloaderAppleImpl d(&owner, DownloaderHints());
    d.createDataTask(task("gone", "/echo"));
    // The request may still be on the wire, so the poll after this call is what would deliver a
    // late reply.
    d.doDestroy();
    d.poll();
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(DownloaderAppleImpl::destinationFilePath("/abs/x"), "/abs/x");
    EXPECT_EQ(DownloaderAppleImpl::destinationFilePath("file:///abs/x"), "/abs/x");
    std::string rel = DownloaderAppleImpl::destinationFilePath("maps/a.bin");
    // "/maps/a.bin" has 11 characters; the folder in front of it is left open, except that the
    // result must be absolute.
    EXPECT_EQ(rel.substr(rel.size() - 11), "/maps/a.bin");
    EXPECT_EQ(rel[0], '/');
}

TEST_F(DownloaderTest, RedirectsAreFollowedWithinTheOriginOnly) {
    quillon_test::HttpTestServer other;  // another origin: another port
    DownloaderAppleImpl d(&owner, DownloaderHints());
    const std::string dest = dir + "/moved.bin";
    d.createFileTask(task("file", "/moved/302?to=" + server.url("/file"), dest));
    // A relative target, unlike the full URL above; both stay on this server's host and port.
    d.createDataTask(task("data", "/moved/307?to=/file"));
    d.createDataTask(task("away", "/moved/301?to=" + other.url("/file")));
    d.createFileTask(task("loop", "/loop", dir + "/loop.bin"));
    ASSERT_TRUE(pollUntil(d, 4));
    std::map<std::string, Finish> byKey;
    for (auto& f : finished) byKey[f.key] = f;
    EXPECT_EQ(byKey["file"].code, DownloadErrorNone) << byKey["file"].text;
    EXPECT_EQ(readFile(dest), server.fileBody) << "the redirect's own page is not part of the file";
    EXPECT_EQ(byKey["data"].code, DownloadErrorNone) << byKey["data"].text;
    EXPECT_EQ(std::string(byKey["data"].data.begin(), byKey["data"].data.end()), server.fileBody);
    for (const char* refused : {"away", "loop"}) {
        // A refused redirect is an error here and carries no data, so the redirect's page can't
        // pass for the download.
        EXPECT_EQ(byKey[refused].code, DownloadErrorTransfer) << refused;
        EXPECT_NE(byKey[refused].text.find("not followed"), std::string::npos) << byKey[refused].text;
        EXPECT_TRUE(byKey[refused].data.empty());
    }
    EXPECT_FALSE(std::ifstream(dir + "/loop.bin").good());
    EXPECT_EQ(other.requests, 0) << "nothing reached the other origin";
}

TEST_F(DownloaderTest, AReplyPastTheSizeCapOrTheTotalDeadlineFails) {
    DownloaderHints hints;
    EXPECT_EQ(hints.maxReplyBytes, uint64_t{256} << 20);
    EXPECT_EQ(hints.totalTimeoutInSeconds, 600u);
    // 64 * 1024 is the 65536 named in the error text below. Both limits hold for all four tasks,
    // so "small" has to finish within the second as well.
    hints.maxReplyBytes = 64 * 1024;
    hints.totalTimeoutInSeconds = 1;  // the idle timeout (45 s) never fires: a byte comes every 100 ms
    DownloaderAppleImpl d(&owner, hints);
    const std::string dest = dir + "/bomb.bin";
    // The same oversized reply goes once to memory and once to a file, as both ways have to meet
    // the cap.
    d.createDataTask(task("data", "/bomb"));
    d.createFileTask(task("file", "/bomb", dest));
    d.createDataTask(task("slow", "/trickle"));
    d.createDataTask(task("small", "/gzip"));
    ASSERT_TRUE(pollUntil(d, 4));
    std::map<std::string, Finish> byKey;
    for (auto& f : finished) byKey[f.key] = f;
    for (const char* big : {"data", "file"}) {
        EXPECT_EQ(byKey[big].code, DownloadErrorTransfer) << big;
        EXPECT_NE(byKey[big].text.find("is larger than 65536 bytes"), std::string::npos) << byKey[big].text;
    }
    EXPECT_FALSE(std::ifstream(dest).good());
    EXPECT_FALSE(std::ifstream(dest + ".tmp").good()) << "an oversized partial file is not kept for a resume";
    EXPECT_EQ(byKey["slow"].code, DownloadErrorTransfer);
    EXPECT_EQ(byKey["small"].code, DownloadErrorNone);
    EXPECT_EQ(byKey["small"].data.size(), 1000u);
}

}  // namespace
