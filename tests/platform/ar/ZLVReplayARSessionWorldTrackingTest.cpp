// World tracking on the replayed session: run configurations and options, the current frame, plane anchors
// added, updated and removed after the frame that carries them, recordings with planes (and those written
// before planes existed), and delivery by a main-loop timer at the stream's rate.
#include "platform/ar/ZLVReplayARSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/mainloop/ZLVMainLoop.h"
#include "support/ManualClock.h"

namespace {

using PlaneDetection = ZLVARConfiguration::PlaneDetection;

// A configuration made without this setting looks for no planes, so the tests use the plain one as
// the counterpart to this.
ZLVARConfiguration withPlanes() {
    ZLVARConfiguration configuration;
    configuration.setPlaneDetection(PlaneDetection::horizontal);
    return configuration;
}

// The transform is stored row by row, so index 7 is row 1, column 3: the vertical part of the
// translation. The other entries keep the anchor's defaults, and the centre lies off the origin so
// that a lost centre would show in a comparison.
ZLVARPlaneAnchor plane(const std::string& identifier, double height, double width, double length) {
    ZLVARPlaneAnchor anchor;
    anchor.identifier = identifier;
    anchor.transform[7] = height;
    anchor.center = {0.25, 0, -0.5};
    anchor.extent = {width, 0, length};
    return anchor;
}

// Everything the session tells, in order, one line each: "frame <index>", "added <ids>", "updated <ids>",
// "removed <ids>", "started", "paused"; with the thread each came on.
class Journal : public ZLVARSessionDelegate {
public:
    void onARSessionStarted() override { record("started"); }
    void onARSessionPaused() override { record("paused"); }
    void onARSessionFrame(const ZLVARSessionFrame& frame) override {
        // The frame is stored before its line is written, which makes size() - 1 its index,
        // counted from 0 over the whole journal.
        frames.push_back(frame);
        record("frame " + std::to_string(frames.size() - 1));
        // Called last, so whatever the callback sets off, such as "paused", is written after the
        // frame's own line. The check is needed because calling an empty std::function throws.
        if (onFrame) {
            onFrame(frame);
        }
    }
    void onARSessionAddedAnchors(const std::vector<ZLVARPlaneAnchor>& anchors) override {
        record("added" + ids(anchors));
    }
    void onARSessionUpdatedAnchors(const std::vector<ZLVARPlaneAnchor>& anchors) override {
        record("updated" + ids(anchors));
        // Replaced on each call, so a test sees the last batch of updates with its full values,
        // where the lines hold just the identifiers.
        lastUpdated = anchors;
    }
    void onARSessionRemovedAnchors(const std::vector<ZLVARPlaneAnchor>& anchors) override {
        record("removed" + ids(anchors));
    }

