#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <imgui.h>
#include <utility>

#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripting/ScriptWrapper.h"
#include "tests/scripting/ScriptProbes.h"
#include "tests/support/ImGuiHeadless.h"

namespace
{
class ScriptComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterScriptsForTests();
        Calls().clear();
    }

    static std::vector<std::string>& Calls() { return ProbeScript::Calls(); }

    template <class T>
    T* Add(ScriptComponent& c)
    {
        return static_cast<T*>(c.AddScript(TypeName<T>()));
    }

    template <class T>
    static int Id()
    {
        return ScriptRegistry::GetID(TypeName<T>());
    }

    // One running frame of script passes.
    static void Frame(ScriptComponent& c)
    {
        c.EarlyUpdate(0.016);
        c.Update(0.016);
        c.LateUpdate(0.016);
        c.StartAndDeleteScripts(0.016);
    }

    using Log = std::vector<std::string>;
};

TEST_F(ScriptComponentTest, ScriptsRunInIdOrderThroughTheirLife)
{
    ScriptComponent c(nullptr);
    // Added out of id order: the table still walks in id order.
    Add<ProbeB>(c);
    Add<ProbeA>(c);
    EXPECT_EQ(Calls(), Log{});

    c.StartScripts();
    EXPECT_EQ(Calls(), (Log{"A:Start", "B:Start"}));
    Calls().clear();

    Frame(c);
    EXPECT_EQ(Calls(), (Log{"A:Early", "B:Early", "A:Update", "B:Update", "A:Late", "B:Late"}));
    Calls().clear();

    c.RemoveScript(Id<ProbeA>());
    // Marked, not gone: still found, and adding the class again takes the
    // marked one back: it goes on running and is never stopped.
    ProbeScript* a = static_cast<ProbeScript*>(c.GetScriptByID(Id<ProbeA>()));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(c.AddScriptByID(Id<ProbeA>()), a);
    Frame(c);
    EXPECT_EQ(Calls(), (Log{"A:Early", "B:Early", "A:Update", "B:Update", "A:Late", "B:Late"}));
    Calls().clear();

    c.RemoveScript(Id<ProbeA>());
    Frame(c);
    EXPECT_EQ(Calls(), (Log{"B:Early", "B:Update", "B:Late", "A:Stop", "A:Delete"}));
    EXPECT_EQ(c.GetScriptByID(Id<ProbeA>()), nullptr);
    Calls().clear();

    c.StopScripts();
    EXPECT_EQ(Calls(), (Log{"B:Stop", "B:Delete"}));
    EXPECT_TRUE(c.Scripts().empty());
}

TEST_F(ScriptComponentTest, ScriptAddedDuringUpdateStartsThatFrameAndUpdatesNext)
{
    ScriptComponent c(nullptr);
    Add<ProbeB>(c)->onUpdate = [this](ProbeScript& s) {
        s.onUpdate = nullptr;
        Add<ProbeC>(*s.owner);
        Add<ProbeA>(*s.owner);
    };
    c.StartScripts();
    Calls().clear();

    Frame(c);
    EXPECT_EQ(Calls(), (Log{"B:Early", "B:Update", "B:Late", "A:Start", "C:Start"}));
    Calls().clear();
    Frame(c);
    EXPECT_EQ(Calls(),
              (Log{"A:Early", "B:Early", "C:Early", "A:Update", "B:Update", "C:Update", "A:Late", "B:Late", "C:Late"}));
}

TEST_F(ScriptComponentTest, StartHookStartsHigherIdsAddedByStartButLeavesLowerOnes)
{
    ScriptComponent c(nullptr);
    Add<ProbeB>(c)->onStart = [this](ProbeScript& s) {
        Add<ProbeC>(*s.owner);
        Add<ProbeA>(*s.owner);
    };
    c.StartScripts();
    EXPECT_EQ(Calls(), (Log{"B:Start", "C:Start"}));
    Calls().clear();
    c.StartAndDeleteScripts(0.0);
    EXPECT_EQ(Calls(), (Log{"A:Start"}));
}

