// The guide in the town and the dialogue triggers around her.
#include <gtest/gtest.h>
#include <imgui.h>

#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/NPC/DialogueBehaviour.h"
#include "Engine/Scripts/Shop/ShopBehaviour2.h"
#include "Engine/Scripts/NPC/VelmiraBehaviour.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "tests/game/GameFixture.h"
#include "tests/support/ImGuiHeadless.h"

// A dialogue database of a 20-step tutorial (category 0) and a category 1 of
// two sequences, a prompt, the player's front and another entity.
class DialogueTriggerTest : public GameTest
{
protected:
    // DialogueSystem is a singleton that outlives the test, so its categories and prompt are saved
    // first and replaced by small ones. The base SetUp runs before that because Make needs the
    // game fixture.
    void SetUp() override
    {
        GameTest::SetUp();
        DialogueSystem& d = DialogueSystem::Instance();
        saved = {d.categories, d.prompt};
        DialogueSequence sequence;
        DialogueLine line;
        line.texts = {"Hello"};
        sequence.lines = {line};
        d.categories.assign(2, DialogueCategory{});
        // Steps 0 to 19 are valid, so 20 is the first index out of range. Category 1 below has
        // only 0 and 1. Names and sequences are kept at equal length.
        d.categories[0].sequences.assign(20, sequence);
        d.categories[0].sequenceNames.assign(20, "Step");
        d.categories[1].sequences.assign(2, sequence);
        d.categories[1].sequenceNames.assign(2, "Talk");
        d.prompt = Make("TalkPrompt")->AddComponent<UIRenderer>();
        d.prompt->m_active = false;
        front = Make("PlayerFront");
        body = Make("Player");
    }
    void TearDown() override
    {
        // Undoes SetUp in a fixed order: an open dialogue is closed while the test's database is
        // still in place, then the saved data returns. The requester and the pending request are
        // cleared because they refer to a trigger of this test.
        DialogueSystem& d = DialogueSystem::Instance();
        if (d.isOpen)
            d.SetOpen(nullptr, false, 0, 0);
        d.categories = saved.first;
        d.prompt = saved.second;
        d.requester = nullptr;
        d.pendingOpen = false;
        GameTest::TearDown();
    }

    // Builds a trigger the way a level would: collider and saved fields come first, then Start, so
    // Start already sees the final values. Every call makes a new entity, and the caller uses Stop
    // when the dialogue system should let go of it.
    DialogueBehaviour* MakeTrigger(int category, int sequence, bool oneTime = false, bool force = false,
                                   bool delay = false)
    {
        Entity* e = Make("Trigger");
        e->AddComponent<ColliderComponent>();
        auto* trigger = AddScript<DialogueBehaviour>(e);
        trigger->DialogueCat = category;
        trigger->DialogueSeq = sequence;
        trigger->OneTime = oneTime;
        trigger->ForceStart = force;
        trigger->Delay = delay;
        trigger->Start();
        return trigger;
    }
    // One prompt serves all triggers, so this tells that some trigger shows it, not which one.
    static bool PromptShown() { return DialogueSystem::Instance().prompt->m_active; }

    std::pair<std::vector<DialogueCategory>, UIRenderer*> saved;
    Entity* front = nullptr;
    Entity* body = nullptr;
};

