// Audio players keep their sound's time on the main loop's clock: a 1 s player calls its finish delegate
// at 1 s; lengths come from the files (a WAVE file written by Python's wave module, MPEG frames); the
// shared session takes the playback category and activation, and fails while unavailable.
#include "platform/audio/ZLVAudioPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/audio/ZLVAudioSession.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

namespace {

const std::string kSounds = ZELVOR_FIXTURES_DIR "/audio/";

class FinishJournal : public ZLVAudioPlayerDelegate {
public:
    // Times are counted from the moment the journal is made, so a test makes it right before
    // playing, with no clock movement in between. The clock is held by reference and has to
    // outlive the journal.
    explicit FinishJournal(const ManualClock& clock) : _clock(clock), _origin(clock.steadyMicroseconds()) {}
    void onAudioPlayerFinished(ZLVAudioPlayer& player, bool successfully) override {
        finishedAt.push_back(static_cast<double>(_clock.steadyMicroseconds() - _origin) / 1e6);
        EXPECT_TRUE(successfully);
        // By the time the delegate is told, the player must already have stopped counting as
        // playing, so a delegate may rely on isPlaying() inside the call.
        EXPECT_FALSE(player.isPlaying());
    }
    std::vector<double> finishedAt;

private:
    const ManualClock& _clock;
    const int64_t _origin;
};

class AudioPlayerTest : public ::testing::Test {
protected:
    // Players are not handed a loop. They use the installed one, so it must be in place before a
    // test calls play().
    void SetUp() override { ZLVMainLoop::install(loop); }
    void TearDown() override {
        // Work still queued runs while the loop is installed, and only then is it taken out. The
        // session's settings are shared by the whole process, so they are put back for the next
        // test.
        loop->runUntilIdle();
        ZLVMainLoop::install(nullptr);
        ZLVAudioSession::resetSystem();
    }

