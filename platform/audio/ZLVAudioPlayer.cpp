/*
 * Measures a sound file's length by parsing its bytes, then simulates playback by keeping time
 * against that length. make() goes through readDuration(), which tries the WAVE reader and then
 * the MPEG one, and builds a player only when a length came out. From there play() posts a delayed
 * finish to the main loop, stop() cancels it and banks the time played, and finish() ends the play
 * when the delay runs out. The position is computed on demand: _playedBefore plus the clock time
 * since _startedAt while playing, _playedBefore alone otherwise.
 */
#include "platform/audio/ZLVAudioPlayer.h"

#include "engine/core/__ZLVClock.h"
#include "platform/mainloop/ZLVDelayedWork.h"
#include "platform/mainloop/ZLVMainLoop.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Least significant byte first, whatever the host's byte order: 44 AC 00 00 in hexadecimal gives
// 44100. Each byte is widened before its shift, because a byte promoted to int and shifted by 24
// could reach the sign bit. The caller guarantees four readable bytes.
uint32_t audioLittle32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A RIFF WAVE file: its data chunk's bytes over the format's byte rate. None when it is not one.
std::optional<double> audioWaveDuration(const std::vector<unsigned char>& bytes, std::string& error) {
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        // `error` stays empty here, which tells readDuration() that the file is not WAVE at all
        // and may still be MPEG.
        return std::nullopt;
    }
    uint32_t byteRate = 0;
    std::optional<uint64_t> dataBytes;
    // Walks the chunks after the 12-byte file header. The condition guarantees a whole chunk
    // header, four bytes of id and four of size, before either is read.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const uint64_t size = audioLittle32(&bytes[at + 4]);
        const uint64_t available = bytes.size() - (at + 8);
        // The size is only what the file claims, so the bytes really present are checked too. The
        // byte rate lies 8 bytes into the chunk's body, hence 16 past the chunk's start.
        if (id == "fmt " && size >= 16 && available >= 16) {
            byteRate = audioLittle32(&bytes[at + 16]);
        } else if (id == "data") {
            // Writers that stream leave the size open: the file's end bounds it.
            dataBytes = std::min(size, available);
        }
        // Chunk bodies are padded to an even length and the size leaves the pad byte out: a body
        // of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    // An empty data chunk passes and gives 0 seconds, since the optional tells it from an absent
    // one. A zero byte rate must stop here because it is the divisor below.
    if (byteRate == 0 || !dataBytes) {
        error = "a WAVE file without a format's byte rate or a data chunk";
        return std::nullopt;
    }
    // For example, 441000 data bytes at 176400 bytes per second last 2.5 seconds.
    return static_cast<double>(*dataBytes) / byteRate;
}

// An MPEG audio file (layers I to III, MPEG 1, 2 and 2.5): the samples of its frames over their rate,
// counted from the first frame (after an ID3v2 tag) while frame headers follow each other.
std::optional<double> audioMpegDuration(const std::vector<unsigned char>& bytes, std::string& error) {
    // Kilobits per second by [MPEG 1 or not][layer I, II, III][index 1..14].
    static constexpr std::array<std::array<std::array<int, 15>, 3>, 2> kBitrates{{
        {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
          {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
          {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}},
        {{{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
          {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
          {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}},
    }};
    // Hertz by [version bits 0 (2.5), 2 (2), 3 (1)][index].
    static constexpr std::array<std::array<int, 3>, 4> kRates{
        {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}}};
    size_t at = 0;
    if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        // The tag's size: four bytes of seven bits each; a footer adds ten bytes.
        const size_t size =
            (static_cast<size_t>(bytes[6] & 0x7F) << 21) | (static_cast<size_t>(bytes[7] & 0x7F) << 14) |
            (static_cast<size_t>(bytes[8] & 0x7F) << 7) | static_cast<size_t>(bytes[9] & 0x7F);
        // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame is looked for at 267,
        // or at 277 with a footer.
        at = 10 + size + ((bytes[5] & 0x10) != 0 ? 10 : 0);
    }
    double seconds = 0.0;
    size_t frames = 0;
    // A frame header starts with eleven set bits. The walk ends at the first position without
    // them, such as a trailing tag, and the frames counted so far stand.
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF && (bytes[at + 1] & 0xE0) == 0xE0) {
        const int version = (bytes[at + 1] >> 3) & 3;   // 0: 2.5, 1: reserved, 2: 2, 3: 1
        const int layerBits = (bytes[at + 1] >> 1) & 3; // 1: III, 2: II, 3: I
        const int bitrateIndex = bytes[at + 2] >> 4;
        const int rateIndex = (bytes[at + 2] >> 2) & 3;
        const int padding = (bytes[at + 2] >> 1) & 1;
        if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            break; // reserved values, or a free bit rate whose frames cannot be measured
        }
        const int layer = 4 - layerBits; // 1, 2 or 3
        const bool mpeg1 = version == 3;
        const int bitrate =
            kBitrates[mpeg1 ? 0 : 1][static_cast<size_t>(layer - 1)][static_cast<size_t>(bitrateIndex)] *
            1000;
        const int rate = kRates[static_cast<size_t>(version)][static_cast<size_t>(rateIndex)];
        const int samples = layer == 1 ? 384 : (layer == 3 && !mpeg1) ? 576 : 1152;
        const size_t length = layer == 1 ? static_cast<size_t>((12 * bitrate / rate + padding) * 4)
                                         : static_cast<size_t>(samples / 8 * bitrate / rate + padding);
        // Summed frame by frame, so files whose bit rate varies are measured correctly as well.
        seconds += static_cast<double>(samples) / rate;
        ++frames;
        at += length;
    }
    if (frames == 0) {
        error = "neither a WAVE file nor MPEG audio";
        return std::nullopt;
    }
    return seconds;
}