TEST_F(DialogueTriggerTest, EnteringArmsTheTriggerOnlyByItsRules)
{
    // Each row gives the trigger's indices, the game's progression and the flags, then the three
    // expected results. A tutorial step arms only when progression equals its sequence: step 3
    // arms at 3, but not at 2 or 4. A one-time trigger also needs the matching step and the
    // player's front, whereas a plain one arms for the body at any step. A forced one opens at
    // once, and a delayed one arms without a prompt.
    struct Case
    {
        const char* what;
        int category, sequence;
        unsigned progression;
        bool oneTime, byFront, guideNews, force, delay;
        bool armed, prompt, opened;
    } cases[] = {
        {"tutorial at its step", 0, 3, 3, false, true, false, false, false, true, true, false},
        {"tutorial a step early", 0, 3, 2, false, true, false, false, false, false, false, false},
        {"tutorial a step late", 0, 3, 4, false, true, false, false, false, false, false, false},
        {"one-time by the body", 1, 1, 1, true, false, false, false, false, false, false, false},
        {"one-time by the front at its step", 1, 1, 1, true, true, false, false, false, true, true, false},
        {"one-time at another step", 1, 1, 0, true, true, false, false, false, false, false, false},
        {"plain trigger by the body", 1, 1, 0, false, false, false, false, false, true, true, false},
        {"guide's news without news", 0, 16, 16, false, true, false, false, false, false, false, false},
        {"guide's news with news", 0, 16, 16, false, true, true, false, false, true, true, false},
        {"forced", 1, 0, 0, false, true, false, true, false, true, false, true},
        {"delayed", 1, 0, 0, false, true, false, false, true, true, false, false},
        {"unknown category", 5, 0, 0, false, true, false, true, false, false, false, false},
        {"unknown sequence", 1, 9, 9, false, true, false, true, false, false, false, false},
        {"no dialogue set", -1, -1, 0, false, true, false, true, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Game().Progression = c.progression;
        Game().stageNewsPending = c.guideNews;
        DialogueBehaviour* trigger = MakeTrigger(c.category, c.sequence, c.oneTime, c.force, c.delay);
        // The prompt is shared, so one left on by the row before would hide a failure in this one.
        DialogueSystem::Instance().prompt->m_active = false;
        // The event carries the handle of the entity that entered: the player's front or the body,
        // as the row says.
        trigger->OnTriggerEnter(CEvent{(c.byFront ? front : body)->GetHandle()});
        EXPECT_EQ(trigger->inRange, c.armed);
        EXPECT_EQ(PromptShown(), c.prompt);
        EXPECT_EQ(DialogueSystem::Instance().isOpen, c.opened);
        // Closed before the next row, whose own isOpen check would otherwise see this dialogue.
        if (DialogueSystem::Instance().isOpen)
            DialogueSystem::Instance().SetOpen(nullptr, false, 0, 0);
        trigger->Stop();
    }
}

TEST_F(DialogueTriggerTest, AFailingTutorialGoalDisarmsAndHidesThePrompt)
{
    Game().Progression = 4; // needs raw chicken, which the player lacks
    DialogueBehaviour* trigger = MakeTrigger(0, 4);
    // The armed state and the prompt are set by hand, so the test shows that entering actively
    // undoes them. Progression matches the trigger's step, which leaves the unmet goal as the
    // reason for refusing.
    trigger->inRange = true;
    DialogueSystem::Instance().prompt->m_active = true;
    trigger->OnTriggerEnter(CEvent{front->GetHandle()});
    EXPECT_FALSE(trigger->inRange);
    EXPECT_FALSE(PromptShown());
}

// Three situations for the same confirm press: no dialogue open, another dialogue already open,
// and a trigger that shares its entity with a shop.
TEST_F(DialogueTriggerTest, ConfirmOpensQueuesOrDoesNothingWhileADialogueIsOpen)
{
    DialogueSystem& d = DialogueSystem::Instance();
    DialogueBehaviour* trigger = MakeTrigger(1, 1);
    trigger->OnTriggerEnter(CEvent{front->GetHandle()});
    // Armed but without a press: being in range must not be enough to open the dialogue.
    trigger->Update(0.016);
    EXPECT_FALSE(d.isOpen) << "opened without a press";
    Press(PadButton::A);
    trigger->Update(0.016);
    EXPECT_TRUE(d.isOpen);
    EXPECT_EQ(d.requester, trigger);
    EXPECT_FALSE(PromptShown());
    EXPECT_TRUE(d.skipNextConfirm) << "the opening press also advances the dialogue";
    // The dialogue itself is not updated in this test, so the flag that swallows the opening press
    // is cleared by hand.
    d.skipNextConfirm = false;

    // A second trigger pressed while that dialogue is open only hides the prompt.
    DialogueBehaviour* other = MakeTrigger(1, 0);
    other->OnTriggerEnter(CEvent{front->GetHandle()});
    // The A press from above has not been released, so this update sees it too.
    other->Update(0.016);
    EXPECT_FALSE(PromptShown());
    // Still the first trigger's sequence 1, not the 0 of the trigger just pressed.
    EXPECT_EQ(d.currentSequence, 1);
    // Closed here so that the isOpen check in the shop part below can only see what the queued
    // trigger does.
    d.SetOpen(nullptr, false, 0, 0);

    // On a shop counter the press queues the dialogue for when the shop closes.
    Entity* counter = Make("Counter");
    counter->AddComponent<ColliderComponent>();
    // The shop script has to be on the entity before the trigger's Start, which is where
    // deferredOpen gets set. MakeTrigger is not used because its entity would have no shop.
    AddScript<ShopBehaviour2>(counter);
    auto* queued = AddScript<DialogueBehaviour>(counter);
    queued->DialogueCat = 1;
    queued->DialogueSeq = 0;
    queued->Start();
    EXPECT_TRUE(queued->deferredOpen);
    queued->OnTriggerEnter(CEvent{front->GetHandle()});
    EXPECT_FALSE(PromptShown()) << "a deferred trigger never shows the prompt";
    queued->Update(0.016);
    EXPECT_FALSE(d.isOpen);
    // The request is only noted, with its category, sequence and requester; opening is left to a
    // later moment.
    EXPECT_TRUE(d.pendingOpen);
    EXPECT_EQ(d.requester, queued);
    EXPECT_EQ(d.pendingCategory, 1);
    EXPECT_EQ(d.pendingSequence, 0);

    // A trigger that goes away is forgotten by the dialogue system.
    queued->Stop();
    EXPECT_EQ(d.requester, nullptr);
    EXPECT_FALSE(d.pendingOpen);
}

TEST_F(DialogueTriggerTest, OnlyThePlayersFrontLeavingDisarms)
{
    DialogueBehaviour* trigger = MakeTrigger(1, 1);
    trigger->OnTriggerEnter(CEvent{body->GetHandle()});
    ASSERT_TRUE(trigger->inRange);
    // The body and the front are separate entities with their own events. Either may arm a plain
    // trigger, but it stays armed until the front leaves, so the body's exit changes nothing.
    trigger->OnTriggerExit(CEvent{body->GetHandle()});
    EXPECT_TRUE(trigger->inRange);
    trigger->OnTriggerExit(CEvent{front->GetHandle()});
    EXPECT_FALSE(trigger->inRange);
    EXPECT_FALSE(PromptShown());
}

// The prompt is shared: leaving a trigger that is not armed (the counter's,
// another step's) keeps the prompt the guide's armed trigger shows.
TEST_F(DialogueTriggerTest, LeavingAnUnarmedTriggerKeepsAnotherTriggersPrompt)
{
    Game().Progression = 12;
    DialogueBehaviour* guide = MakeTrigger(0, 12, true);
    // Step 13 does not match progression 12, so this trigger stays unarmed, while the guide's step
    // 12 arms.
    DialogueBehaviour* counter = MakeTrigger(0, 13, true, false, true);
    // The counter is entered first and the guide second, so both overlap and the prompt on screen
    // is the guide's when the counter's exit arrives.
    counter->OnTriggerEnter(CEvent{front->GetHandle()});
    guide->OnTriggerEnter(CEvent{front->GetHandle()});
    ASSERT_TRUE(PromptShown());
    counter->OnTriggerExit(CEvent{front->GetHandle()});
    EXPECT_TRUE(PromptShown()) << "the counter's exit hid the guide's prompt";
    EXPECT_TRUE(guide->inRange);
    guide->OnTriggerExit(CEvent{front->GetHandle()});
    EXPECT_FALSE(PromptShown());
}

TEST_F(DialogueTriggerTest, SavedIndicesOutsideTheDatabaseMeanNoDialogue)
{
    // A bad category clears both indices, a bad sequence only its own. For 1/2, category 1 holds
    // sequences 0 and 1, so the result is 1/-1; for 2/0 there is no third category, so it is
    // -1/-1. The pairs 0/19 and 0/20 sit on either side of the limit.
    struct Case
    {
        int category, sequence, fittedCategory, fittedSequence;
    } cases[] = {{1, 1, 1, 1},   {1, 2, 1, -1},   {0, 19, 0, 19}, {0, 20, 0, -1},
                 {2, 0, -1, -1}, {-4, 3, -1, -1}, {1, -7, 1, -1}, {-1, 5, -1, -1}};
    for (const Case& c : cases)
    {
        // Start already runs on the unfitted indices here, so it has to cope with them as well.
        DialogueBehaviour* trigger = MakeTrigger(c.category, c.sequence);
        trigger->FitToDatabase();
        EXPECT_EQ(trigger->DialogueCat, c.fittedCategory) << c.category << "/" << c.sequence;
        EXPECT_EQ(trigger->DialogueSeq, c.fittedSequence) << c.category << "/" << c.sequence;
        trigger->Stop();
    }
}

// The drawer on a CPU-only ImGui context: saved indices outside the
// database are shown as no dialogue instead of being read out of range.
TEST_F(DialogueTriggerTest, TheDrawerShowsIndicesOutsideTheDatabaseAsNoDialogue)
{
    DialogueSystem& d = DialogueSystem::Instance();
    d.categoryNames = {"Tutorial", "Town"};
    // ImGui combos take their items as one string with a zero after each item and another zero at
    // the end. The zeros are added as characters, because a literal would be cut at the first one;
    // the string's own terminator supplies the last.
    d.categoryNameChoices = std::string("Tutorial") + '\0' + "Town" + '\0';
    for (DialogueCategory& c : d.categories)
        for (const std::string& name : c.sequenceNames)
            c.sequenceNameChoices += name + '\0';
    ImGuiHeadless ui(800.0f, 600.0f);
    struct Case
    {
        int category, sequence, shownCategory, shownSequence;
    } cases[] = {{7, 0, -1, -1}, {1, 5, 1, -1}, {0, 12, 0, 12}};
    for (const Case& c : cases)
    {
        DialogueBehaviour* trigger = MakeTrigger(c.category, c.sequence);
        // Widgets need a current frame and window, so each case gets its own. EndFrame closes it
        // without producing anything to draw.
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        trigger->DrawEditor();
        ImGui::End();
        ImGui::EndFrame();
        EXPECT_EQ(trigger->DialogueCat, c.shownCategory);
        EXPECT_EQ(trigger->DialogueSeq, c.shownSequence);
        trigger->Stop();
    }
    // TearDown restores the categories and the prompt but not these two name lists, so they are
    // emptied here.
    d.categoryNames.clear();
    d.categoryNameChoices.clear();
}

// Follows the guide from hidden to shown and then tests whom she stops. Model, collider and marker
// have to exist, with the marker adopted as her child, before Start, after which all three must be
// off.
TEST_F(DialogueTriggerTest, TheGuideAppearsWhenAskedForWavesAndStopsTheRunningPlayer)
{
    Entity* guide = Make("Guide");
    auto* model = guide->AddComponent<ModelRenderer>();
    auto* collider = guide->AddComponent<ColliderComponent>();
    Entity* markerEntity = Make("GuideMarker");
    Adopt(guide, markerEntity);
    auto* marker = markerEntity->AddComponent<BillboardComponent>();
    auto* velmira = AddScript<VelmiraBehaviour>(guide);
    velmira->Start();
    EXPECT_FALSE(model->m_active);
    EXPECT_FALSE(collider->active);
    EXPECT_FALSE(marker->m_active);
    velmira->Update(0.016);
    EXPECT_NE(model->GetAnimationName(), "Wave") << "waves while hidden";

    // The news she brings is not the request: it stays for her words.
    Game().stageNewsPending = true;
    velmira->Update(0.016);
    EXPECT_FALSE(model->m_active);
    Game().guideRequested = true;
    velmira->Update(0.016);
    EXPECT_TRUE(model->m_active);
    EXPECT_TRUE(collider->active);
    EXPECT_TRUE(marker->m_active);
    EXPECT_FALSE(Game().guideRequested) << "each request shows her once";
    EXPECT_TRUE(Game().stageNewsPending);
    EXPECT_EQ(model->GetAnimationName(), "Wave");
    // Another animation is put on to show that an update brings the wave back once she is visible.
    model->PlayAnimation("Talk");
    velmira->Update(0.016);
    EXPECT_EQ(model->GetAnimationName(), "Wave");

    auto* playerModel = body->AddComponent<ModelRenderer>();
    auto* frontModel = front->AddComponent<ModelRenderer>();
    // Both models run, so a change to Idle can be told from no change. The three entries below are
    // the body in the wrong view, the front in the right view, and the body in the right view;
    // only the last one stops the player.
    playerModel->PlayAnimation("Run");
    frontModel->PlayAnimation("Run");
    Game().uiState = "PlayerCamera";
    velmira->OnTriggerEnter(CEvent{body->GetHandle()});
    EXPECT_EQ(playerModel->GetAnimationName(), "Run");
    Game().uiState = "ExteriorPlayerCamera";
    velmira->OnTriggerEnter(CEvent{front->GetHandle()});
    EXPECT_EQ(frontModel->GetAnimationName(), "Run");
    velmira->OnTriggerEnter(CEvent{body->GetHandle()});
    EXPECT_EQ(playerModel->GetAnimationName(), "Idle");
    // An empty handle, as if the entity had gone by the time the event arrives. Nothing is checked
    // afterwards: the call just has to return.
    velmira->OnTriggerEnter(CEvent{Handle{}});
    velmira->Stop();
}
