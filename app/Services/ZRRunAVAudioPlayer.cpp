/*
 * Turns run events into a queue of clip names and plays them one by one. An announcement stops the
 * one under way, fills the queue under the lock, then calls play(), which opens the audio session
 * and starts the first clip the voice pack holds. From there each successful end of a clip calls
 * back into this object, which starts the next or releases the session. The queue lock is not
 * reentrant, so the helpers that fill or clear the queue take no lock themselves, and playback
 * starts only after the lock is released.
 */
#include "app/Services/ZRRunAVAudioPlayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/Services/ZRRunConfigService.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Logger.h"
#include "phone/media/AudioSession.h"

namespace {

// The order is part of the code: entries 0 to 9 sit at their own digit, which playNumberVoice
// relies on through audioType. The 36 entries match the range checked there.
const char* const kZRClipNames[] = {
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "liang",
    "hundred", "thousand", "point", "time", "hour", "minute", "min", "second", "countdownone", "countdowntwo",
    "countdownthree", "jiangjiang", "startrun", "ouch", "runningstop", "stop", "smile", "continue", "complete",
    "victorylaugh", "alert", "runkilometer", "yeah", "pity"};

// Cuts the folder and the last four characters, a dot and a three-letter extension: "a/one.mp3"
// gives "one". Names of four characters or fewer stay whole.
std::string zrClipFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file.size() > 4 ? file.substr(0, file.size() - 4) : file;
}

}  // namespace

ZRRunAVAudioPlayer& ZRRunAVAudioPlayer::sharedAudioPlayer() {
    static ZRRunAVAudioPlayer* player = new ZRRunAVAudioPlayer();  // lives for the process
    return *player;
}

std::string ZRRunAVAudioPlayer::audioType(int number) {
    if (number < 0 || number > 35) return {};
    return kZRClipNames[number];
}

// Takes no lock, because announce and playDistance already hold it here. Playback empties tracks_,
// while lastAnnouncement_ keeps the full list.
void ZRRunAVAudioPlayer::appendTrack(const std::string& clip) {
    tracks_.push_back(clip);
    lastAnnouncement_.push_back(clip);
}

std::vector<std::string> ZRRunAVAudioPlayer::arrayOfTracks() const {
    std::lock_guard<std::mutex> lock(tracksLock_);
    return tracks_;
}

void ZRRunAVAudioPlayer::announce(const std::vector<std::string>& clips) {
    // With the voice off nothing changes: a clip under way plays on and lastAnnouncement_ keeps
    // its content.
    if (!ZRRunConfigService::sharedService().voice()) return;
    {
        std::lock_guard<std::mutex> lock(tracksLock_);
        // Must come before the appends, since it clears the queue.
        stopAllPlay();
        lastAnnouncement_.clear();
        for (const auto& c : clips) appendTrack(c);
    }
    // Called outside the block above because audioURL locks the same mutex; with the lock still
    // held this would deadlock.
    play();
}

void ZRRunAVAudioPlayer::playThree() { announce({"countdownthree"}); }
void ZRRunAVAudioPlayer::playTwo() { announce({"countdowntwo"}); }
void ZRRunAVAudioPlayer::playOne() { announce({"countdownone"}); }
void ZRRunAVAudioPlayer::playStart() { announce({"jiangjiang", "startrun"}); }
void ZRRunAVAudioPlayer::playPause() { announce({"stop"}); }
void ZRRunAVAudioPlayer::playAutoPause() { announce({"ouch", "runningstop"}); }
void ZRRunAVAudioPlayer::playRestart() { announce({"smile", "continue"}); }
void ZRRunAVAudioPlayer::playOver() { announce({"jiangjiang", "complete", "victorylaugh"}); }
void ZRRunAVAudioPlayer::playOverPity() { announce({"pity"}); }

// Example: 3.5 km in 1265 s queues alert, three, point, five, runkilometer, time, two, ten, one,
// min, zero, five, second, yeah.
void ZRRunAVAudioPlayer::playDistance(double distanceKm, double costTimeSeconds) {
    if (!ZRRunConfigService::sharedService().voice()) return;
    {
        std::lock_guard<std::mutex> lock(tracksLock_);
        stopAllPlay();
        lastAnnouncement_.clear();
        appendTrack("alert");
        char text[64];
        std::snprintf(text, sizeof text, "%f", distanceKm);
        std::string number = text;
        // "%f" writes six decimals, so 3 km arrives as "3.000000" and is cut to "3" to be spoken
        // without a point.
        if (number.find(".0") != std::string::npos) {
            std::snprintf(text, sizeof text, "%i", static_cast<int>(distanceKm));
            number = text;
        }
        playNumberVoice(number, true);
        appendTrack("runkilometer");
        appendTrack("time");
        playTimeVoice(transformationTime(costTimeSeconds));
        appendTrack("yeah");
    }
    play();
}