    // Lines other than frames.
    std::vector<std::string> events() const {
        std::vector<std::string> result;
        for (const auto& line : lines) {
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test: "frame 3" is left out, while "added frame" would stay.
            if (line.rfind("frame", 0) != 0) {
                result.push_back(line);
            }
        }
        return result;
    }

    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
    std::vector<ZLVARSessionFrame> frames;
    std::vector<ZLVARPlaneAnchor> lastUpdated;
    std::function<void(const ZLVARSessionFrame&)> onFrame;

private:
    static std::string ids(const std::vector<ZLVARPlaneAnchor>& anchors) {
        std::string text;
        for (const auto& anchor : anchors) {
            // The space goes in front of each identifier, so "added" followed by A and B reads
            // "added A B" with no space at the end.
            text += " " + anchor.identifier;
        }
        return text;
    }
    // Both lists grow together, so threads[i] is the thread on which lines[i] was told. Every
    // callback has to go through here to keep them in step.
    void record(std::string line) {
        lines.push_back(std::move(line));
        threads.push_back(std::this_thread::get_id());
    }
};

// Six frames at 10 per second; plane A appears on frame 1 and grows on frame 3, B appears on frame 3.
std::vector<ZLVARSessionFrame> framesWithPlanes() {
    // Steps of 0.1 m over 0.5 m give 5 steps and the end point. The resize fixes the count at six,
    // so the indexes used here and in the tests exist.
    auto frames = ZLVReplayARSession::generateWalk({{0, 0}, {0.5, 0}}, 1.0, 10.0, 1700000000.0);
    frames.resize(6);
    frames[1].planes = {plane("A", -1.4, 0.5, 0.5)};
    frames[3].planes = {plane("A", -1.4, 1.5, 1.0), plane("B", -0.6, 0.3, 0.3)};
    // Frame 4 carries B without A, and frames 2 and 5 carry nothing. A plane missing from a frame
    // does not remove its anchor, which the tests rely on when they still find A at the end.
    frames[4].planes = {plane("B", -0.6, 0.4, 0.3)};
    return frames;
}

TEST(ReplayARSessionWorldTrackingTest, PlanesArriveAfterTheirFrameOnlyWithPlaneDetection) {
    ZLVReplayARSession session(framesWithPlanes());
    const auto journal = std::make_shared<Journal>();
    session.setDelegate(journal);
    EXPECT_FALSE(session.getConfiguration().has_value());
    EXPECT_FALSE(session.getCurrentFrame().has_value());

    // Resetting tracking on the first run has nothing to forget. The plain configuration is what
    // matters: A on frame 1 must pass without becoming an anchor.
    session.run(ZLVARConfiguration(), ZLVReplayARSession::kRunOptionResetTracking);
    EXPECT_EQ(session.getConfiguration(), ZLVARConfiguration());
    EXPECT_TRUE(session.deliverNextFrame());
    EXPECT_TRUE(session.deliverNextFrame()); // carries A, but nothing looks for planes
    EXPECT_TRUE(session.getAnchors().empty());
    ASSERT_TRUE(session.getCurrentFrame().has_value());
    EXPECT_EQ(session.getCurrentFrame()->timestamp, 1700000000.1);

    // Running again while already running takes the new configuration and tells "started" once
    // more, but does not rewind. Two of six frames are gone, so four remain, beginning with frame
    // 2.
    session.run(withPlanes(), ZLVReplayARSession::kRunOptionRemoveExistingAnchors);
    EXPECT_EQ(session.getConfiguration()->getPlaneDetection(), PlaneDetection::horizontal);
    EXPECT_TRUE(session.getCurrentFrame().has_value()) << "only resetting tracking forgets the frame";
    EXPECT_EQ(session.deliverRemainingFrames(), 4u);
    // A is told as added on frame 3, together with B in one call, although frame 1 had carried it
    // before. Frame 4 then updates B alone, and frame 5 brings no anchor line.
    EXPECT_EQ(journal->lines,
              (std::vector<std::string>{"started", "frame 0", "frame 1", "started", "frame 2", "frame 3",
                                        "added A B", "frame 4", "updated B", "frame 5"}));
    ASSERT_EQ(session.getAnchors().size(), 2u);
    // A keeps the size it had on frame 3, since no later frame carries it, while B below has taken
    // its width of 0.4 from frame 4.
    EXPECT_EQ(session.getAnchors()[0], plane("A", -1.4, 1.5, 1.0))
        << "frame 1 came before planes were looked for";
    EXPECT_EQ(session.getAnchors()[1], plane("B", -0.6, 0.4, 0.3));
    EXPECT_EQ(journal->lastUpdated, std::vector<ZLVARPlaneAnchor>{plane("B", -0.6, 0.4, 0.3)});
}

TEST(ReplayARSessionWorldTrackingTest, RemovedAnchorsAreToldAndFoundAnewWhenSeenAgain) {
    auto frames = framesWithPlanes();
    // The last frame shows A once more, after the test has removed it, with a new width of 1.6.
    frames[5].planes = {plane("A", -1.4, 1.6, 1.0)};
    ZLVReplayARSession session(frames);
    const auto journal = std::make_shared<Journal>();
    session.setDelegate(journal);
    session.run(withPlanes());
    // Delivers frames 0 to 3: A is added on frame 1, and on frame 3 B is added before A is
    // updated. The session stays in the middle of the stream for the removals.
    for (int i = 0; i < 4; ++i) {
        session.deliverNextFrame();
    }
    session.removeAnchor("A");
    session.removeAnchor("A"); // gone already: nothing
    session.removeAnchor("unknown");
    ASSERT_EQ(session.getAnchors().size(), 1u);
    EXPECT_EQ(session.getAnchors()[0].identifier, "B");
    session.deliverRemainingFrames(); // frame 5 carries A again

    // Running again without plane detection and removing anchors: every anchor goes, none comes.
    session.run(ZLVARConfiguration(), ZLVReplayARSession::kRunOptionRemoveExistingAnchors |
                                          ZLVReplayARSession::kRunOptionResetTracking);
    EXPECT_TRUE(session.getAnchors().empty());
    EXPECT_FALSE(session.getCurrentFrame().has_value());
    // After "removed A", frame 4 updates B and frame 5 adds A as a new anchor behind B. That order
    // shows again in "removed B A", which is told before the second run's "started".
    EXPECT_EQ(journal->events(),
              (std::vector<std::string>{"started", "added A", "added B", "updated A", "removed A",
                                        "updated B", "added A", "removed B A", "started"}));
}

TEST(ReplayARSessionWorldTrackingTest, ADelegateThatPausesOnAFrameGetsNoPlanesForIt) {
    ZLVReplayARSession session(framesWithPlanes());
    const auto journal = std::make_shared<Journal>();
    // Pauses from inside the frame callback, on the first frame that carries planes, which is
    // frame 1. Planes come after their frame's callback, so the session has to notice the pause in
    // between.
    journal->onFrame = [&](const ZLVARSessionFrame& frame) {
        if (!frame.planes.empty()) {
            session.pause();
        }
    };
    session.setDelegate(journal);
    session.run(withPlanes());
    // Frame 1 counts as delivered, since the delegate was given it before pausing, so frames 0 and
    // 1 make two. The remaining four are held back.
    EXPECT_EQ(session.deliverRemainingFrames(), 2u);
    EXPECT_TRUE(session.getAnchors().empty());
    EXPECT_EQ(journal->events(), (std::vector<std::string>{"started", "paused"}));
}

TEST(ReplayARSessionWorldTrackingTest, ARecordingWithPlanesReadsBackExactly) {
    auto frames = framesWithPlanes();
    // Fills the transform with different values so that swapped or dropped entries would show. One
    // third has no finite decimal form, so it also tests that enough digits are written.
    frames[3].planes[0].transform = {0.1, 0.2, 0.3, 1.0 / 3.0, 0, 1, 0, -1.4, 0.7, 0.8, 0.9, 2.5, 0, 0, 0, 1};
    std::stringstream text;
    ZLVReplayARSession::writeRecording(text, frames);
    std::string error;
    const auto back = ZLVReplayARSession::readRecording(text, &error);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(back.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(back[i].timestamp, frames[i].timestamp);
        EXPECT_EQ(back[i].matrix, frames[i].matrix);
        EXPECT_EQ(back[i].planes, frames[i].planes) << "frame " << i;
    }
}

TEST(ReplayARSessionWorldTrackingTest, AMalformedPlaneLineEndsTheReadingWithNothing) {
    const std::string frame = "1700000000.5 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 2 0";
    // The 22 numbers after the identifier are 16 for the transform, 3 for the centre and 3 for the
    // extent. The text ends in a single "2", so a case can cut off the last character and put "x"
    // or "-2" in its place.
    const std::string numbers = "1 0 0 0 0 1 0 -1.4 0 0 1 0 0 0 0 1 0.1 0 0.2 1.5 0 2";
    const struct {
        const char* name;
        std::string text;
        // The line the error must name, counted from 1. It differs because a plane belongs to the
        // frame before it, and in the first case no frame has come yet.
        size_t badLine;
    } cases[] = {
        {"plane before any frame", "plane A " + numbers + "\n" + frame, 1},
        {"no identifier", frame + "\nplane", 2},
        {"too few numbers", frame + "\nplane A 1 0 0", 2},
        {"too many numbers", frame + "\nplane A " + numbers + " 7", 2},
        {"not a number", frame + "\nplane A " + numbers.substr(0, numbers.size() - 1) + "x", 2},
        {"negative extent", frame + "\nplane A " + numbers.substr(0, numbers.size() - 1) + "-2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::stringstream text(c.text + "\n");
        std::string error;
        EXPECT_TRUE(ZLVReplayARSession::readRecording(text, &error).empty());
        EXPECT_NE(error.find("line " + std::to_string(c.badLine)), std::string::npos) << error;
    }
    // A comment between a frame and its plane does not separate them, and leading spaces and a
    // comma after the identifier are accepted.
    std::stringstream good(frame + "\n# comment\n  plane A, " + numbers + "\n");
    const auto frames = ZLVReplayARSession::readRecording(good);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].planes.size(), 1u);
    EXPECT_EQ(frames[0].planes[0].extent, (std::array<double, 3>{1.5, 0, 2}));
}

