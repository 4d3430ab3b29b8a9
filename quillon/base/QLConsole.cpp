/*
 * Formats log lines and runs typed console commands. A logged line is built in logFormattedAs,
 * goes to the output set by setLogOutput and then to the Director's Console, which keeps a copy
 * while forwarding is on. A command line enters through runCommand, which looks up its first word
 * in the table filled by the constructor and calls the handler with a descriptor for replies.
 * Several threads may log, so the output pointer and the forwarding flag are atomic and the kept
 * lines sit behind a mutex.
 */
#include "quillon/base/QLConsole.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScriptSupport.h"

NS_QL_BEGIN

namespace {
std::atomic<LogOutput> s_logOutput{nullptr};

void logFormattedAs(bool failedCheck, const char* format, va_list args) {
    int64_t bufferSize = 16 * 1024;
    char* buffer = nullptr;
    for (;;) {
        // Sizes double from 16384, and the last one tried is 1 GiB: the next, 2^31, is over
        // INT_MAX, the largest length vsnprintf can report.
        if (bufferSize > INT_MAX) return;  // no buffer can be had: the line is dropped
        buffer = new (std::nothrow) char[static_cast<size_t>(bufferSize)];
        if (buffer == nullptr) return;
        va_list copy;
        // vsnprintf uses up the list it is given, so each try gets a copy and args stays fresh for
        // the next.
        va_copy(copy, args);
        const int limit = static_cast<int>(bufferSize - 3);  // room for "\n" and the zero
        const int written = vsnprintf(buffer, static_cast<size_t>(limit), format, copy);
        va_end(copy);
        // A result of limit or more means the text was cut. In the first buffer limit is 16381, so
        // up to 16380 characters fit and a longer text is tried again at 32768.
        if (written >= 0 && written < limit) break;
        delete[] buffer;
        bufferSize *= 2;
    }
    strcat(buffer, "\n");
    if (LogOutput output = s_logOutput.load(std::memory_order_acquire)) {
        output(failedCheck, buffer);
    } else {
        fprintf(stdout, "%s", buffer);
        fflush(stdout);
    }

    // A log call must never create a Director (it may come from a worker thread or after the
    // engine ended), so the console is looked up only on an existing one.
    if (Director* director = Director::getInstanceIfExists()) {
        if (Console* console = director->getConsole()) console->log(buffer);
    }
    delete[] buffer;
}
}  // namespace

// The release store pairs with the acquire load in logFormattedAs, so a thread that sees the new
// function also sees what was set up before it was installed. A null output brings standard output
// back.
void setLogOutput(LogOutput output) { s_logOutput.store(output, std::memory_order_release); }

void logFormatted(const char* format, va_list args) { logFormattedAs(false, format, args); }

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logFormattedAs(false, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logFormattedAs(true, format, args);
    va_end(args);
}

ssize_t sendFormatted(int fd, const char* format, ...) {
    char buffer[16386];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the length the text would have had, so the send below measures the buffer
    // instead; after a cut it holds 16385 characters.
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // MSG_NOSIGNAL here and in every reply: a client that went away must not stop the engine.
    return send(fd, buffer, strlen(buffer), MSG_NOSIGNAL);
}

void writePrompt(int fd) { send(fd, "> ", 2, MSG_NOSIGNAL); }

std::vector<std::string>& splitString(const std::string& text, char delimiter,
                                      std::vector<std::string>& items) {
    // Neighbouring delimiters give an empty item: "a,,b" split at ',' makes three. Empty text
    // gives none.
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, delimiter)) items.push_back(item);
    return items;
}

std::vector<std::string> splitString(const std::string& text, char delimiter) {
    std::vector<std::string> items;
    splitString(text, delimiter, items);
    return items;
}

bool parsesAsFloat(const std::string& text) {
    std::istringstream stream(text);
    float value;
    stream >> std::noskipws >> value;
    // The number itself must run to the end: "1.5" passes, "1.5x" and "1.5 " stop short of it, and
    // empty text fails to read.
    return stream.eof() && !stream.fail();
}

int printNodeTree(int fd, Node* node, int depth) {
    // Counts this node; the recursion adds its subtrees, so a parent with two leaves returns 3.
    int total = 1;
    for (int i = 0; i < depth; ++i) send(fd, "-", 1, MSG_NOSIGNAL);
    sendFormatted(fd, " %s\n", node->getDescription().c_str());
    const Vector<Node*>& children = node->getChildren();
    for (ssize_t i = 0; i < children.size(); ++i) total += printNodeTree(fd, children.at(i), depth + 1);
    return total;
}

