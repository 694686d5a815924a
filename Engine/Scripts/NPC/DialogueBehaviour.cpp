/*
 * Turns collider contacts and the confirm button into requests to the dialogue system. The enter
 * and exit callbacks set and clear inRange, and Update acts on a press only while it is set. It
 * then either opens the sequence at once or leaves a pending request in DialogueSystem that names
 * this trigger. Start has to come first, as it finds the player's front, settles which of the two
 * ways applies and registers the callbacks; Stop takes back everything that points here. The
 * editor part keeps both indices within the loaded database.
 */
#include "Engine/Scripts/NPC/DialogueBehaviour.h"

#include <imgui.h>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/ScriptLife.h"
#include "Engine/Scripts/Shop/ShopBehaviour2.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/Progression.h"

// Fetched before start-up and kept for the whole run.
namespace
{
[[maybe_unused]] DialogueSystem* const dialogueSystem = &DialogueSystem::Instance();

// There is one prompt for all triggers, and it may be absent, in which case nothing is shown.
void ShowPrompt(bool show)
{
    if (UIRenderer* prompt = DialogueSystem::Instance().prompt)
        prompt->m_active = show;
}
} // namespace

HW_REGISTER_VARIABLES(DialogueBehaviour, HW_VARIABLE(Delay, TypeCode::Bool, VariableFlags::Marked),
                      HW_VARIABLE(DialogueCat, TypeCode::Enum, VariableFlags::Marked),
                      HW_VARIABLE(DialogueSeq, TypeCode::Enum, VariableFlags::Marked),
                      HW_VARIABLE(ForceStart, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(OneTime, TypeCode::Bool, VariableFlags::Marked | VariableFlags::Shown))

DialogueBehaviour::DialogueBehaviour(ScriptComponent* owner) : Script(owner)
{}

DialogueBehaviour::~DialogueBehaviour() = default;

// Asked again at each use instead of being stored, because DrawEditor can change both indices
// while the trigger is alive.
bool DialogueBehaviour::Valid() const
{
    return DialogueSystem::Instance().HasSequence(DialogueCat, DialogueSeq);
}

void DialogueBehaviour::Start()
{
    Entity* entity = owner->owner;
    playerFront = entity->scene ? entity->scene->FindEntityByName("PlayerFront") : Handle{};
    // Settled once: a later change of Delay has no effect until the next Start.
    deferredOpen = Delay || owner->GetScript<ShopBehaviour2>() != nullptr;
    // Category -1 means that no dialogue is wanted, so only a category that was set but does not
    // fit is logged.
    if (DialogueCat != -1 && !Valid())
        HW_LOG("Dialogue trigger \"" + entity->name + "\" names no sequence of the database (" +
               std::to_string(DialogueCat) + "/" + std::to_string(DialogueSeq) + "): it opens nothing");
    collider = entity->GetComponent<ColliderComponent>();
    if (collider)
    {
        // The collider receives this as a raw pointer; Stop must remove the same two pairs.
        collider->AddCallback(ColliderComponent::Enter, &DialogueBehaviour::OnTriggerEnter, this);
        collider->AddCallback(ColliderComponent::Exit, &DialogueBehaviour::OnTriggerExit, this);
    }
}

void DialogueBehaviour::Stop()
{
    if (collider)
    {
        collider->RemoveCallback(ColliderComponent::Enter, &DialogueBehaviour::OnTriggerEnter, this);
        collider->RemoveCallback(ColliderComponent::Exit, &DialogueBehaviour::OnTriggerExit, this);
    }
    // The dialogue system must not reach this trigger once it is deleted.
    DialogueSystem& dialogue = DialogueSystem::Instance();
    // A request made by another trigger is left alone.
    if (dialogue.requester == this)
    {
        dialogue.requester = nullptr;
        dialogue.pendingOpen = false;
    }
}

void DialogueBehaviour::Open()
{
    if (Valid())
        DialogueSystem::Instance().SetOpen(this, true, DialogueCat, DialogueSeq);
}

// Passes a row of conditions, and only a contact that meets them all arms the trigger. Leaving
// early normally keeps inRange as it was; a failed step check clears it.
void DialogueBehaviour::OnTriggerEnter(const CEvent& event)
{
    if (!Valid())
        return;
    GameController& game = GameController::Instance();
    // The sequence number doubles as the step number: sequence 4 fits only while Progression is 4.
    const bool atStep = static_cast<int>(game.Progression) == DialogueSeq;
    if (DialogueCat == 0)
    {
        if (!atStep)
            return;
        if (!Progression::CheckStep())
        {
            inRange = false;
            ShowPrompt(false);
            return;
        }
    }
    // OneTime asks for the step in every category, not just in category 0, and accepts only the
    // player's front.
    if (OneTime && !(event.other == playerFront && playerFront.Get<Entity>() && atStep))
        return;
    // These five sequences also need stageNewsPending, whatever their category.
    if (DialogueSeq >= 15 && DialogueSeq <= 19 && !game.stageNewsPending)
        return;
    inRange = true;
    // A deferred trigger is armed without a prompt, yet Update still answers the press.
    if (ForceStart)
        Open();
    else if (!deferredOpen)
        ShowPrompt(true);
}

void DialogueBehaviour::OnTriggerExit(const CEvent& event)
{
    // Other bodies leaving the collider must not disarm the trigger while the player is still
    // inside.
    if (!(event.other == playerFront) || !playerFront.Get<Entity>())
        return;
    // The prompt is shared: a trigger the player leaves unarmed (another step's,
    // the counter's beside the guide) must not hide the one another trigger shows.
    if (!inRange)
        return;
    inRange = false;
    ShowPrompt(false);
}

void DialogueBehaviour::Update(double)
{
    if (!inRange || InputManager::Instance().gamepad.buttons[PadButton::A] != ButtonState::Pressed)
        return;
    ShowPrompt(false);
    DialogueSystem& dialogue = DialogueSystem::Instance();
    // The prompt is already hidden by now, even when an open dialogue or an invalid index ends the
    // press here.
    if (dialogue.isOpen || !Valid())
        return;
    if (deferredOpen)
    {
        // Only the request is stored; nothing opens in this call. Clearing justClosed discards a
        // close that happened before this press.
        dialogue.requester = this;
        dialogue.pendingSequence = DialogueSeq;
        dialogue.pendingCategory = DialogueCat;
        dialogue.pendingOpen = true;
        dialogue.justClosed = false;
        return;
    }
    // This press opened the dialogue: the dialogue's own step must not take
    // it again in the same frame and skip the first line's typing.
    dialogue.skipNextConfirm = true;
    Open();
}

void DialogueBehaviour::FitToDatabase()
{
    const auto& categories = DialogueSystem::Instance().categories;
    // The category is settled first because it is used as an index below. With three categories, a
    // saved 3 becomes -1 and takes the sequence with it.
    if (DialogueCat < -1 || DialogueCat >= static_cast<int>(categories.size()))
        DialogueCat = -1;
    if (DialogueCat < 0)
    {
        DialogueSeq = -1;
        return;
    }
    const int count = static_cast<int>(categories[static_cast<std::size_t>(DialogueCat)].sequences.size());
    if (DialogueSeq < -1 || DialogueSeq >= count)
        DialogueSeq = -1;
}

void DialogueBehaviour::DrawEditor()
{
    // Drawn without an owner, the trigger reports its edits with an empty handle.
    const Handle entity = owner && owner->owner ? owner->owner->GetHandle() : Handle{};
    const bool delayBefore = Delay;
    if (ImGui::Checkbox("Delay", &Delay) && Delay != delayBefore && onFlagEdited)
        onFlagEdited(entity, "Delay", delayBefore);
    const DialogueSystem& dialogue = DialogueSystem::Instance();
    // Must come before the combo boxes: the code below indexes categories with DialogueCat.
    FitToDatabase();
    // The combo writes to a copy, so the member still holds the old value when onIndexEdited is
    // called.
    int category = DialogueCat;
    if (!dialogue.categoryNames.empty() &&
        ImGui::Combo("Dialogue Category", &category, dialogue.categoryNameChoices.c_str()) && category != DialogueCat &&
        category >= 0)
    {
        // Told before the change, while the sequence still belongs to the old category.
        if (onIndexEdited)
            onIndexEdited(entity, "DialogueCat", DialogueCat);
        DialogueCat = category;
        // The old sequence may not exist in the new category: 7 in a category with four sequences
        // becomes -1.
        FitToDatabase();
    }
    if (DialogueCat < 0)
        return;
    const DialogueCategory& chosen = dialogue.categories[static_cast<std::size_t>(DialogueCat)];
    int sequence = DialogueSeq;
    if (!chosen.sequenceNames.empty() &&
        ImGui::Combo("Dialogue Sequence", &sequence, chosen.sequenceNameChoices.c_str()) && sequence != DialogueSeq &&
        sequence >= 0)
    {
        if (onIndexEdited)
            onIndexEdited(entity, "DialogueSeq", DialogueSeq);
        DialogueSeq = sequence;
    }
}