TEST_F(ScriptComponentTest, AddingAnExistingClassReturnsTheSameScript)
{
    ScriptComponent c(nullptr);
    Script* first = Add<ProbeA>(c);
    EXPECT_EQ(Add<ProbeA>(c), first);
    c.StartScripts();
    EXPECT_EQ(Add<ProbeA>(c), first);
    EXPECT_EQ(c.Scripts().size(), 1u);
    EXPECT_EQ(c.Scripts().at(Id<ProbeA>()).state, ScriptComponent::StateLive);
}

TEST_F(ScriptComponentTest, UnknownClassesAddNothing)
{
    ScriptComponent c(nullptr);
    EXPECT_EQ(c.AddScript("NoSuchScript"), nullptr);
    EXPECT_EQ(c.AddScriptByID(-1), nullptr);
    EXPECT_EQ(c.AddScriptByID(ScriptRegistry::Count()), nullptr);
    EXPECT_EQ(c.GetScript("NoSuchScript"), nullptr);
    EXPECT_EQ(c.GetScript(TypeName<ProbeA>()), nullptr);
    c.RemoveScript(12345);
    EXPECT_TRUE(c.Scripts().empty());
}

// Undoing an addition removes a script that never started: it must go
// without Start or Stop, at once outside a pass and at the end of one inside.
TEST_F(ScriptComponentTest, RemovingAScriptThatNeverStartedDropsIt)
{
    ScriptComponent c(nullptr);
    Add<ProbeA>(c);
    c.RemoveScript(Id<ProbeA>());
    EXPECT_EQ(Calls(), (Log{"A:Delete"}));
    EXPECT_TRUE(c.Scripts().empty());
    Calls().clear();

    // Inside a pass: A removes the new C that follows it in the walk.
    Add<ProbeA>(c)->onUpdate = [this](ProbeScript& s) { s.owner->RemoveScript(Id<ProbeC>()); };
    c.StartScripts();
    Add<ProbeC>(c);
    Calls().clear();
    Frame(c);
    EXPECT_EQ(Calls(), (Log{"A:Early", "A:Update", "C:Delete", "A:Late"}));
    EXPECT_EQ(c.GetScriptByID(Id<ProbeC>()), nullptr);
}

