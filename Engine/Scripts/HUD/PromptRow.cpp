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
    for (const GameDetail::Tag& tag : Prompts())
        for (Entity* e : tag.All())
            if (UIRenderer* ui = e->GetComponent<UIRenderer>(); ui && ui->m_active)
            {
                ui->m_active = false;
                hidden.push_back(e->GetHandle());
            }
}

void PromptRow::Restore()
{
    for (Handle h : hidden)
        if (UIRenderer* ui = GameDetail::ComponentOf<UIRenderer>(GameDetail::EntityOf(h)))
            ui->m_active = true;
    hidden.clear();
}
