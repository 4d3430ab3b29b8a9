// Whole-file reading, zip members, atomic writing, directories, names.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zip.h>

#include <csignal>
#include <fstream>
#include <cstring>
#include <dirent.h>

#include "PlatformTestSupport.h"
#include "quillon/platform/QLFileUtils.h"

using namespace quillon;
using namespace platform_test;

using ReadWrite = PlatformTest;

namespace {

// Returns the entry names of one folder without "." and "..", or an empty list when the folder
// cannot be opened. The write tests compare it with an exact list, so a leftover temporary file
// makes them fail.
std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
        }
        ::closedir(d);
    }
    // The order of readdir is unspecified, so the names are sorted before anyone compares them.
    std::sort(names.begin(), names.end());
    return names;
}

// A zip with stored (uncompressed) members, made with minizip's writer.
void makeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members) {
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    // A failed ASSERT leaves only this helper, not the test that called it. The caller then goes
    // on and fails later at its own checks.
    ASSERT_TRUE(zf);
    for (const auto& m : members) {
        zip_fileinfo info{};
        // The two final zeros are method and level: method 0 stores the bytes as they are.
        // ZipMembers depends on this when it searches the archive for the raw payload.
        ASSERT_EQ(zipOpenNewFileInZip(zf, m.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0), ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zf, m.second.data(), unsigned(m.second.size())), ZIP_OK);
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
}

}  // namespace

TEST_F(ReadWrite, TextAndBytes) {
    writeFile(bundle + "/abc.txt", "abc");
    Data d = fu->getDataFromFile("abc.txt");
    ASSERT_EQ(d.getSize(), 3);
    EXPECT_EQ(std::memcmp(d.getBytes(), "abc", 3), 0);
    EXPECT_EQ(fu->getStringFromFile("abc.txt"), "abc");

    // The length argument keeps the null byte inside the string. The text reader stops at it and
    // returns "ab", while the byte reader reports all 5 bytes, so binary content must go through
    // getDataFromFile.
    writeFile(bundle + "/zero.bin", std::string("ab\0cd", 5));
    EXPECT_EQ(fu->getStringFromFile("zero.bin"), "ab");
    EXPECT_EQ(fu->getDataFromFile("zero.bin").getSize(), 5);

    writeFile(bundle + "/empty.txt", "");
    {
        LogLines log;
        EXPECT_TRUE(fu->getDataFromFile("empty.txt").isNull());
        EXPECT_EQ(log.text(), "Get data from file empty.txt failed\n");
    }
    {
        LogLines log;
        // The start value differs from the expected one, so the check shows that the call really
        // writes the size.
        ssize_t size = 99;
        // An empty file is a success here, with a non-null buffer and size 0, whereas
        // getDataFromFile above reports the same file as a failure.
        unsigned char* buf = fu->getFileData("empty.txt", "rb", &size);
        EXPECT_NE(buf, nullptr);
        EXPECT_EQ(size, 0);
        // The caller owns the buffer and must release it with free, even when the size is 0.
        free(buf);
        EXPECT_TRUE(fu->getDataFromFile("").isNull());
        EXPECT_EQ(log.text(), "");
    }
    {
        LogLines log;
        ssize_t size = 5;
        EXPECT_EQ(fu->getFileData(root + "/missing", "rb", &size), nullptr);
        EXPECT_EQ(size, 0);
        // An empty name is an assertion line in getFileData, but getDataFromFile returned a null
        // Data for it silently.
        EXPECT_EQ(fu->getFileData("", "rb", &size), nullptr);
        EXPECT_EQ(log.text(), "Get data from file(" + root + "/missing) failed!\nAssert failed: Invalid parameters.\n");
    }
}

// A folder opens like a file and its end offset is 2^63 - 1 on ext4: each reader refuses it
// as what it is, before any buffer is sized from that offset.
TEST_F(ReadWrite, AFolderIsNotReadAsAFile) {
    ASSERT_TRUE(fu->createDirectory(bundle + "/folder"));
    LogLines log;
    EXPECT_TRUE(fu->getDataFromFile("folder").isNull());
    EXPECT_EQ(fu->getStringFromFile("folder"), "");
    ssize_t size = 5;
    EXPECT_EQ(fu->getFileData("folder", "rb", &size), nullptr);
    EXPECT_EQ(size, 0);
    // Each reader writes two lines: this refusal with the resolved path, then its own failure line
    // with the name as it was asked for. The string reader shares the wording of the data reader.
    const std::string refused = bundle + "/folder is not a regular file\n";
    EXPECT_EQ(log.text(), refused + "Get data from file folder failed\n" + refused +
                              "Get data from file folder failed\n" + refused +
                              "Get data from file(folder) failed!\n");
}

