#pragma once
// The run voice announcer, one for the whole process. Start-up asks for it once so that it
// exists from the start; its play operations come with the run screens.
#include <mutex>
#include <string>
#include <vector>

class ZRRunAVAudioPlayer {
public:
    // Made on the first call with an empty list of tracks; later calls return the same player.
    static ZRRunAVAudioPlayer& sharedAudioPlayer();

    // The clips waiting to be played, in order.
    std::vector<std::string> tracks() const;

private:
    ZRRunAVAudioPlayer() = default;
    mutable std::mutex lock_;
    std::vector<std::string> tracks_;
};
