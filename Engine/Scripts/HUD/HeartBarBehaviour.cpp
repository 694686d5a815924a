/*
 * Draws the player's hearts from the count in GameController. Start gathers handles to the tagged
 * heart entities and sets the frame; after that Update redraws the hearts in the three player
 * views and leaves them alone in other views. The frame does not follow the town stage by itself:
 * Refresh or RefreshFrame has to be called when the stage changes.
 */
#include "Engine/Scripts/HUD/HeartBarBehaviour.h"

#include <cmath>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (HeartBarBehaviour::RegisterVariables(VariableList{}), true);
}

using namespace GameDetail;

namespace
{
void ShowPicture(UIRenderer* sprite, const char* name)
{
    // Called every frame for visible hearts, so the texture is set only when its name differs.
    if (sprite && sprite->m_textureName != name)
        sprite->SetTexture(name);
}
} // namespace

HeartBarBehaviour::HeartBarBehaviour(ScriptComponent* owner) : Script(owner)
{}

HeartBarBehaviour::~HeartBarBehaviour() = default;

void HeartBarBehaviour::Start()
{
    game = &GameController::Instance();
    static const Tag hearts[] = {Tag("Heart1"), Tag("Heart2"), Tag("Heart3"), Tag("Heart4"), Tag("Heart5")};
    heartEntities.clear();
    // A tag with no entity is skipped and the later hearts move down one place: without Heart2,
    // Heart3 sits at index 1 and stands for the second heart.
    for (const Tag& tag : hearts)
        if (Entity* e = tag.First())
            heartEntities.push_back(e->GetHandle());
    RefreshFrame();
}

void HeartBarBehaviour::Stop()
{}

void HeartBarBehaviour::Refresh()
{
    RefreshFrame();
    RefreshHearts();
}

void HeartBarBehaviour::RefreshFrame()
{
    const int stage = GameController::Instance().pendingTownLevel;
    const char* frame = stage == 1                   ? "TopLeftUI_3Heart.dds"
                        : (stage == 2 || stage == 3) ? "TopLeftUI_4Heart.dds"
                                                     : "TopLeftUI.dds";
    for (const Handle& child : ChildrenOf(MenuControls::OwnEntity(*this)))
    {
        Entity* e = child.Get<Entity>();
        if (e && e->name == "TopLeftUI")
            if (UIRenderer* sprite = e->GetComponent<UIRenderer>())
                sprite->SetTexture(frame);
    }
}

void HeartBarBehaviour::Update(double)
{
    if (!game)
        return;
    const std::string& view = game->uiState;
    if (view == "PlayerCamera" || view == "ExteriorPlayerCamera" || view == "ExteriorZone4PlayerCamera")
        RefreshHearts();
}

void HeartBarBehaviour::RefreshHearts()
{
    const float hearts = GameController::Instance().hearts;
    // Returning here leaves the pictures from the last valid count in place.
    if (!(hearts >= 0.0f)) // negative, or not a number from an edited save
        return;
    // With 2.5 hearts, whole is 2 and part 0.5: indices 0 and 1 are full, 2 is half, and 3 and 4
    // are hidden. With 2.75, index 2 shows full.
    const float whole = std::floor(hearts);
    const float part = hearts - whole;
    for (std::size_t i = 0; i < heartEntities.size(); ++i)
    {
        UIRenderer* sprite = ComponentOf<UIRenderer>(heartEntities[i].Get<Entity>());
        if (!sprite)
            continue;
        const float index = static_cast<float>(i);
        if (index < whole)
            ShowPicture(sprite, "HeartFull.dds");
        else if (index == whole && part > 0.0f)
            ShowPicture(sprite, part <= 0.5f ? "HeartHalf.dds" : "HeartFull.dds");
        else
            sprite->m_active = false;
    }
}