TEST(ReplayARSessionWorldTrackingTest, ARecordingWrittenBeforePlanesReadsBackUnchanged) {
    std::ifstream file(ZELVOR_FIXTURES_DIR "/ar/walk-without-planes.txt");
    ASSERT_TRUE(file) << "fixture missing";
    // The whole text is kept for the comparison at the end. Reading uses up a stream, so the
    // reader gets one of its own.
    std::stringstream original;
    original << file.rdbuf();
    std::stringstream input(original.str());
    std::string error;
    const auto frames = ZLVReplayARSession::readRecording(input, &error);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(frames.size(), 31u);
    EXPECT_EQ(frames[10].trackingState, 1);
    EXPECT_EQ(frames[10].trackingStateReason, 2);
    std::stringstream written;
    ZLVReplayARSession::writeRecording(written, frames);
    std::string withoutComment = original.str();
    // Drops the first line with its newline, as the writer puts out no comment. If the text had no
    // newline, npos + 1 would wrap to 0 and nothing would be erased.
    withoutComment.erase(0, withoutComment.find('\n') + 1);
    // Character for character, so frames without planes must add no lines of their own and the
    // number format must stay the same, or recordings already kept would no longer match.
    EXPECT_EQ(written.str(), withoutComment);
}

// A 10 s stream at 60 frames a second through a recording, tracking limited for a while and planes on
// the way: what program mode replays.
std::vector<ZLVARSessionFrame> tenSecondStream() {
    // 12 m at 1.2 m/s take 10 s, which is 600 steps of 0.02 m and the end point: 601 frames.
    auto frames = ZLVReplayARSession::generateWalk({{0, 0}, {12, 0}}, 1.2, 60.0, 1700000000.0);
    EXPECT_EQ(frames.size(), 601u);
    for (size_t i = 0; i < frames.size(); ++i) {
        // Frames 100 to 129 get state 0 with reason 1, frames 130 to 159 state 1 with reason 3.
        // The others keep the generated state 2.
        if (i >= 100 && i < 160) {
            frames[i].trackingState = i < 130 ? 0 : 1;
            frames[i].trackingStateReason = i < 130 ? 1 : 3;
        }
    }
    frames[200].planes = {plane("floor", -1.4, 0.6, 0.6)};
    frames[201].planes = {plane("floor", -1.4, 0.9, 0.7)};
    // One frame with a new plane and a known one, so it must lead to two calls: the table added,
    // then the floor updated.
    frames[450].planes = {plane("table", -0.7, 0.5, 0.8), plane("floor", -1.4, 1.9, 1.7)};
    std::stringstream text;
    ZLVReplayARSession::writeRecording(text, frames);
    return ZLVReplayARSession::readRecording(text);
}