// A table of one live script is updated without a walk over it: what that
// script's update does to the table must come out as the walk gives it.
TEST_F(ScriptComponentTest, OneLiveScriptChangingItsTableRunsAsTheWalkDoes)
{
    struct Case
    {
        const char* what;
        std::function<void(ProbeScript&)> onUpdate;
        Log frame, next;
    };
    const auto addAndStart = [this](ProbeScript& s, Script* added) { s.owner->StartScript(added); };
    const std::vector<Case> cases = {
        {"adds a later script and starts it at once: it gets this pass after B",
         [&](ProbeScript& s) { addAndStart(s, Add<ProbeC>(*s.owner)); },
         {"B:Early", "B:Update", "C:Start", "C:Update", "B:Late", "C:Late"},
         {"B:Early", "C:Early", "B:Update", "C:Update", "B:Late", "C:Late"}},
        {"adds an earlier script and starts it at once: the pass has gone past it",
         [&](ProbeScript& s) { addAndStart(s, Add<ProbeA>(*s.owner)); },
         {"B:Early", "B:Update", "A:Start", "A:Late", "B:Late"},
         {"A:Early", "B:Early", "A:Update", "B:Update", "A:Late", "B:Late"}},
        {"removes itself: no late update, stopped in the frame",
         [this](ProbeScript& s) { s.owner->RemoveScript(Id<ProbeB>()); },
         {"B:Early", "B:Update", "B:Stop", "B:Delete"},
         {}},
        {"adds a script and drops it before it started",
         [this](ProbeScript& s) {
             Add<ProbeC>(*s.owner);
             s.owner->RemoveScript(Id<ProbeC>());
         },
         {"B:Early", "B:Update", "C:Delete", "B:Late"},
         {"B:Early", "B:Update", "B:Late"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        ScriptComponent c(nullptr);
        bool once = true;
        Add<ProbeB>(c)->onUpdate = [&](ProbeScript& s) {
            if (std::exchange(once, false))
                test.onUpdate(s);
        };
        c.StartScripts();
        Calls().clear();
        Frame(c);
        EXPECT_EQ(Calls(), test.frame);
        Calls().clear();
        Frame(c);
        EXPECT_EQ(Calls(), test.next);
        Calls().clear();
    }
}

TEST_F(ScriptComponentTest, StopOfOneScriptMaySafelyReachItsSiblings)
{
    ScriptComponent c(nullptr);
    Add<ProbeA>(c);
    std::string seen;
    Add<ProbeB>(c)->onStop = [&seen](ProbeScript& s) {
        // A is already stopped but must still be a valid object.
        if (auto* a = static_cast<ProbeScript*>(s.owner->GetScript(TypeName<ProbeA>())))
            seen = a->tag;
    };
    c.StartScripts();
    Calls().clear();
    c.StopScripts();
    EXPECT_EQ(seen, "A");
    EXPECT_EQ(Calls(), (Log{"A:Stop", "B:Stop", "A:Delete", "B:Delete"}));
}

TEST_F(ScriptComponentTest, DestroyingTheComponentStopsOnlyStartedScripts)
{
    {
        ScriptComponent c(nullptr);
        Add<ProbeA>(c);
        c.StartScripts();
        Add<ProbeB>(c);
    }
    EXPECT_EQ(Calls(), (Log{"A:Start", "A:Stop", "A:Delete", "B:Delete"}));
    Calls().clear();
    {
        // Created and destroyed before anything started it.
        ScriptComponent c(nullptr);
        Add<ProbeA>(c);
        Add<ProbeC>(c);
    }
    EXPECT_EQ(Calls(), (Log{"A:Delete", "C:Delete"}));
}

TEST_F(ScriptComponentTest, WrappersTellWhichUpdatesAClassOverrides)
{
    const unsigned all = Script::EarlyHook | Script::UpdateHook | Script::LateHook;
    EXPECT_EQ(ScriptRegistry::GetWrapper(Id<ProbeA>())->UpdateHooks(), all); // through its base class
    EXPECT_EQ(ScriptRegistry::GetWrapper(ScriptRegistry::GetID("BenchBehaviour"))->UpdateHooks(), 0u);
    EXPECT_EQ(ScriptRegistry::GetWrapper(Id<ProbeQuiet>())->UpdateHooks(), 0u);
}

// A table whose scripts override no update, and a settled table, skip
// their walks; a script added or removed later is still started, updated
// and stopped in its frame.
TEST_F(ScriptComponentTest, ScriptsAddedOrRemovedAfterQuietFramesStillRunTheirLife)
{
    ScriptComponent c(nullptr);
    Add<ProbeQuiet>(c);
    c.StartScripts();
    Frame(c);
    Frame(c);
    EXPECT_EQ(Calls(), Log{});

    Add<ProbeB>(c);
    Frame(c);
    EXPECT_EQ(Calls(), Log{"B:Start"});
    Calls().clear();
    Frame(c);
    EXPECT_EQ(Calls(), (Log{"B:Early", "B:Update", "B:Late"}));
    Calls().clear();

    // A script that adds another as it starts: the new one starts in the
    // same walk (its id comes later) or, at the latest, in the next one.
    ProbeA* a = Add<ProbeA>(c);
    a->onStart = [](ProbeScript& self) { self.owner->AddScript(TypeName<ProbeC>()); };
    Frame(c);
    Frame(c);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "C:Start"), 1);
    Calls().clear();

    c.RemoveScript(Id<ProbeB>());
    Frame(c);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "B:Stop"), 1);
    EXPECT_EQ(c.GetScriptByID(Id<ProbeB>()), nullptr);
    Calls().clear();
    Frame(c);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "B:Update"), 0);
}