TEST_F(ReadWrite, FileSize) {
    writeFile(bundle + "/five.bin", "12345");
    EXPECT_EQ(fu->getFileSize("five.bin"), 5);
    EXPECT_EQ(fu->getFileSize(bundle + "/five.bin"), 5);
    // The next call looks up a relative name that does not exist. With the flag off, the lookup
    // does not report it.
    fu->setPopupNotify(false);
    // The failure value depends on the name: a relative name that resolves to nothing gives 0, and
    // a missing absolute path gives -1. A result of 0 therefore does not prove that an empty file
    // exists.
    EXPECT_EQ(fu->getFileSize("nowhere.bin"), 0);
    EXPECT_EQ(fu->getFileSize(root + "/nowhere.bin"), -1);
}

TEST_F(ReadWrite, ZipMembers) {
    const std::string zip = root + "/a.zip";
    // A long run of one letter is easy to find again in the archive, which is needed below to
    // damage a byte inside the member.
    const std::string payload(3000, 'q');
    makeZip(zip, {{"dir/Member.txt", payload}, {"other.txt", "hello"}});
    ssize_t size = -1;
    unsigned char* buf = fu->getFileDataFromZip(zip, "dir/Member.txt", &size);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(size, 3000);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size_t(size)), payload);
    free(buf);

    // Names compare case-sensitively; missing archives and members give null and 0.
    struct Case {
        std::string archive, member;
    } misses[] = {{zip, "dir/member.txt"}, {zip, "nope"}, {root + "/none.zip", "other.txt"}, {"", "other.txt"}};
    for (const auto& c : misses) {
        // The size is set to a wrong value before each call, so every miss has to write the 0
        // itself.
        size = 7;
        EXPECT_EQ(fu->getFileDataFromZip(c.archive, c.member, &size), nullptr) << c.member;
        EXPECT_EQ(size, 0);
    }

    // One flipped byte of a stored member no longer matches its checksum: refused.
    std::string bytes = readFile(zip);
    // The search succeeds because makeZip stores members uncompressed.
    const size_t at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    // The lengths stay as they were, so only the checksum can reveal the change.
    bytes[at + 100] = 'X';
    writeFile(root + "/bad.zip", bytes);
    {
        LogLines log;
        size = 7;
        EXPECT_EQ(fu->getFileDataFromZip(root + "/bad.zip", "dir/Member.txt", &size), nullptr);
        EXPECT_EQ(size, 0);
    }
    // A truncated archive fails cleanly.
    writeFile(root + "/cut.zip", bytes.substr(0, at + 50));
    // The cut keeps the member's start and 50 payload bytes but loses the central directory, which
    // a zip file carries at its end.
    EXPECT_EQ(fu->getFileDataFromZip(root + "/cut.zip", "dir/Member.txt", &size), nullptr);
}

namespace {

// The process's peak virtual size in KiB (VmPeak): it grows with every allocation ever mapped,
// touched or not.
long peakVirtualKiB() {
    // This reads the Linux proc file system. Where the file or the line is absent the function
    // returns -1, which the caller rules out before it uses the value.
    std::ifstream status("/proc/self/status");
    std::string line;
    // The label is 7 characters long. std::stol skips the blanks after it and stops at the unit,
    // leaving the number alone.
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0) return std::stol(line.substr(7));
    return -1;
}

// Appends the lowest bytes of the value, low byte first, as zip headers need. For example
// 0x04034B50 in 4 bytes becomes 50 4B 03 04.
void putLE(std::string& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b += char(v >> (8 * i));
}

}  // namespace