double audioNowSeconds() {
    return static_cast<double>(__ZLVClock::current().steadyMicroseconds()) / 1e6;
}

} // namespace

std::optional<double> ZLVAudioPlayer::readDuration(const std::string& path, std::string* error) {
    std::string why;
    std::error_code code;
    const uintmax_t size = std::filesystem::file_size(path, code);
    std::optional<double> duration;
    if (code) {
        why = "cannot read " + path;
    } else if (size > kMaximumFileBytes) {
        why = "larger than " + std::to_string(kMaximumFileBytes) + " bytes: " + path;
    } else {
        std::ifstream file(path, std::ios::binary);
        std::vector<unsigned char> bytes(static_cast<size_t>(size));
        if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
            why = "cannot read " + path;
        } else if (!(duration = audioWaveDuration(bytes, why)) && why.empty()) {
            duration = audioMpegDuration(bytes, why);
        }
    }
    if (!duration && error) {
        *error = why;
    }
    return duration;
}

std::shared_ptr<ZLVAudioPlayer> ZLVAudioPlayer::make(const std::string& path, std::string* error) {
    const auto duration = readDuration(path, error);
    if (!duration) {
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_shared. The player must be owned by a
    // shared_ptr, because play() takes a weak pointer to itself.
    return std::shared_ptr<ZLVAudioPlayer>(new ZLVAudioPlayer(path, *duration));
}

// Needs no lock: once the last owner is gone, the posted finish can no longer lock its weak
// pointer.
ZLVAudioPlayer::~ZLVAudioPlayer() {
    if (_finish) {
        _finish->cancel();
    }
}

void ZLVAudioPlayer::setDelegate(std::weak_ptr<ZLVAudioPlayerDelegate> delegate) {
    std::lock_guard lock(_mutex);
    _delegate = std::move(delegate);
}

bool ZLVAudioPlayer::prepareToPlay() {
    return true;
}

bool ZLVAudioPlayer::play() {
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        return false;
    }
    std::lock_guard lock(_mutex);
    if (_playing) {
        return true;
    }
    // A player that ran to its end has _playedBefore equal to _duration, and would otherwise post
    // a finish with no time left.
    if (_playedBefore >= _duration) {
        _playedBefore = 0.0;
    }
    _playing = true;
    _startedAt = __ZLVClock::current().steadyMicroseconds();
    // The number travels with the posted finish. After play, stop, play, a late finish(1) finds
    // _plays at 2 and leaves the second play alone.
    const uint64_t play = ++_plays;
    const std::weak_ptr<ZLVAudioPlayer> weak = weak_from_this();
    // Only the rest of the sound is waited for: 10 seconds stopped after 4 post a finish 6 seconds
    // ahead. The weak capture keeps a pending finish from holding the player alive.
    _finish = loop->postAfter(_duration - _playedBefore, [weak, play] {
        if (const auto player = weak.lock()) {
            player->finish(play);
        }
    });
    return true;
}

void ZLVAudioPlayer::stop() {
    std::lock_guard lock(_mutex);
    if (!_playing) {
        return;
    }
    // Capped at the length because the loop may run the finish later than it was due, and the
    // clock has gone on meanwhile.
    _playedBefore =
        std::min(_duration, _playedBefore + (audioNowSeconds() - static_cast<double>(_startedAt) / 1e6));
    _playing = false;
    if (_finish) {
        _finish->cancel();
        _finish.reset();
    }
}

bool ZLVAudioPlayer::isPlaying() const {
    std::lock_guard lock(_mutex);
    return _playing;
}

double ZLVAudioPlayer::getCurrentTime() const {
    std::lock_guard lock(_mutex);
    if (!_playing) {
        return _playedBefore;
    }
    return std::min(_duration, _playedBefore + (audioNowSeconds() - static_cast<double>(_startedAt) / 1e6));
}

void ZLVAudioPlayer::finish(uint64_t play) {
    std::shared_ptr<ZLVAudioPlayerDelegate> delegate;
    {
        std::lock_guard lock(_mutex);
        // Cancelling may come too late for a finish that is already waiting for the lock, so both
        // the flag and the play's number are checked under it.
        if (!_playing || play != _plays) {
            return;
        }
        _playing = false;
        _playedBefore = _duration;
        _finish.reset();
        delegate = _delegate.lock();
    }
    // Runs after the lock is released, so the delegate may call play() or stop() on this player;
    // the mutex is not recursive. The state is already final, so isPlaying() is false by then.
    if (delegate) {
        delegate->onAudioPlayerFinished(*this, true);
    }
}
