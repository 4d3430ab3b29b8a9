/*
 * Creates the one announcer on first use and hands out its clip list as a copy taken under the
 * lock.
 */
#include "app/Running/ZRRunAVAudioPlayer.h"

ZRRunAVAudioPlayer& ZRRunAVAudioPlayer::sharedAudioPlayer() {
    static ZRRunAVAudioPlayer* player = new ZRRunAVAudioPlayer;  // lives for the whole process
    return *player;
}

std::vector<std::string> ZRRunAVAudioPlayer::tracks() const {
    std::lock_guard<std::mutex> guard(lock_);
    return tracks_;
}