TEST_F(ReadWrite, ZipMembersGetNoMoreMemoryThanTheyHold) {
    // A member that holds 10 stored bytes and claims 4 GB in both headers: 66 + 2 * 7 bytes.
    const std::string name = "big.bin", payload = "0123456789";
    // The value stays below 0xFFFFFFFF, which zip reserves as the marker for a ZIP64 size, so it
    // is read as an ordinary length.
    const uint32_t claimed = 0xFFFFFFF0u;
    std::string local, central, end;
    putLE(local, 0x04034B50, 4);
    for (uint32_t v : {20u, 0u, 0u, 0u, 0u}) putLE(local, v, 2);
    putLE(local, 0, 4);  // checksum (never reached)
    // The compressed size is honest, 10 bytes, and only the uncompressed size lies. With method 0
    // the two should agree.
    putLE(local, uint32_t(payload.size()), 4);
    putLE(local, claimed, 4);
    putLE(local, uint32_t(name.size()), 2);
    putLE(local, 0, 2);
    local += name + payload;
    putLE(central, 0x02014B50, 4);
    for (uint32_t v : {20u, 20u, 0u, 0u, 0u, 0u}) putLE(central, v, 2);
    putLE(central, 0, 4);
    putLE(central, uint32_t(payload.size()), 4);
    putLE(central, claimed, 4);
    for (uint32_t v : {uint32_t(name.size()), 0u, 0u, 0u, 0u}) putLE(central, v, 2);
    putLE(central, 0, 4);
    // The local record starts at offset 0, the very beginning of the file.
    putLE(central, 0, 4);
    central += name;
    putLE(end, 0x06054B50, 4);
    for (uint32_t v : {0u, 0u, 1u, 1u}) putLE(end, v, 2);
    putLE(end, uint32_t(central.size()), 4);
    // The central directory follows the local record directly, so its offset is the record's size:
    // 30 fixed bytes + 7 for the name + 10 for the payload = 47.
    putLE(end, uint32_t(local.size()), 4);
    putLE(end, 0, 2);
    writeFile(root + "/claims.zip", local + central + end);

    // The peak never falls, so it is read before the call and only the growth is judged.
    const long before = peakVirtualKiB();
    ASSERT_GT(before, 0);
    ssize_t size = 7;
    {
        LogLines log;
        EXPECT_EQ(fu->getFileDataFromZip(root + "/claims.zip", name, &size), nullptr);
    }
    EXPECT_EQ(size, 0);
    // The limit is 512 MiB in KiB, far under the claim of nearly 4 GiB. Virtual size also counts a
    // buffer that was reserved and never touched, which resident memory would miss.
    EXPECT_LT(peakVirtualKiB() - before, 512 * 1024) << "a 4 GB claim was allocated";

    // A member larger than the first buffer still comes back whole.
    std::string large(300 * 1024, '\0');
    // The letters run a, h, o, v, c and so on, repeating only after 26 bytes. A chunk that is lost
    // or copied to the wrong place therefore changes the comparison, which a constant fill would
    // hide.
    for (size_t i = 0; i < large.size(); ++i) large[i] = char('a' + (i * 7) % 26);
    makeZip(root + "/large.zip", {{"large.txt", large}});
    unsigned char* buf = fu->getFileDataFromZip(root + "/large.zip", "large.txt", &size);
    ASSERT_NE(buf, nullptr);
    ASSERT_EQ(size, ssize_t(large.size()));
    EXPECT_EQ(std::memcmp(buf, large.data(), large.size()), 0);
    free(buf);
}

TEST_F(ReadWrite, WritesReplaceWholeFilesAndReportTheRealResult) {
    const std::string path = root + "/out.txt";
    // The first text is longer than the second, so leftover bytes would show if the file were
    // overwritten without being cut.
    ASSERT_TRUE(fu->writeStringToFile("a much longer first text", path));
    ASSERT_TRUE(fu->writeStringToFile("short", path));
    EXPECT_EQ(readFile(path), "short");

    {
        LogLines log;
        // Empty text and an empty path are both refused, so this call cannot be used to empty a
        // file. The old content stays, as the check after the block shows.
        EXPECT_FALSE(fu->writeStringToFile("", path));
        EXPECT_FALSE(fu->writeDataToFile(Data(), ""));
        EXPECT_EQ(log.text(), "Assert failed: Invalid parameters.\nAssert failed: Invalid parameters.\n");
    }
    EXPECT_EQ(readFile(path), "short");

    // A missing folder fails and creates nothing; creating it first makes the write succeed.
    const std::string deep = root + "/new/sub/file.txt";
    // Writing does not create folders. The caller has to call createDirectory first.
    EXPECT_FALSE(fu->writeStringToFile("x", deep));
    EXPECT_FALSE(exists(root + "/new"));
    EXPECT_TRUE(fu->createDirectory(root + "/new/sub/"));
    EXPECT_TRUE(fu->writeStringToFile("x", deep));
    EXPECT_EQ(readFile(deep), "x");
    // The exact listing shows that no temporary file remains beside the result.
    EXPECT_EQ(listDir(root + "/new/sub"), std::vector<std::string>{"file.txt"});
}