TEST(ReplayARSessionWorldTrackingTest, InProgramModeATimerReplaysEveryFrameOnTheMainThread) {
    const auto recorded = tenSecondStream();
    // Declared before the loop and the session, so it is destroyed after both of them.
    ManualClock clock;
    auto loop = ZLVMainLoop::makeForProgram();
    loop->start();
    ZLVReplayARSession session(recorded);
    EXPECT_DOUBLE_EQ(session.getFrameRate(), 60.0);
    const auto journal = std::make_shared<Journal>();
    session.setDelegate(journal);
    std::thread::id mainThread;
    // Setting up the timer and starting the run happen on the loop's own thread. Its id is kept to
    // compare with the thread of each callback.
    ASSERT_TRUE(loop->runSync([&] {
        mainThread = std::this_thread::get_id();
        session.deliverOnMainLoop(loop);
        session.run(withPlanes(), ZLVReplayARSession::kRunOptionResetTracking);
    }));
    // Whole seconds at a time: a tick that comes late delivers every frame whose time has passed. The
    // first frame comes a frame's time after the run.
    for (int second = 1; second <= 11; ++second) {
        clock.advance(1'000'000);
        // The empty task gives the loop a turn after the clock has moved. The position is then
        // read in a task of its own, on the thread that delivers, so the read does not race with a
        // delivery.
        ASSERT_TRUE(loop->runSync([] {}));
        size_t position = 0;
        ASSERT_TRUE(loop->runSync([&] { position = session.getPosition(); }));
        // After 10 s the position is 600, because frame i is due (i + 1) / 60 s after the run and
        // the last one at 601 / 60, about 10.02 s. Second 11 brings it, and the minimum caps 660
        // at 601.
        EXPECT_EQ(position, std::min<size_t>(60 * second, 601)) << "after " << second << " s";
    }
    // The journal has no lock and is filled on the loop's thread, so the loop is stopped before
    // this thread reads it.
    loop->stop();

    ASSERT_EQ(journal->frames.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(journal->frames[i].timestamp, recorded[i].timestamp) << i;
        EXPECT_EQ(journal->frames[i].trackingState, recorded[i].trackingState) << i;
        EXPECT_EQ(journal->frames[i].trackingStateReason, recorded[i].trackingStateReason) << i;
        EXPECT_EQ(journal->frames[i].matrix, recorded[i].matrix) << i;
    }
    for (const auto thread : journal->threads) {
        EXPECT_EQ(thread, mainThread);
    }
    // Gives the index of the first matching line, or the number of lines if there is none. Being
    // exactly one further than the frame's line means that nothing was told in between.
    const auto at = [&](const std::string& line) {
        return std::find(journal->lines.begin(), journal->lines.end(), line) - journal->lines.begin();
    };
    EXPECT_EQ(at("added floor"), at("frame 200") + 1);
    EXPECT_EQ(at("updated floor"), at("frame 201") + 1);
    EXPECT_EQ(at("added table"), at("frame 450") + 1);
    EXPECT_EQ(journal->events(), (std::vector<std::string>{"started", "added floor", "updated floor",
                                                           "added table", "updated floor"}));
}

