#pragma once
// The engine log and the Director's debug console.
//
// log() writes one line to the log output (standard output unless the platform set another) and
// offers it to the console of the Director, when a Director exists (it never creates one). The console holds the command table and, while
// debug-message forwarding is on, a copy of every logged line. There is no network listener:
// a command line reaches its handler through runCommand(), which writes replies to the
// descriptor it is given.
//
// Threads: runCommand() is called on the engine thread (the thread that runs the Director's
// main loop; a transport on another thread posts its lines there). Handlers that change the
// scene, the caches, the view or the drawing state hand a step to the Director's scheduler,
// which runs it in the next update; director resume, start and end and fileutils flush act at
// once, since the update does not run while the Director is paused or stopped.
#include <sys/select.h>

#include <atomic>
#include <cstdarg>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLVec2.h"

NS_QL_BEGIN

class Node;

// printf-style; one line ("\n" appended) to the log output, then to the Director's console.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logFormatted(const char* format, va_list args);
// The same for a failed check (a failed assertion, a GL error): the output is told it is one.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where logged lines go. Standard output until a platform hands them to a logger of its own (the
// app's host makes them its debug lines, and failed checks its errors). `line` ends in "\n".
// Callable from any thread; the lines of every thread go to the output set last.
using LogOutput = void (*)(bool failedCheck, const char* line);
void setLogOutput(LogOutput output);

class Console : public Ref {
public:
    using CommandHandler = std::function<void(int fd, const std::string& args)>;
    struct Command {
        std::string name;
        std::string help;
        CommandHandler callback;
    };

    Console();
    ~Console() override;

    // Joins the listener thread when one runs (none does in this system).
    void stopListener();
    // Keeps a copy of the line for console clients while forwarding is on.
    void log(const char* line);

    // Splits a command line into its word and argument text (the rest after one blank; a
    // trailing "\r\n" or "\n" is dropped) and runs the command's handler with the descriptor.
    // False, and nothing sent, for an empty line or a word that is not in the table.
    bool runCommand(int fd, const std::string& line);

    // One line from the descriptor into buffer (not terminated). Returns the bytes before the
    // newline (stored after them), 0 when the peer closed, -1 on a receive error; more is set
    // when maxSize was reached without a newline.
    ssize_t receiveLine(int fd, char* buffer, size_t maxSize, bool& more);

    const std::map<std::string, Command>& getCommands() const { return _commands; }
    bool isForwardingDebugMessages() const { return _forwardDebugMessages.load(std::memory_order_relaxed); }
    // The kept lines, oldest first, taken out under the pending-messages mutex.
    std::vector<std::string> takePendingMessages();

    void commandAllocator(int fd, const std::string& args);
    void commandConfig(int fd, const std::string& args);
    void commandExit(int fd, const std::string& args);
    void commandFileUtils(int fd, const std::string& args);
    void commandHelp(int fd, const std::string& args);
    void commandProjection(int fd, const std::string& args);
    void commandResolution(int fd, const std::string& args);
    void commandSceneGraph(int fd, const std::string& args);
    void commandTextures(int fd, const std::string& args);
    void commandDirector(int fd, const std::string& args);
    void commandTouch(int fd, const std::string& args);
    // The move points of a swipe: unit steps along the major axis, at most 4096 of them.
    static std::vector<Vec2> swipeMoves(float x1, float y1, float x2, float y2);
    // Reads "name base64data\n" from the descriptor and writes the decoded bytes to the upload
    // folder (the writable path the first upload saw). Names holding a path separator, other
    // reserved characters or "..", and the names "" and ".", are refused.
    void commandUpload(int fd);
    // The folder uploads go to; fixed by the first call.
    static const std::string& uploadDirectory();

private:
    void addCommand(Command command);
    static void commandFps(int fd, const std::string& args);

    int _listenDescriptor = -1;
    std::vector<int> _clientDescriptors;
    std::thread _listenerThread;
    fd_set _readSet;
    bool _running = false;
    bool _stopRequested = false;
    std::map<std::string, Command> _commands;
    // Read by every logging thread.
    std::atomic<bool> _forwardDebugMessages{false};
    std::mutex _pendingMessagesMutex;
    std::vector<std::string> _pendingMessages;
    intptr_t _touchId = 0;
    std::string _bindAddress;
};

// Helpers shared by the command handlers.
// Formats into a 16,386-byte buffer (longer texts are cut) and sends it in one send().
ssize_t sendFormatted(int fd, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Sends the two bytes "> ".
void writePrompt(int fd);
// Appends the items of text between delimiters; a trailing delimiter adds no empty item.
std::vector<std::string>& splitString(const std::string& text, char delimiter,
                                      std::vector<std::string>& items);
std::vector<std::string> splitString(const std::string& text, char delimiter);
// True when the whole text reads as one float (no blanks before or after).
bool parsesAsFloat(const std::string& text);
// Sends the node's subtree, one line per node (depth dashes, a blank, the description);
// returns the number of nodes sent.
int printNodeTree(int fd, Node* node, int depth);

NS_QL_END
