/*
 * Switches active prompt renderers off and later switches the same ones back on. Hide and Restore
 * share one list of handles; Hide appends only what it turned off itself, so calling it again
 * before Restore adds no prompt twice. Entities are looked up anew from their handles on Restore.
 */
#include "Engine/Scripts/HUD/PromptRow.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Game/GameControllerDetail.h"

namespace
{
const std::vector<GameDetail::Tag>& Prompts()
{
    static const std::vector<GameDetail::Tag> tags = {
        GameDetail::Tag("AToEnter"),     GameDetail::Tag("XToDrop"),          GameDetail::Tag("XToFinish"),
        GameDetail::Tag("BToExit"),      GameDetail::Tag("PrepInstructions"), GameDetail::Tag("RotateCTCamera"),
        GameDetail::Tag("XToPull"),      GameDetail::Tag("XToCatch"),         GameDetail::Tag("ShopFeedback")};
    return tags;
}
} // namespace

void PromptRow::Hide()
{
    const auto hide = [this](Entity* e) {
        // A prompt that is already off stays out of the list, so Restore cannot light one that was
        // not showing.
        if (UIRenderer* ui = e->GetComponent<UIRenderer>(); ui && ui->m_active)
        {
            ui->m_active = false;
            hidden.push_back(e->GetHandle());
        }
    };
    for (const GameDetail::Tag& tag : Prompts())
        for (Entity* e : tag.All())
            hide(e);
    // The talk prompt is a piece of the dialogue's screen.
    static const GameDetail::Tag dialogue("DialogueUI");
    for (Entity* e : dialogue.All())
        if (e->name == "TalkPrompt")
            hide(e);
}

void PromptRow::Restore()
{
    for (Handle h : hidden)
        if (UIRenderer* ui = GameDetail::ComponentOf<UIRenderer>(GameDetail::EntityOf(h)))
            ui->m_active = true;
    hidden.clear();
}