TEST(ReplayARSessionWorldTrackingTest, OnATestLoopFramesComeAtTheirTimesAndPausingHoldsThem) {
    ManualClock clock;
    // The loop moves its time through this callback, so advancing the loop advances the clock by
    // the same amount.
    auto loop = ZLVMainLoop::makeForTests([&](int64_t microseconds) { clock.advance(microseconds); });
    ZLVReplayARSession session(tenSecondStream());
    const auto journal = std::make_shared<Journal>();
    session.setDelegate(journal);
    session.deliverOnMainLoop(loop);
    session.run();
    loop->advance(0.5);
    EXPECT_EQ(session.getPosition(), 30u) << "one a tick: frames 0 to 29";
    session.pause();
    // Two seconds would be worth 120 frames. None is delivered during the pause, and the next
    // checks show that none is made up for afterwards either.
    loop->advance(2.0);
    EXPECT_EQ(session.getPosition(), 30u);
    session.run(); // goes on from frame 30, due one frame from now
    loop->advance(1.0 / 60.0);
    EXPECT_EQ(session.getPosition(), 31u);
    loop->advance(1.0 / 60.0);
    EXPECT_EQ(session.getPosition(), 32u);
    // The 569 frames left need about 9.5 s, so 20 s run well past the end and the position stops
    // at the frame count.
    loop->advance(20.0);
    EXPECT_EQ(session.getPosition(), 601u);
    EXPECT_EQ(loop->advance(1.0), 0u) << "the timer ends with the stream";

    // Back to driving by hand: nothing runs by itself.
    ZLVReplayARSession byHand(tenSecondStream());
    // Without deliverOnMainLoop there is no timer, so a running session stays at position 0
    // however far the loop advances.
    byHand.run();
    loop->advance(1.0);
    EXPECT_EQ(byHand.getPosition(), 0u);
    loop->stop();
}

} // namespace
