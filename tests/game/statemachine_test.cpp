#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Game/StateMachine.h"

namespace
{
// An owner that records every call the machine makes.
struct Walker
{
    int phase = 0;
    bool ready = false;
    std::vector<std::string> calls;

    static void Enter(Walker* w, int previous) { w->calls.push_back("enter from " + std::to_string(previous)); }
    static void Tick(Walker* w) { w->calls.push_back("update"); }
    static void Exit(Walker* w, int next) { w->calls.push_back("exit to " + std::to_string(next)); }
    static bool PhaseIsOne(Walker* w) { return w->phase == 1; }
    static bool PhaseIsTwo(Walker* w) { return w->phase == 2; }
    static bool Ready(Walker* w) { return w->ready; }
    static bool Always(Walker*) { return true; }
};

using Machine = StateMachine<Walker>;

// One graph for the whole test program, built once like the customers'.
void BuildGraph()
{
    static const bool built = [] {
        Machine::AddState(0, {nullptr, &Walker::Tick, &Walker::Exit});
        Machine::AddState(1, {&Walker::Enter, &Walker::Tick, &Walker::Exit});
        Machine::AddState(2, {&Walker::Enter, nullptr, nullptr});
        Machine::AddState(3, {});
        // From 0: phase 2 is tested before phase 1 whatever the order added.
        Machine::AddTransition(0, 1, &Walker::PhaseIsOne, 5);
        Machine::AddTransition(0, 2, &Walker::PhaseIsTwo, 1);
        // A second transition under priority 5 is dropped.
        Machine::AddTransition(0, 3, &Walker::Always, 5);
        Machine::AddTransition(1, 2, &Walker::Ready, 0);
        // A state that does not exist takes no transitions.
        Machine::AddTransition(42, 0, &Walker::Always, 0);
        // A transition to a state that does not exist is never taken.
        Machine::AddTransition(2, 99, &Walker::Always, 0);
        return true;
    }();
    (void)built;
}
} // namespace

TEST(StateMachineTest, LowerPriorityWinsAndDuplicatePrioritiesKeepTheFirst)
{
    BuildGraph();
    const auto& transitions = Machine::FindState(0)->second.transitions;
    ASSERT_EQ(transitions.size(), 2u);
    EXPECT_EQ(transitions.begin()->target, 2);
    EXPECT_EQ(std::next(transitions.begin())->target, 1);
    EXPECT_EQ(Machine::FindState(42), Machine::States().end());

    struct Case
    {
        int phase;
        int expectedState;
        std::vector<std::string> calls;
    } cases[] = {
        // Nothing true (the dropped Always would have fired): stay, no exit or enter.
        {0, 0, {"update"}},
        {1, 1, {"update", "exit to 1", "enter from 0"}},
        {2, 2, {"update", "exit to 2", "enter from 0"}},
    };
    for (const Case& c : cases)
    {
        Walker walker;
        walker.phase = c.phase;
        Machine machine(&walker);
        machine.SetState(machine.currentId);
        machine.Update();
        EXPECT_EQ(machine.currentId, c.expectedState) << "phase " << c.phase;
        EXPECT_EQ(walker.calls, c.calls) << "phase " << c.phase;
    }
}

TEST(StateMachineTest, OneTransitionPerUpdateAndTheNewStateUpdatesNextTick)
{
    BuildGraph();
    Walker walker;
    walker.phase = 1;
    walker.ready = true; // 1 -> 2 is also true, but only one step is taken
    Machine machine(&walker);
    machine.SetState(0);
    machine.Update();
    EXPECT_EQ(machine.currentId, 1);
    machine.Update();
    EXPECT_EQ(machine.currentId, 2);
    EXPECT_EQ(walker.calls,
              (std::vector<std::string>{"update", "exit to 1", "enter from 0", "update", "exit to 2", "enter from 1"}));

    // State 2's only transition names a missing state: it stays, with no exit.
    walker.calls.clear();
    machine.Update();
    EXPECT_EQ(machine.currentId, 2);
    EXPECT_TRUE(walker.calls.empty());
}

TEST(StateMachineTest, UnregisteredStatesLeaveTheMachineAsItWas)
{
    BuildGraph();
    Walker walker;
    Machine machine(&walker);
    // Before SetState there is no current state: Update does nothing.
    machine.Update();
    EXPECT_TRUE(walker.calls.empty());
    machine.SetState(1);
    machine.SetState(77);
    EXPECT_EQ(machine.currentId, 1);
    EXPECT_EQ(machine.current, &Machine::FindState(1)->second);
}

TEST(RandomRangeIntTest, CoversBothEndsInEitherOrder)
{
    EXPECT_EQ(RandomRangeInt(4, 4), 4);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        ++seen[RandomRangeInt(15, 10)];
        ++seen[RandomRangeInt(10, 15)];
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.begin()->first, 10);
    EXPECT_EQ(seen.rbegin()->first, 15);
}