    // Must stay above the loop: members are built in order and destroyed in reverse, and the
    // loop's callback reaches the clock through this.
    ManualClock clock;
    std::shared_ptr<ZLVMainLoop> loop =
        ZLVMainLoop::makeForTests([this](int64_t microseconds) { clock.advance(microseconds); });
};

TEST_F(AudioPlayerTest, AOneSecondPlayerCallsItsFinishDelegateAtOneSecond) {
    const auto player = ZLVAudioPlayer::make(kSounds + "one-second.wav");
    ASSERT_NE(player, nullptr);
    EXPECT_DOUBLE_EQ(player->getDuration(), 1.0);
    const auto journal = std::make_shared<FinishJournal>(clock);
    player->setDelegate(journal);
    EXPECT_TRUE(player->prepareToPlay());
    EXPECT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    // One microsecond short of the end, the smallest step of the clock, so the next advance lands
    // exactly on 1 s.
    loop->advance(0.999999);
    EXPECT_TRUE(journal->finishedAt.empty());
    EXPECT_NEAR(player->getCurrentTime(), 0.999999, 1e-9);
    loop->advance(0.000001);
    // Exact equality works because whole microseconds are divided: 1000000 / 1e6 is exactly 1.0.
    EXPECT_EQ(journal->finishedAt, std::vector<double>{1.0});
    EXPECT_FALSE(player->isPlaying());
    // The sound does not repeat, and the finish is not told twice.
    loop->advance(5.0);
    EXPECT_EQ(journal->finishedAt.size(), 1u);

    // Played again from the start; stopped, it holds its place and tells nothing; going on ends it on time.
    EXPECT_TRUE(player->play());
    loop->advance(0.25);
    player->stop();
    EXPECT_DOUBLE_EQ(player->getCurrentTime(), 0.25);
    loop->advance(3.0);
    EXPECT_EQ(journal->finishedAt.size(), 1u);
    player->play();
    loop->advance(0.75);
    // Counted from the journal's start, the second finish comes at 10.0 s. The 3 s spent stopped
    // move the clock but not the sound, which plays 0.25 + 0.75 = 1 s in all.
    EXPECT_EQ(journal->finishedAt, (std::vector<double>{1.0, 1.0 + 5.0 + 0.25 + 3.0 + 0.75}));
}

TEST_F(AudioPlayerTest, APlayerGoneBeforeItsEndTellsNothing) {
    auto player = ZLVAudioPlayer::make(kSounds + "one-second.wav");
    const auto journal = std::make_shared<FinishJournal>(clock);
    player->setDelegate(journal);
    player->play();
    // Destroys the player with its finish still to come. The journal stays alive, so the silence
    // comes from the missing player and not from a missing delegate.
    player.reset();
    loop->advance(2.0);
    EXPECT_TRUE(journal->finishedAt.empty());
}

TEST_F(AudioPlayerTest, LengthsComeFromTheFilesContent) {
    EXPECT_DOUBLE_EQ(*ZLVAudioPlayer::readDuration(kSounds + "one-second.wav"), 1.0);
    EXPECT_NEAR(*ZLVAudioPlayer::readDuration(kSounds + "short.mp3"), 0.9, 1e-12);

    TempFolder folder;
    // Named for the other format: the content decides.
    std::ifstream source(kSounds + "one-second.wav", std::ios::binary);
    // The temporary stream closes at the end of this statement, so the copy is complete on disk
    // before the next line reads it.
    std::ofstream(folder.file("coin-collect.mp3"), std::ios::binary) << source.rdbuf();
    EXPECT_DOUBLE_EQ(*ZLVAudioPlayer::readDuration(folder.file("coin-collect.mp3")), 1.0);

    const struct {
        const char* name;
        // The cases with zero bytes give their length explicitly, 12 for the first one, since a
        // string built from a bare literal would end at the first zero.
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "neither"},
        {"text", "not a sound at all", "neither"},
        {"wave without data", std::string("RIFF\x04\x00\x00\x00WAVE", 12), "data chunk"},
        {"a free bit rate frame", std::string("\xFF\xFB\x08\xC4", 4) + std::string(100, '\0'), "neither"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, because opening for output empties it, and the
        // stream is closed again before make() reads it.
        std::ofstream(folder.file("sound"), std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_EQ(ZLVAudioPlayer::make(folder.file("sound"), &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // A file that cannot be opened gives another message than one with unknown content, so a
    // caller can tell the two apart.
    EXPECT_EQ(ZLVAudioPlayer::make(folder.file("missing.mp3"), &error), nullptr);
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST_F(AudioPlayerTest, WithoutAMainLoopNothingPlays) {
    const auto player = ZLVAudioPlayer::make(kSounds + "short.mp3");
    // Taken out after the player was made, so it is play() that fails here and not the making. The
    // loop is put back below to leave the fixture as SetUp made it.
    ZLVMainLoop::install(nullptr);
    EXPECT_FALSE(player->play());
    EXPECT_FALSE(player->isPlaying());
    ZLVMainLoop::install(loop);
}

TEST_F(AudioPlayerTest, TheSharedSessionTakesPlaybackUnlessUnavailable) {
    // This starting value holds in whatever order the tests run, because TearDown resets the
    // session after each of them.
    EXPECT_EQ(ZLVAudioSession::getCategory(), ZLVAudioSession::Category::soloAmbient);
    EXPECT_TRUE(ZLVAudioSession::setCategory(ZLVAudioSession::Category::playback));
    EXPECT_TRUE(ZLVAudioSession::setActive(true));
    EXPECT_TRUE(ZLVAudioSession::isActive());
    // While unavailable, both setters fail and change nothing: the category stays playback and the
    // session stays active, although ambient and inactive were asked for.
    ZLVAudioSession::setAvailable(false);
    EXPECT_FALSE(ZLVAudioSession::setCategory(ZLVAudioSession::Category::ambient));
    EXPECT_FALSE(ZLVAudioSession::setActive(false));
    EXPECT_EQ(ZLVAudioSession::getCategory(), ZLVAudioSession::Category::playback);
    EXPECT_TRUE(ZLVAudioSession::isActive());
}

} // namespace
