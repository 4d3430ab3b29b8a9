// Makes one voice pack: every clip of a clips list spoken by espeak-ng and stored as
// <out>/<name>.mp3. Usage: make_voice_pack ESPEAK VOICE CLIPS.txt OUT_FOLDER
#include <sndfile.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

// For each clip line, main takes the name before the tab and the text after it, lets speak produce
// a temporary WAV in the output folder, lets toMp3 encode it, and then deletes the WAV. The first
// bad line or failed clip ends the run with 1, and MP3 files already finished stay in place.
extern char** environ;

namespace {

// espeak-ng writes a WAV; runs it without a shell, so the clip's text is never a command.
bool speak(const std::string& espeak, const std::string& voice, const std::string& text, const std::string& wav) {
    // The "--" ends the options, so a text that begins with a dash is still spoken.
    std::vector<std::string> args = {espeak, "-v", voice, "-s", "150", "-w", wav, "--", text};
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must not change or grow until the spawn is
    // done.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // Waiting also reaps the child; one killed by a signal counts as a failure, like a nonzero
    // exit code.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool toMp3(const std::string& wav, const std::string& mp3) {
    SF_INFO in{};
    SNDFILE* src = sf_open(wav.c_str(), SFM_READ, &in);
    if (!src) return false;
    SF_INFO out{};
    out.samplerate = in.samplerate;
    out.channels = in.channels;
    out.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    std::string tmp = mp3 + ".part";
    SNDFILE* dst = sf_open(tmp.c_str(), SFM_WRITE, &out);
    if (!dst) {
        std::cerr << "make_voice_pack: cannot write mp3: " << sf_strerror(nullptr) << "\n";
        sf_close(src);
        return false;
    }
    // The library counts in frames, one sample per channel, so a stereo file needs 8192 shorts for
    // 4096 frames.
    std::vector<short> buf(4096 * size_t(in.channels));
    sf_count_t n;
    bool ok = true;
    while ((n = sf_readf_short(src, buf.data(), 4096)) > 0)
        if (sf_writef_short(dst, buf.data(), n) != n) ok = false;
    sf_close(src);
    sf_close(dst);
    // The final name appears only after the file is closed and each write was complete.
    return ok && std::rename(tmp.c_str(), mp3.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: make_voice_pack ESPEAK VOICE CLIPS.txt OUT_FOLDER\n";
        return 2;
    }
    std::string espeak = argv[1], voice = argv[2], out = argv[4];
    std::ifstream clips(argv[3]);
    if (!clips) {
        std::cerr << "make_voice_pack: cannot read " << argv[3] << "\n";
        return 1;
    }
    mkdir(out.c_str(), 0755);
    std::string line;
    int made = 0;
    while (std::getline(clips, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        std::string name = line.substr(0, tab);
        // A name becomes a file name, so slashes and a leading dot are refused to keep it a
        // visible file directly in the output folder.
        if (tab == std::string::npos || name.empty() || name.find('/') != std::string::npos || name[0] == '.') {
            std::cerr << "make_voice_pack: bad line: " << line << "\n";
            return 1;
        }
        std::string wav = out + "/" + name + ".wav";
        if (!speak(espeak, voice, line.substr(tab + 1), wav) || !toMp3(wav, out + "/" + name + ".mp3")) {
            std::cerr << "make_voice_pack: could not make " << name << "\n";
            return 1;
        }
        std::remove(wav.c_str());
        ++made;
    }
    // A list without any clips counts as a failure.
    return made > 0 ? 0 : 1;
}
