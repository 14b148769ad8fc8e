#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/audio/ZLVAudioPlayerDelegate.h"

class ZLVDelayedWork;

// A stand-in for the platform's audio player, which Linux lacks here: plays nothing, but keeps a sound's
// time. The length comes from the file: a WAVE file (RIFF, its data size over its byte rate) or an MPEG
// audio file (MP3; its frames counted after any ID3 tag), told apart by their content, not their name.
//
// play() starts from the beginning, or goes on where stop() left it; when the rest of the length has
// passed on the installed main loop's clock the player stops and tells its delegate (held weakly) on the
// main thread. Without an installed main loop play() fails. Calls may come from any thread (one lock
// guards the state; the delegate is called without it).
class ZLVAudioPlayer : public std::enable_shared_from_this<ZLVAudioPlayer> {
public:
    // Refuses files larger than this, so a wrong path cannot make the player read a disk's worth.
    static constexpr uintmax_t kMaximumFileBytes = 64ull * 1024 * 1024;

    // The player of the sound file at `path`; none (and `error` says why, when given) for a file that is
    // missing, too large, or neither a WAVE nor an MPEG audio file with at least one frame.
    static std::shared_ptr<ZLVAudioPlayer> make(const std::string& path, std::string* error = nullptr);
    // The length in seconds of such a file's sound; none for the same faults.
    static std::optional<double> readDuration(const std::string& path, std::string* error = nullptr);

    ~ZLVAudioPlayer();
    ZLVAudioPlayer(const ZLVAudioPlayer&) = delete;
    ZLVAudioPlayer& operator=(const ZLVAudioPlayer&) = delete;

    void setDelegate(std::weak_ptr<ZLVAudioPlayerDelegate> delegate);
    // Readies the sound; true (nothing to load ahead in the stand-in).
    bool prepareToPlay();
    // Starts or goes on; true when playing after the call. A player at its end starts again.
    bool play();
    // Holds the sound where it is, without telling the delegate.
    void stop();
    bool isPlaying() const;
    // Seconds.
    double getDuration() const { return _duration; }
    double getCurrentTime() const;
    const std::string& getPath() const { return _path; }

private:
    ZLVAudioPlayer(std::string path, double duration) : _path(std::move(path)), _duration(duration) {}
    // The loop's finish: stops and tells the delegate, unless the play it was made for was stopped.
    void finish(uint64_t play);

    const std::string _path;
    const double _duration;

    // Guards every field below.
    mutable std::mutex _mutex;
    std::weak_ptr<ZLVAudioPlayerDelegate> _delegate;
    bool _playing = false;
    double _playedBefore = 0.0; // seconds played before the current play
    int64_t _startedAt = 0;     // the clock's monotonic microseconds when the current play began
    uint64_t _plays = 0;        // counts plays, so a stale finish is told apart
    std::shared_ptr<ZLVDelayedWork> _finish;
};