Console::Console() {
    FD_ZERO(&_readSet);
    using namespace std::placeholders;
    // The bound handlers hold this as a raw pointer, so a Command copied out of getCommands must
    // not be run once the Console is gone.
    addCommand({"allocator", "Display allocator diagnostics for all allocators",
                std::bind(&Console::commandAllocator, this, _1, _2)});
    addCommand({"config", "Print the Configuration object", std::bind(&Console::commandConfig, this, _1, _2)});
    addCommand({"debugmsg", "Whether or not to forward the debug messages on the console. Args: [on | off]",
                [this](int fd, const std::string& args) {
                    if (args == "on" || args == "off") {
                        _forwardDebugMessages.store(args == "on", std::memory_order_relaxed);
                    } else {
                        sendFormatted(fd, "Debug message is: %s\n", isForwardingDebugMessages() ? "on" : "off");
                    }
                }});
    addCommand({"exit", "Close connection to the console", std::bind(&Console::commandExit, this, _1, _2)});
    addCommand({"fileutils", "Flush or print the FileUtils info. Args: [flush | ] ",
                std::bind(&Console::commandFileUtils, this, _1, _2)});
    addCommand({"fps", "Turn on / off the FPS. Args: [on | off] ", &Console::commandFps});
    addCommand({"help", "Print this message", std::bind(&Console::commandHelp, this, _1, _2)});
    addCommand({"projection", "Change or print the current projection. Args: [2d | 3d]",
                std::bind(&Console::commandProjection, this, _1, _2)});
    addCommand({"resolution", "Change or print the window resolution. Args: [width height resolution_policy | ]",
                std::bind(&Console::commandResolution, this, _1, _2)});
    addCommand({"scenegraph", "Print the scene graph", std::bind(&Console::commandSceneGraph, this, _1, _2)});
    addCommand({"texture", "Flush or print the TextureCache info. Args: [flush | ] ",
                std::bind(&Console::commandTextures, this, _1, _2)});
    addCommand({"director", "director commands, type -h or [director help] to list supported directives",
                std::bind(&Console::commandDirector, this, _1, _2)});
    addCommand({"touch", "simulate touch event via console, type -h or [touch help] to list supported directives",
                std::bind(&Console::commandTouch, this, _1, _2)});
    // The argument text is ignored: commandUpload reads name and data from the descriptor itself,
    // so they must still be unread there when runCommand is called.
    addCommand({"upload", "upload file. Args: [filename base64_encoded_data]",
                [this](int fd, const std::string&) { commandUpload(fd); }});
    addCommand({"version", "print version string ",
                [](int fd, const std::string&) { sendFormatted(fd, "%s\n", engineVersion()); }});
}

Console::~Console() { stopListener(); }

void Console::addCommand(Command command) {
    // Copied before the move, which would leave command.name unspecified. A later command of the
    // same name replaces the earlier one.
    std::string name = command.name;
    _commands[name] = std::move(command);
}

void Console::stopListener() {
    if (_running) {
        _stopRequested = true;
        if (_listenerThread.joinable()) _listenerThread.join();
    }
}

void Console::log(const char* line) {
    if (isForwardingDebugMessages()) {
        std::lock_guard<std::mutex> lock(_pendingMessagesMutex);
        // Stored as a std::string copy, because logFormattedAs deletes its buffer right after this
        // call.
        _pendingMessages.push_back(line);
    }
}

std::vector<std::string> Console::takePendingMessages() {
    std::lock_guard<std::mutex> lock(_pendingMessagesMutex);
    std::vector<std::string> lines;
    lines.swap(_pendingMessages);
    return lines;
}

bool Console::runCommand(int fd, const std::string& line) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) return false;
    // Only the first blank splits: "touch tap 10 20" gives "touch" and "tap 10 20". Further blanks
    // stay in the arguments, so a doubled blank after "fps" passes " on", which does not equal
    // "on".
    const size_t blank = text.find(' ');
    const std::string word = text.substr(0, blank);
    const std::string args = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    auto it = _commands.find(word);
    if (it == _commands.end()) return false;
    if (it->second.callback) it->second.callback(fd, args);
    // Says that the word was found, not that the handler accepted its arguments.
    return true;
}

ssize_t Console::receiveLine(int fd, char* buffer, size_t maxSize, bool& more) {
    more = false;
    size_t count = 0;
    while (count < maxSize) {
        char c;
        // Read byte by byte so that nothing past the newline is taken; the next reader of the
        // descriptor finds it there.
        const ssize_t received = recv(fd, &c, 1, 0);
        if (received == 1) {
            buffer[count] = c;
            // An empty line returns 0 with more false, just as a closed peer does.
            if (c == '\n') return static_cast<ssize_t>(count);
            ++count;
        } else if (received == 0) {
            return 0;
        } else if (errno == EINTR) {
            ++count;  // an interruption uses up one place, as clients of this call expect
        } else {
            return -1;
        }
    }
    more = true;
    return static_cast<ssize_t>(count);
}

void Console::commandAllocator(int fd, const std::string&) {
    sendFormatted(fd,
                  "allocator diagnostics not available. QL_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 in "
                  "qlConfig");
}

void Console::commandExit(int fd, const std::string&) {
    // FD_CLR is undefined for a number outside 0 to FD_SETSIZE - 1.
    if (fd >= 0 && fd < FD_SETSIZE) FD_CLR(fd, &_readSet);
    for (auto it = _clientDescriptors.begin(); it != _clientDescriptors.end();) {
        it = (*it == fd) ? _clientDescriptors.erase(it) : it + 1;
    }
    // The caller of runCommand must not use or close the descriptor after this, as the number may
    // soon name another file or socket.
    close(fd);
}

void Console::commandHelp(int fd, const std::string&) {
    send(fd, "\nAvailable commands:\n", 21, MSG_NOSIGNAL);
    for (const auto& entry : _commands) {
        sendFormatted(fd, "\t%s", entry.first.c_str());
        // Lines the help texts up for tab stops of 8: "fps" gets 3 tabs and "projection", with 10
        // letters, gets 2, so both texts start at column 32.
        const int tabs = 3 - static_cast<int>(entry.first.length() / 8);
        for (int i = 0; i < tabs; ++i) send(fd, "\t", 1, MSG_NOSIGNAL);
        sendFormatted(fd, "%s\n", entry.second.help.c_str());
    }
}

NS_QL_END
