/*
 * Checks the engine's log function and the debug console by calling them directly. Log tests
 * capture standard output; console tests hand one end of a local socket pair to runCommand or to a
 * helper such as receiveLine, and use the other end as the remote user. Replies are drained as
 * soon as a call returns, so a command must have sent everything by then.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"

using namespace quillon;

namespace {

// A connected pair of sockets: the console writes to client(), the test reads peer().
class SocketPair {
public:
    SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, _fds), 0); }
    ~SocketPair() {
        // -1 means the console has already closed this end; closing the number again could hit a
        // descriptor opened since.
        if (_fds[0] >= 0) close(_fds[0]);
        close(_fds[1]);
    }
    int client() const { return _fds[0]; }
    int peer() const { return _fds[1]; }
    void forgetClient() { _fds[0] = -1; }
    // Everything sent so far (the console's side stays open).
    std::string drain() {
        std::string out;
        char buffer[4096];
        for (;;) {
            // MSG_DONTWAIT turns an empty queue into an error return, which ends the loop; a
            // blocking read would hang because the console's side stays open.
            const ssize_t n = recv(_fds[1], buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    void write(const std::string& text) { ASSERT_EQ(send(_fds[1], text.data(), text.size(), 0), ssize_t(text.size())); }

private:
    int _fds[2] = {-1, -1};
};

std::string captureLog(const std::function<void()>& call) {
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(EngineLog, WritesTheMessageAndOneNewline) {
    EXPECT_EQ(captureLog([] { log("%s", ""); }), "\n");
    EXPECT_EQ(captureLog([] { log("value %d of %s", 3, "x"); }), "value 3 of x\n");
    EXPECT_EQ(captureLog([] { log("ends in a newline\n"); }), "ends in a newline\n\n");
}

TEST(EngineLog, LongMessagesAreNeverCut) {
    for (size_t length : {size_t(16380), size_t(16381), size_t(100000)}) {
        const std::string text(length, 'q');
        EXPECT_EQ(captureLog([&] { log("%s", text.c_str()); }), text + "\n") << length;
    }
}

TEST(EngineLog, NeverCreatesADirector) {
    // Holds only if no earlier test in the same process left a director behind.
    ASSERT_EQ(Director::getInstanceIfExists(), nullptr);
    captureLog([] { log("no director here"); });
    EXPECT_EQ(Director::getInstanceIfExists(), nullptr);
}

TEST(Console, CommandTableInNameOrderWithExactHelpTexts) {
    Console console;
    // The comparison below goes element by element, so a new command has to be listed at its
    // alphabetical place, and the trailing blanks in some help texts count.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"allocator", "Display allocator diagnostics for all allocators"},
        {"config", "Print the Configuration object"},
        {"debugmsg", "Whether or not to forward the debug messages on the console. Args: [on | off]"},
        {"director", "director commands, type -h or [director help] to list supported directives"},
        {"exit", "Close connection to the console"},
        {"fileutils", "Flush or print the FileUtils info. Args: [flush | ] "},
        {"fps", "Turn on / off the FPS. Args: [on | off] "},
        {"help", "Print this message"},
        {"projection", "Change or print the current projection. Args: [2d | 3d]"},
        {"resolution", "Change or print the window resolution. Args: [width height resolution_policy | ]"},
        {"scenegraph", "Print the scene graph"},
        {"texture", "Flush or print the TextureCache info. Args: [flush | ] "},
        {"touch", "simulate touch event via console, type -h or [touch help] to list supported directives"},
        {"upload", "upload file. Args: [filename base64_encoded_data]"},
        {"version", "print version string "},
    };
    std::vector<std::pair<std::string, std::string>> actual;
    for (const auto& entry : console.getCommands()) {
        EXPECT_EQ(entry.first, entry.second.name);
        EXPECT_TRUE(static_cast<bool>(entry.second.callback)) << entry.first;
        actual.emplace_back(entry.first, entry.second.help);
    }
    EXPECT_EQ(actual, expected);
}

TEST(Console, KeepsLogLinesOnlyWhileForwarding) {
    Console console;
    SocketPair pair;
    console.log("dropped\n");
    EXPECT_TRUE(console.takePendingMessages().empty());

    EXPECT_TRUE(console.runCommand(pair.client(), "debugmsg\n"));
    EXPECT_EQ(pair.drain(), "Debug message is: off\n");
    EXPECT_TRUE(console.runCommand(pair.client(), "debugmsg on"));
    EXPECT_EQ(pair.drain(), "");
    EXPECT_TRUE(console.isForwardingDebugMessages());
    std::string line = "kept\n";
    console.log(line.c_str());
    line[0] = 'X';  // the console keeps its own copy
    console.log("second\n");
    EXPECT_EQ(console.takePendingMessages(), (std::vector<std::string>{"kept\n", "second\n"}));
    EXPECT_TRUE(console.runCommand(pair.client(), "debugmsg On"));  // case-sensitive: a report
    EXPECT_EQ(pair.drain(), "Debug message is: on\n");
    console.runCommand(pair.client(), "debugmsg off");
    EXPECT_FALSE(console.isForwardingDebugMessages());
}

TEST(Console, HelpListsEveryCommandWithTabPadding) {
    Console console;
    SocketPair pair;
    EXPECT_TRUE(console.runCommand(pair.client(), "help"));
    const std::string out = pair.drain();
    EXPECT_EQ(out.rfind("\nAvailable commands:\n", 0), 0u);
    // With tab stops every eight columns these help texts start in column 32: allocator ends at 8
    // + 9 = 17 and needs two tabs (24, 32), config ends at 14 and needs three (16, 24, 32).
    EXPECT_NE(out.find("\tallocator\t\tDisplay allocator diagnostics for all allocators\n"), std::string::npos);
    EXPECT_NE(out.find("\tconfig\t\t\tPrint the Configuration object\n"), std::string::npos);
    EXPECT_NE(out.find("\tversion\t\t\tprint version string \n"), std::string::npos);
    EXPECT_EQ(out.find('\0'), std::string::npos);
    size_t lines = 0;
    for (char c : out) lines += (c == '\n');
    // The heading brings two newlines, one before and one after it, and each of the 15 commands
    // brings one; a new command raises the second number.
    EXPECT_EQ(lines, 2u + 15u);
}

TEST(Console, SmallRepliesAndUnknownWords) {
    Console console;
    SocketPair pair;
    EXPECT_TRUE(console.runCommand(pair.client(), "version"));
    EXPECT_EQ(pair.drain(), "quillon-3.10\n");
    EXPECT_TRUE(console.runCommand(pair.client(), "allocator anything"));
    EXPECT_EQ(pair.drain(),
              "allocator diagnostics not available. QL_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 in qlConfig");
    EXPECT_FALSE(console.runCommand(pair.client(), "frobnicate"));
    EXPECT_FALSE(console.runCommand(pair.client(), "\r\n"));
    EXPECT_EQ(pair.drain(), "");
    writePrompt(pair.client());
    EXPECT_EQ(pair.drain(), "> ");
}

TEST(Console, ExitClosesTheClientDescriptor) {
    Console console;
    SocketPair pair;
    console.runCommand(pair.client(), "exit");
    pair.forgetClient();
    char c;
    // A blocking read: it returns 0 at the end of the stream, but would wait forever if exit left
    // the descriptor open.
    EXPECT_EQ(recv(pair.peer(), &c, 1, 0), 0);  // the peer sees the close
}

TEST(Console, ReceiveLine) {
    Console console;
    SocketPair pair;
    char buffer[16] = {};
    bool more = true;

    pair.write("\n");
    // The count leaves out the newline, though it is stored in the buffer. A blank line therefore
    // gives 0 with more false, the same as the closed connection at the end of this test; only the
    // buffer tells them apart.
    EXPECT_EQ(console.receiveLine(pair.client(), buffer, sizeof buffer, more), 0);
    EXPECT_EQ(buffer[0], '\n');
    EXPECT_FALSE(more);

    pair.write("abc\n");
    EXPECT_EQ(console.receiveLine(pair.client(), buffer, sizeof buffer, more), 3);
    EXPECT_EQ(std::string(buffer, 4), "abc\n");

    pair.write("abcdef");
    // Four of the six bytes fill the buffer before a newline turns up, so more is true and "ef"
    // stays in the socket for a later call.
    EXPECT_EQ(console.receiveLine(pair.client(), buffer, 4, more), 4);
    EXPECT_TRUE(more);
    EXPECT_EQ(console.receiveLine(pair.client(), buffer, 0, more), 0);
    EXPECT_TRUE(more);

    shutdown(pair.peer(), SHUT_WR);
    EXPECT_EQ(console.receiveLine(pair.client(), buffer, 2, more), 2);  // "ef" left over
    EXPECT_EQ(console.receiveLine(pair.client(), buffer, sizeof buffer, more), 0);  // closed
    EXPECT_FALSE(more);
}

TEST(Console, SplitString) {
    // Empty fields at the front and between two separators are kept, one after the last separator
    // is dropped, and an empty text gives no fields.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"tap  20", {"tap", "", "20"}},
        {"word ", {"word"}},
        {" word", {"", "word"}},
        {"", {}},
        {"a b c", {"a", "b", "c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitString(c.first, ' '), c.second) << '"' << c.first << '"';
    std::vector<std::string> items = {"kept"};
    splitString("x y", ' ', items);
    EXPECT_EQ(items, (std::vector<std::string>{"kept", "x", "y"}));
}

TEST(Console, ParsesAsFloat) {
    for (const char* yes : {"1.5", "-2", "1e3"}) EXPECT_TRUE(parsesAsFloat(yes)) << yes;
    // The whole text has to be a number: a blank on either side or a unit after the digits is
    // enough to refuse it.
    for (const char* no : {"", " 1", "1 ", "abc", "20px"}) EXPECT_FALSE(parsesAsFloat(no)) << no;
}

TEST(Console, SendFormattedCutsLongTexts) {
    SocketPair pair;
    const std::string text(20000, 'z');
    // The result is the number of bytes sent, not the 20000 formatted. Nobody reads until the call
    // returns, so the socket's buffer has to hold them all.
    EXPECT_EQ(sendFormatted(pair.client(), "%s", text.c_str()), 16385);
    EXPECT_EQ(pair.drain().size(), 16385u);
}

namespace {
struct TreeNode : Node {
    explicit TreeNode(int tag) { _tag = tag; }
    void add(TreeNode* child) {
        _children.pushBack(child);
        // A new node starts with one reference and pushBack adds another; dropping the first
        // leaves _children the sole owner, so releasing the root frees the whole tree.
        child->release();
    }
};
}  // namespace

TEST(Console, PrintNodeTreeSendsOneLinePerNode) {
    SocketPair pair;
    TreeNode* root = new TreeNode(7);
    root->add(new TreeNode(1));
    root->add(new TreeNode(Node::INVALID_TAG));
    EXPECT_EQ(printNodeTree(pair.client(), root, 0), 3);
    EXPECT_EQ(pair.drain(), " <Node | Tag = 7\n- <Node | Tag = 1\n- <Node | Tag = -1\n");
    root->release();
}