TEST_F(ReadWrite, ReplacedFilesKeepTheirModeAndLinksAreWrittenThrough) {
    const std::string path = root + "/private.txt";
    ASSERT_TRUE(fu->writeStringToFile("one", path));
    // The mode is narrowed to the owner alone. A replacement that simply created a new file would
    // come out with default permissions and open the content to others.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(fu->writeStringToFile("two", path));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_EQ(::symlink(path.c_str(), (root + "/link.txt").c_str()), 0);
    ASSERT_TRUE(fu->writeStringToFile("three", root + "/link.txt"));
    EXPECT_EQ(readFile(path), "three");
    // Here lstat is needed because stat follows the link and would report the target. The link
    // must still be a link and not have been replaced by a regular file.
    ASSERT_EQ(::lstat((root + "/link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(ReadWrite, AWriteThatFailsPartWayKeepsTheOldFile) {
    const std::string path = root + "/keep.txt";
    ASSERT_TRUE(fu->writeStringToFile("old content", path));
    // The file-size limit makes the write itself fail after the file was opened.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // the code under test can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The 4096 bytes pass the limit of 16. The result is kept in a variable so that nothing is
    // checked or printed while the limit is active.
    const bool ok = fu->writeStringToFile(std::string(4096, 'n'), path);
    // The limit covers all file writes of the process, the test's own output included, so it is
    // lifted before the first check.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(path), "old content");
    // The folder holds just the bundle and the old file, so the partial output was cleaned up.
    EXPECT_EQ(listDir(root), (std::vector<std::string>{"bundle", "keep.txt"}));
}

TEST_F(ReadWrite, FileExtension) {
    struct Case {
        const char* path;
        const char* ext;
    } cases[] = {{"a/B.PNG", ".png"}, {"x.tar.gz", ".gz"}, {"a/readme", ""}, {"c.d/readme", ".d/readme"}};
    // The extension runs from the last dot of the whole string to its end, in lower case. Folder
    // names are part of that search, which is why "c.d/readme" yields ".d/readme".
    for (const auto& c : cases) EXPECT_EQ(fu->getFileExtension(c.path), c.ext) << c.path;
}

TEST_F(ReadWrite, CreateDirectory) {
    EXPECT_TRUE(fu->createDirectory(root));
    ::mkdir((root + "/a").c_str(), 0755);
    // Only /a exists at this point; b and c are both created by the one call.
    EXPECT_TRUE(fu->createDirectory(root + "/a/b/c/"));
    EXPECT_TRUE(fu->isDirectoryExist(root + "/a/b/c"));
    writeFile(root + "/file", "f");
    // A regular file in the middle of the path cannot hold a folder, so the call fails.
    EXPECT_FALSE(fu->createDirectory(root + "/file/sub/"));
    EXPECT_TRUE(fu->createDirectory(root + "/file"));  // an existing entry is accepted
    LogLines log;
    EXPECT_FALSE(fu->createDirectory(""));
    EXPECT_EQ(log.text(), "Assert failed: Invalid path\n");
}

TEST_F(ReadWrite, RenameAndRemove) {
    writeFile(root + "/dira.txt", "1");
    EXPECT_TRUE(fu->renameFile(root + "/dir", "a.txt", "b.txt"));  // joins without a separator
    EXPECT_TRUE(exists(root + "/dirb.txt"));
    {
        LogLines log;
        EXPECT_FALSE(fu->renameFile(root + "/none", root + "/other"));
        EXPECT_EQ(log.text(), "Fail to rename file " + root + "/none to " + root + "/other !Error code is -1\n");
    }
    EXPECT_TRUE(fu->removeFile(root + "/dirb.txt"));
    EXPECT_FALSE(fu->removeFile(root + "/dirb.txt"));

    // Tree removal: the trailing "/" is required, links are removed and not followed.
    writeFile(root + "/tree/x/y.txt", "y");
    writeFile(root + "/target/keep.txt", "k");
    // The link lies inside the tree but points outside it. A removal that followed links would
    // delete keep.txt.
    ASSERT_EQ(::symlink((root + "/target").c_str(), (root + "/tree/link").c_str()), 0);
    {
        LogLines log;
        // Without the slash the call is refused before anything is deleted, as the check after the
        // block confirms.
        EXPECT_FALSE(fu->removeDirectory(root + "/tree"));
        EXPECT_EQ(log.text(), "Fail to remove directory, path must termniate with '/': " + root + "/tree\n");
    }
    EXPECT_TRUE(exists(root + "/tree/x/y.txt"));
    EXPECT_TRUE(fu->removeDirectory(root + "/tree/"));
    EXPECT_FALSE(exists(root + "/tree"));
    EXPECT_TRUE(exists(root + "/target/keep.txt"));
    // Removing a tree that is already gone is a failure, not a silent success.
    EXPECT_FALSE(fu->removeDirectory(root + "/tree/"));
}
