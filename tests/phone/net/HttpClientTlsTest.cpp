// Certificates are verified: a server whose certificate does not validate is refused.
// The TLS server is the openssl command on loopback with a certificate made for the test.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>

#include "phone/foundation/RunLoop.h"
#include "phone/net/HttpClient.h"
#include "phone/net/HttpError.h"

// Makes one HTTPS request to a child process that presents a freshly made self-signed certificate,
// and expects the error callback with SecureConnectionFailed. The helper's constructor creates the
// key and certificate, spawns the server and polls its output for the port; its destructor ends
// the child. The test pumps the main run loop until either callback has fired, and removes the
// directory once the server is gone.
extern char** environ;

namespace fs = std::filesystem;

namespace {

class SelfSignedServer {
public:
    explicit SelfSignedServer(const fs::path& dir) {
        std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
        std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                           "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                           key + " -out " + cert + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        std::string out = (dir / "server.out").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output goes to a file that the loop below can read again and again.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        std::vector<std::string> args = {"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert,
                                         "-key",    key,        "-www"};
        // These pointers lead into the strings of args, which must stay unchanged until the spawn
        // call returns.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "openssl", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Wait for the server to say where it listens.
        const std::regex accept(R"(ACCEPT 127\.0\.0\.1:(\d+))");
        // Port 0 lets the system choose, so the number is known only from the output. At most 1000
        // tries of 10 ms wait about ten seconds; port_ stays 0 on failure.
        for (int i = 0; pid_ > 0 && port_ == 0 && i < 1000; ++i) {
            std::ifstream in(out);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::smatch m;
            if (std::regex_search(text, m, accept)) port_ = std::stoi(m[1]);
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~SelfSignedServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Reaps the child, which would otherwise remain as a zombie.
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

TEST(HttpClientTls, RefusesAServerWhoseCertificateDoesNotValidate) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
    fs::path dir = fs::temp_directory_path() / ("zestrel-tls-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        SelfSignedServer server(dir);
        ASSERT_GT(server.port(), 0) << "the TLS server did not start";
        phone::HttpClient client;
        std::optional<phone::Error> error;
        bool succeeded = false;
        client.get("https://127.0.0.1:" + std::to_string(server.port()) + "/", nullptr,
                   [&](const phone::HttpResponse&) { succeeded = true; },
                   [&](const phone::Error& e, const phone::HttpResponse&) { error = e; });
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return succeeded || error.has_value(); }, 20));
        ASSERT_TRUE(error) << "a self-signed certificate was accepted";
        EXPECT_EQ(error->code, phone::HttpError::SecureConnectionFailed) << error->description();
    }
    fs::remove_all(dir);
}

}  // namespace
