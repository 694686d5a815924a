// The heads-up display: heart bar, clock, money, message panel and recipe
// timer switched on and off by tag, and the floating "+$" label.
#include <sstream>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/Level.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

namespace
{
// Leaves the entity itself as it is, so a caller that wants both switches it separately, as
// ShowClock does.
void SetChildrenUIActive(Entity* e, bool visible)
{
    for (Handle child : ChildrenOf(e))
        SetUIActive(EntityOf(child), visible);
}

void SetChildrenFontActive(Entity* e, bool visible)
{
    for (Handle child : ChildrenOf(e))
        SetFontActive(EntityOf(child), visible);
}
} // namespace

void GameController::ShowHUD(bool visible)
{
    ShowHeartBar(visible);
    ShowClock(visible);
    ShowMoney(visible);
}

void GameController::ShowHeartBar(bool visible)
{
    // The tag is made once, but the entity is looked up on each call because a level change
    // replaces it.
    static const Tag heartBar("HeartBar");
    SetChildrenUIActive(heartBar.First(), visible);
}

void GameController::ShowClock(bool visible)
{
    static const Tag clock("Clock");
    Entity* e = clock.First();
    SetUIActive(e, visible);
    SetChildrenFontActive(e, visible);
}

void GameController::ShowMoney(bool visible)
{
    static const Tag money("MoneyUI");
    Entity* e = money.First();
    SetUIActive(e, visible);
    SetChildrenFontActive(e, visible);
}

void GameController::ShowMessage(bool visible)
{
    static const Tag message("Message");
    // On the first day the call does nothing, whether asked to show or to hide, so the panel keeps
    // its state.
    if (DaysPassed <= 1)
        return;
    SetUIActive(ChildAt(message.First(), 0), visible);
}

void GameController::ShowRecipeTimer(bool visible, Recipe recipe)
{
    static const Tag timer("RecipeTimer");
    static const Tag background("RecipeTimerBG");
    Entity* t = timer.First();
    SetFontActive(t, visible);
    SetChildrenFontActive(t, visible);

    Entity* bg = background.First();
    SetUIActive(bg, visible);
    SetUIActive(ChildAt(bg, 0), visible);
    // The recipe is read only when showing; hiding leaves the last picture in place, so the recipe
    // passed then does not matter.
    if (visible && bg)
        SetPicture(bg->GetComponent<UIRenderer>(), PictureWithSuffix(recipe.ShelfIconTexture, "_RIGHT.dds"));
}

void GameController::ShowMoneyFeedback(int amount)
{
    static const Tag money("MoneyUI");
    Level* level = Application::Instance().m_currentLevel;
    Scene* scene = level ? level->GetScene("Scn2") : nullptr;
    // The label is created only while the money display is active, so none floats over a hidden
    // display.
    const UIRenderer* display = ComponentOf<UIRenderer>(money.First());
    if (!scene || !display || !display->m_active)
        return;
    Entity* label = EntityOf(Factory::Instance().CreateFromArchetype("MoneyFeedback", *scene));
    if (FontComponent* text = ComponentOf<FontComponent>(ChildAt(label, 0)))
        text->m_text = "+$" + std::to_string(amount);
}

std::string FormatFloat3(float value)
{
    std::ostringstream out;
    // Without std::fixed this means three significant digits, not three decimals: 12.345 gives
    // "12.3", 0.5 stays "0.5" and 1234 becomes "1.23e+03".
    out.precision(3);
    out << value;
    return out.str();
}