// Walks the text digit by digit and adds the unit clip after each digit that needs one: "12" gives
// one, ten, two. With omitZero zeros are held back until something follows them; without it a
// leading zero is spoken at once, so "05" gives zero, five.
bool ZRRunAVAudioPlayer::playNumberVoice(std::string n, bool omitZero) {
    // Shortens a value below one to one decimal: "0.500000" becomes "0.5", spoken as zero, point,
    // five.
    if (omitZero && !n.empty() && n[0] == '0') {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f", std::strtod(n.c_str(), nullptr));
        n = text;
    }
    if (n.empty()) return false;
    char whole[32];
    std::snprintf(whole, sizeof whole, "%i", static_cast<int>(std::strtod(n.c_str(), nullptr)));
    // The number of digits before the point, from which the unit of each digit follows.
    int places = static_cast<int>(std::string(whole).size());
    bool pendingZero = false;
    for (size_t i = 0; i < n.size(); ++i) {
        char ch = n[i];
        int d = (ch >= '0' && ch <= '9') ? ch - '0' : 0;
        if (d == 0 && ch != '.' && omitZero) {
            // A run of zeros becomes one "zero", and only if another character is spoken after it:
            // "105" gives one, hundred, zero, five, while "20" gives two, ten.
            pendingZero = true;
            continue;
        }
        if (pendingZero) appendTrack("zero");
        bool spokeDigit = false;
        if (ch == '.') {
            // The point counts as no digit, so it gets no unit.
            appendTrack("point");
        } else if (ch == '2' && n.size() == 1) {
            // Chinese uses this word for a lone two before a measure, as in two hours; inside a
            // longer number such as "12" the plain "two" is spoken.
            appendTrack("liang");
            spokeDigit = true;
        } else if (!omitZero) {
            if (i == 0 || d != 0) {
                appendTrack(audioType(d));
                spokeDigit = d != 0;
            }
        } else {
            appendTrack(audioType(d));
            spokeDigit = d != 0;
        }
        if (spokeDigit) {
            // Place counted from the right: in "105" the 1 has p = 3, hundred. Digits after the
            // point give p below 1 and get no unit.
            int p = places - static_cast<int>(i);
            if (p == 2) appendTrack("ten");
            if (p == 3) appendTrack("hundred");
            if (p == 4) appendTrack("thousand");
        }
        pendingZero = false;
    }
    return true;
}

