// Routines: run at once to the first wait, waits in game time, stop by name
// (also from inside), stop when the object is hidden or destroyed.
#include "test_support.h"

namespace kiru::test {
namespace {

struct Probe : Component {
    std::vector<std::string> seen;
    bool flag = false;
    Routine waitThenMark(double s, std::string mark) {
        seen.push_back("start " + mark);
        co_await Seconds(s);
        seen.push_back(mark + " @" + std::to_string(engine().frameCount()));
    }
    Routine stopsItself() {
        seen.push_back("a");
        co_await NextFrame();
        stopRoutine("self");
        seen.push_back("after stop");  // still runs to the next wait
        co_await NextFrame();
        seen.push_back("never");
    }
    Routine untilFlag() {
        co_await Until([this] { return flag; });
        seen.push_back("flag seen");
    }
    Routine endOfFrame() {
        co_await EndOfFrame();
        seen.push_back("end of frame");
    }
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        loadScene(R"({"objects":[{"name":"P"}]})");
        probe = obj("P")->add<Probe>("Probe");
        engine->activate(obj("P"));
    }
    Probe* probe = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    probe->startRoutine("w", probe->waitThenMark(0.5, "x"));
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0], "start x");
}

TEST_F(RoutineTest, SecondsWaitResumesInTheFirstFrameAfterTheTimeHasPassed) {
    // Frames of 0.1 s: started in frame 1 (t=0.1), 0.3 s later is t=0.4, frame 4.
    step(0.1);
    probe->startRoutine("w", probe->waitThenMark(0.3, "x"));
    step(0.1); step(0.1);
    EXPECT_EQ(probe->seen.size(), 1u);
    step(0.1);
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[1], "x @4");
}

TEST_F(RoutineTest, ZeroWaitResumesNextFrameNeverTheSame) {
    step();
    uint64_t f = engine->frameCount();
    probe->startRoutine("w", probe->waitThenMark(0, "z"));
    EXPECT_EQ(probe->seen.size(), 1u);
    step();
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[1], "z @" + std::to_string(f + 1));
}

TEST_F(RoutineTest, StopByNameStopsEveryRoutineOfThatName) {
    probe->startRoutine("w", probe->waitThenMark(0.1, "a"));
    probe->startRoutine("w", probe->waitThenMark(0.1, "b"));
    probe->startRoutine("other", probe->waitThenMark(0.1, "c"));
    probe->stopRoutine("w");
    run(0.5);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"start a", "start b", "start c", "c @6"}));
}

TEST_F(RoutineTest, StoppingItselfEndsAtItsNextWait) {
    probe->startRoutine("self", probe->stopsItself());
    steps(5);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"a", "after stop"}));
    EXPECT_EQ(probe->routineCount("self"), 0u);
}

TEST_F(RoutineTest, UntilChecksEveryFrame) {
    probe->startRoutine("u", probe->untilFlag());
    steps(3);
    EXPECT_TRUE(probe->seen.empty());
    probe->flag = true;
    step();
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"flag seen"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterDrawing) {
    int framesBefore = video.frames;
    probe->startRoutine("e", probe->endOfFrame());
    step();
    EXPECT_EQ(video.frames, framesBefore + 1);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"end of frame"}));
}

TEST_F(RoutineTest, HidingTheObjectStopsItsRoutinesButSwitchingOffDoesNot) {
    probe->startRoutine("w", probe->waitThenMark(0.1, "a"));
    probe->setEnabled(false);
    run(0.2);
    EXPECT_EQ(probe->seen.size(), 2u) << "a switched-off component keeps its routines";
    probe->setEnabled(true);
    probe->startRoutine("w", probe->waitThenMark(0.1, "b"));
    obj("P")->setActive(false);
    run(0.2);
    EXPECT_EQ(probe->seen.size(), 3u);
    EXPECT_EQ(probe->routineCount("w"), 0u);
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsRoutines) {
    probe->startRoutine("w", probe->waitThenMark(0.1, "a"));
    engine->destroy(obj("P"));
    run(0.3);
    EXPECT_EQ(engine->routines().size(), 0u);
}

}
}
