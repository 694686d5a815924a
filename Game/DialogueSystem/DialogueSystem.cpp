#include "Game/DialogueSystem/DialogueSystem.h"

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Game/GameController.h"

DialogueSystem& DialogueSystem::Instance()
{
    static DialogueSystem instance;
    return instance;
}

void DialogueSystem::LoadDatabase()
{
    XMLHandle root;
    if (!root.Open("Data\\Dialogue\\DialogueSystemDatabase.xml", "DialogueSystemDatabase", XMLFlags::Read))
        return;
    if (!root.node.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }))
        HW_LOG("Dialogue sequences not found");
}

void DialogueSystem::BindUI()
{
    dialogueText = nullptr;
    portrait = nullptr;
}

void DialogueSystem::Advance()
{
    if (!open)
        return;
    open = false;
    idle = true;
    justClosed = true;
}

// The dialogue screen is not drawn yet: opening and closing keep the state
// the game reads (who opened it, which sequence, whether the player may move).
void DialogueSystem::SetOpen(DialogueBehaviour* by, bool openIt, int category, int sequence)
{
    if (!enabled)
        return;
    GameController& game = GameController::Instance();
    game.clockRunning = !openIt;
    opener = by;
    open = openIt;
    game.playEnabled = !openIt;
    justClosed = !openIt;
    currentCategory = category;
    currentSequence = sequence;
}