// The update order skips a pass that no table anywhere has work for: the
// counts follow every component's scripts through their life.
TEST_F(ScriptComponentTest, CountsTellWhichPassesSomeTableHasWorkFor)
{
    const auto hooked = [](Script::Hook hook) { return ScriptComponent::HookedCount(hook); };
    const std::size_t early = hooked(Script::EarlyHook);
    const std::size_t update = hooked(Script::UpdateHook);
    const std::size_t late = hooked(Script::LateHook);
    const std::size_t unsettled = ScriptComponent::UnsettledCount();
    {
        ScriptComponent quiet(nullptr);
        Add<ProbeQuiet>(quiet);
        EXPECT_EQ(hooked(Script::UpdateHook), update);
        EXPECT_EQ(ScriptComponent::UnsettledCount(), unsettled + 1);
        quiet.StartScripts();
        quiet.StartAndDeleteScripts(0.0);
        EXPECT_EQ(ScriptComponent::UnsettledCount(), unsettled);
        {
            ScriptComponent busy(nullptr);
            Add<ProbeA>(busy);
            Add<ProbeB>(busy); // a second script adds no second count
            EXPECT_EQ(hooked(Script::EarlyHook), early + 1);
            EXPECT_EQ(hooked(Script::UpdateHook), update + 1);
            EXPECT_EQ(hooked(Script::LateHook), late + 1);
            busy.StartScripts();
            Frame(busy);
            EXPECT_EQ(ScriptComponent::UnsettledCount(), unsettled);
            busy.RemoveScript(Id<ProbeA>());
            EXPECT_EQ(ScriptComponent::UnsettledCount(), unsettled + 1);
            Frame(busy);
            EXPECT_EQ(ScriptComponent::UnsettledCount(), unsettled);
            // The table keeps its hooks after the removal: its walk is cheap.
            EXPECT_EQ(hooked(Script::UpdateHook), update + 1);
            busy.RemoveScript(Id<ProbeB>());
        } // destroyed while hooked and unsettled
        EXPECT_EQ(hooked(Script::EarlyHook), early);
        EXPECT_EQ(hooked(Script::UpdateHook), update);
        EXPECT_EQ(hooked(Script::LateHook), late);
        EXPECT_EQ(ScriptComponent::UnsettledCount(), unsettled);
        Add<ProbeB>(quiet);
        EXPECT_EQ(ScriptComponent::UnsettledCount(), unsettled + 1);
    }
    EXPECT_EQ(ScriptComponent::UnsettledCount(), unsettled);
}
} // namespace

namespace
{
// The inspector section without a renderer: one ImGui frame on a CPU-only context.
class ScriptInspectorTest : public ScriptComponentTest
{
protected:
    static void DrawFrame(ScriptComponent& c, bool openFirst)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        if (openFirst)
            ImGui::SetNextItemOpen(true);
        c.DrawInspector();
        ImGui::End();
        ImGui::EndFrame();
    }

    ImGuiHeadless ui{800.0f, 600.0f};
};

TEST_F(ScriptInspectorTest, OpenSectionsDrawTheirScriptAndMarkedScriptsGo)
{
    ScriptComponent c(nullptr);
    Add<ProbeA>(c);
    Add<ProbeB>(c);
    c.StartScripts();
    Calls().clear();

    // Sections start closed: only the one opened draws its script.
    DrawFrame(c, true);
    EXPECT_EQ(Calls(), (Log{"A:DrawEditor"}));
    Calls().clear();

    // A stays open; B, marked for removal, goes at the end of the drawing.
    c.RemoveScript(Id<ProbeB>());
    DrawFrame(c, false);
    EXPECT_EQ(Calls(), (Log{"A:DrawEditor", "B:Stop", "B:Delete"}));
    EXPECT_EQ(c.Scripts().size(), 1u);
}
} // namespace