// Speaks the parts that are not zero: "0:6:05" gives six, min, zero, five, second. Text without a
// colon is refused and queues nothing.
bool ZRRunAVAudioPlayer::playTimeVoice(const std::string& time) {
    if (time.find(':') == std::string::npos) return false;
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t colon = time.find(':', start);
        parts.push_back(time.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    auto value = [](const std::string& s) { return std::atoi(s.c_str()); };
    bool spoke = false;
    for (size_t k = 0; k < parts.size() && k < 3; ++k) {
        if (value(parts[k]) == 0) continue;
        spoke = true;
        if (k == 0) {
            playNumberVoice(parts[k], true);
            appendTrack("hour");
        } else if (k == 1) {
            playNumberVoice(parts[k], true);
            bool seconds = parts.size() > 2 && value(parts[2]) != 0;
            // The minute word depends on whether seconds follow it.
            appendTrack(seconds ? "min" : "minute");
        } else {
            playNumberVoice(parts[k], false);
            appendTrack("second");
        }
    }
    // A duration of only zeros would otherwise be silent.
    if (!spoke) {
        appendTrack("zero");
        appendTrack("minute");
    }
    return true;
}

// Fractions of a second are cut off: 3725.9 gives "1:2:05".
std::string ZRRunAVAudioPlayer::transformationTime(double seconds) {
    long t = static_cast<long>(seconds);
    int h = static_cast<int>(t / 3600), m = static_cast<int>((t % 3600) / 60), s = static_cast<int>(t % 60);
    char text[64];
    std::snprintf(text, sizeof text, s >= 10 ? "%i:%i:%i" : "%i:%i:0%i", h, m, s);
    return text;
}

std::string ZRRunAVAudioPlayer::audioURL() {
    {
        std::lock_guard<std::mutex> lock(tracksLock_);
        if (tracks_.empty()) return {};
    }
    // The pack is fetched between the two locked sections, so the queue lock is not held while the
    // settings are read. It is fetched per clip, so a changed voice applies from the next clip on.
    auto pack = ZRRunConfigService::sharedService().voiceConfig();
    std::lock_guard<std::mutex> lock(tracksLock_);
    while (!tracks_.empty()) {
        std::string clip = tracks_.front();
        tracks_.erase(tracks_.begin());
        // Without a pack every path is empty, so the loop drains the queue and the caller gets the
        // empty result.
        std::string path = pack ? pack->clipPath(clip) : std::string();
        if (!path.empty()) return path;
    }
    return {};
}

// Runs with the queue lock held when announce or playDistance calls it, so it must not lock.
// Without a player it returns before touching the queue.
void ZRRunAVAudioPlayer::stopAllPlay() {
    if (!audioPlayer_) return;
    tracks_.clear();
    audioPlayer_->stop();
    audioPlayer_.reset();
    releaseSession();  // a stopped announcement gives the other apps their volume back too
}

bool ZRRunAVAudioPlayer::startClip(const std::string& path) {
    try {
        // A file that cannot be opened throws here, before audioPlayer_ is assigned.
        audioPlayer_ = std::make_shared<phone::AudioPlayer>(path);
    } catch (const phone::Exception& e) {
        phone::Logger::shared().error("AudioPlayer error:" + e.error().description());
        return false;
    }
    // Set before play() so that the end of the clip reaches this object, which the rest of the
    // queue depends on.
    audioPlayer_->setDelegate(this);
    audioPlayer_->setVolume(1);
    played_.push_back(zrClipFileName(path));
    audioPlayer_->play();
    return true;
}

void ZRRunAVAudioPlayer::play() {
    if (audioPlayer_) {
        audioPlayer_->stop();
        audioPlayer_.reset();
    }
    auto& session = phone::AudioSession::sharedInstance();
    try {
        // Mixing lets other apps play on, and ducking lowers them during the announcement.
        session.setCategory(phone::AudioSession::kCategoryPlayback,
                            phone::AudioSession::CategoryOptionMixWithOthers |
                                phone::AudioSession::CategoryOptionDuckOthers);
        session.setActive(true, phone::AudioSession::SetActiveOptionNotifyOthersOnDeactivation);
    } catch (const phone::Exception& e) {
        phone::Logger::shared().error("无法获取播放权限");
        phone::Logger::shared().error("AVAudioSession error:" + e.error().message);
        std::lock_guard<std::mutex> lock(tracksLock_);
        // Dropped here because stopAllPlay leaves the queue alone when no player exists; the clips
        // would otherwise be spoken ahead of the next announcement.
        tracks_.clear();
        return;
    }
    std::string url = audioURL();
    // Every clip, the only one of an announcement too, ends in audioPlayerDidFinishPlaying, which
    // releases the session after the last; an announcement that cannot play releases it at once.
    if (url.empty() || !startClip(url)) releaseSession();
}

void ZRRunAVAudioPlayer::playSilence() {
    // Any existing player is left alone, so an announcement is not cut off.
    if (audioPlayer_) return;
    auto& session = phone::AudioSession::sharedInstance();
    try {
        session.setCategory(phone::AudioSession::kCategoryPlayback);
        session.setActive(true);
    } catch (const phone::Exception& e) {
        phone::Logger::shared().error("AVAudioSession error:" + e.error().message);
        return;
    }
    auto pack = ZRRunConfigService::sharedService().voiceConfig();
    std::string path = pack ? pack->clipPath("one") : std::string();
    if (path.empty()) return releaseSession();
    try {
        audioPlayer_ = std::make_shared<phone::AudioPlayer>(path);
    } catch (const phone::Exception& e) {
        phone::Logger::shared().error("AudioPlayer error:" + e.error().description());
        return releaseSession();
    }
    // An ordinary clip serves as silence at volume 0. It is not entered in played_, and its end
    // releases the session like that of any other clip.
    audioPlayer_->setVolume(0);
    audioPlayer_->setDelegate(this);
    audioPlayer_->play();
}

void ZRRunAVAudioPlayer::audioPlayerDidFinishPlaying(phone::AudioPlayer&, bool successfully) {
    if (!successfully) return;
    bool more;
    {
        std::lock_guard<std::mutex> lock(tracksLock_);
        more = !tracks_.empty();
    }
    // The finished player is released only after this call has returned to it.
    auto finished = audioPlayer_;
    phone::RunLoop::main().post([finished] {});
    if (more) {
        audioPlayer_.reset();
        std::string url = audioURL();
        // The session stays active between clips, so other audio does not swell up in the gaps. If
        // no clip is left or the next cannot open, control falls through to the release.
        if (!url.empty() && startClip(url)) return;
    }
    audioPlayer_.reset();
    releaseSession();
}

void ZRRunAVAudioPlayer::releaseSession() {
    auto& session = phone::AudioSession::sharedInstance();
    try {
        // Setting the category without options drops mixing and ducking before the session is
        // given up and other apps are notified.
        session.setCategory(phone::AudioSession::kCategoryPlayback);
        session.setActive(false, phone::AudioSession::SetActiveOptionNotifyOthersOnDeactivation);
    } catch (const phone::Exception& e) {
        phone::Logger::shared().error("AVAudioSession error:" + e.error().message);
    }
}
