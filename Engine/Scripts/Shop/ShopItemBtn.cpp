/*
 * Draws one item button and controls whether the menu can choose it. Refresh looks the item up by
 * shopIndex and ItemIndex and copies its price and pictures onto the entity, while SetInteractable
 * adds or removes the tag.
 */
#include "Engine/Scripts/Shop/ShopItemBtn.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "Game/ShopSystem/ShopSystem.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(ShopItemBtn, HW_VARIABLE(ItemIndex, TypeCode::Int, VariableFlags::Marked | VariableFlags::Shown))

ShopItemBtn::ShopItemBtn(ScriptComponent* owner) : Script(owner)
{}

ShopItemBtn::~ShopItemBtn() = default;

void ShopItemBtn::Start()
{
    // No item list is chosen until a shop opens.
    shopIndex = -1;
}

void ShopItemBtn::Stop()
{}

void ShopItemBtn::Refresh(bool visible, bool selected)
{
    Entity* self = owner->owner;
    // The price text belongs to the first child and the picture to the button itself; either may
    // be absent and is then skipped.
    FontComponent* price = ComponentOf<FontComponent>(ChildAt(self, 0));
    UIRenderer* image = self->GetComponent<UIRenderer>();
    if (!visible)
    {
        if (price)
            price->m_active = false;
        if (image)
            image->m_active = false;
        // A hidden button leaves before the lookup, so it needs no valid item.
        return;
    }
    ShopSystem& shop = ShopSystem::Instance();
    const ShopItem item = shop.GetItem(shopIndex, ItemIndex);
    // While the clock runs no shop is open: the button keeps its state.
    if (!GameController::Instance().clockRunning)
    {
        if (price)
            price->m_active = true;
        if (image)
            image->m_active = true;
    }
    if (price)
        price->m_text = "$" + std::to_string(item.Price);
    if (!image)
        return;
    if (selected)
    {
        image->SetTexture(item.SelectedTexture);
        // This panel is shared by all the buttons, so only the selected one may write to it.
        if (UIRenderer* panel = ComponentOf<UIRenderer>(EntityOf(shop.ingredientCountPanel)))
            panel->SetTexture(item.ItemPanelTexture);
    }
    else
        image->SetTexture(item.UnselectedTexture);
}

void ShopItemBtn::SetInteractable(bool on)
{
    TagRegistry& tags = TagRegistry::Instance();
    static const std::int32_t buttonTag = tags.GetTagIndex("Button");
    const Handle self = owner->owner->GetHandle();
    // Checking first makes repeated calls harmless: the tag is added only when missing and removed
    // only when present.
    const bool has = owner->owner->tags.count(buttonTag) != 0;
    if (on && !has)
        tags.AddTag(buttonTag, self);
    else if (!on && has)
        tags.RemoveTag(buttonTag, self);
}
