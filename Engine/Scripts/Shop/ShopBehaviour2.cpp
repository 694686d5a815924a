/*
 * Runs a shop counter from the player's step into its zone to the return to town. The collider
 * callbacks keep playerInZone, and Update turns pad presses into the states 0 to 3, asking the
 * ShopSystem for slides, selection, quantities and the purchase. Opening and closing both
 * subscribe OnTransition and then dispatch a fade. The handler reads the shared opening flag to
 * learn which of the two it is finishing, then swaps screen, HUD and music.
 */
#include "Engine/Scripts/Shop/ShopBehaviour2.h"

#include <imgui.h>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Menus/BtnPulse.h"
#include "Engine/Scripts/Shop/ShopItemBtn.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"
#include "Game/ShopSystem/ShopSystem.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(ShopBehaviour2, HW_VARIABLE(Shop, TypeCode::Enum, VariableFlags::Marked))

namespace
{
void PlayInterface(const char* sound, float volume)
{
    PlayOnce(AudioManager::Instance().GetSoundIndex(sound), volume, 4);
}

void SelectConfirm()
{
    // Looked up on the first call and reused by later ones.
    static const int sound = AudioManager::Instance().GetSoundIndex("Audio_SelectConfirm.wav");
    PlayOnce(sound, 0.8f, 4);
}

// Interface entities show through their sprite, or else their text.
void ShowEntity(Entity* e, bool on)
{
    // The sprite comes first: an entity with both components has only its sprite switched.
    if (UIRenderer* ui = ComponentOf<UIRenderer>(e))
        ui->m_active = on;
    else if (FontComponent* font = ComponentOf<FontComponent>(e))
        font->m_active = on;
}

void ServeDeferredDialogue()
{
    DialogueSystem& dialogue = DialogueSystem::Instance();
    if (!dialogue.pendingOpen)
        return;
    // Cleared before the call, so a request is served once and one raised while the dialogue opens
    // is not wiped out.
    dialogue.pendingOpen = false;
    dialogue.SetOpen(dialogue.requester, true, dialogue.pendingCategory, dialogue.pendingSequence);
}

// Stops what plays in group 1 before the new track starts, and leaves the value from PlayMusic in
// the GameController for whoever handles the level's music next.
void PlayLevelMusic(const char* name)
{
    AudioManager& audio = AudioManager::Instance();
    audio.StopGroup(1);
    const int index = audio.GetSoundIndex(name);
    GameController::Instance().levelMusic = audio.PlayMusic(static_cast<std::uint8_t>(index), 0.4f);
}

bool Pressed(const GamepadState* pad, int button)
{
    return pad->buttons[static_cast<std::size_t>(button)] == ButtonState::Pressed;
}
} // namespace

ShopBehaviour2::ShopBehaviour2(ScriptComponent* owner) : Script(owner)
{}

ShopBehaviour2::~ShopBehaviour2() = default;

void ShopBehaviour2::Start()
{
    Entity* self = owner->owner;
    // Both zone callbacks compare against this handle, so other bodies touching the collider are
    // ignored.
    playerFront = self->scene ? self->scene->FindEntityByName("PlayerFront") : Handle{};
    pad = &InputManager::Instance().gamepad;
    if (ColliderComponent* collider = self->GetComponent<ColliderComponent>())
    {
        collider->AddCallback(ColliderComponent::Enter, &ShopBehaviour2::OnPlayerEnter, this);
        collider->AddCallback(ColliderComponent::Exit, &ShopBehaviour2::OnPlayerExit, this);
    }
}

void ShopBehaviour2::Stop()
{
    if (ColliderComponent* collider = owner->owner->GetComponent<ColliderComponent>())
    {
        // The function and object must be the same as in Start for the entry to match; one left
        // behind would still point at this script after it has stopped.
        collider->RemoveCallback(ColliderComponent::Enter, &ShopBehaviour2::OnPlayerEnter, this);
        collider->RemoveCallback(ColliderComponent::Exit, &ShopBehaviour2::OnPlayerExit, this);
    }
    // True only between a press that starts a fade and its OnTransition, so this covers a script
    // stopped in mid-fade.
    if (transitionPending)
        EventHandler<TransitionEvent>::Instance().Unsubscribe(&ShopBehaviour2::OnTransition, this);
    transitionPending = false;
    ShopSystem& shop = ShopSystem::Instance();
    // Another counter may have opened since, and its claim must stay.
    if (shop.owner == this)
        shop.owner = nullptr;
}

// Guards the places that use Shop as an index. With 3 shops it accepts 0 to 2; the default -1
// fails.
bool ShopBehaviour2::KnowsShop() const
{
    const ShopSystem& shop = ShopSystem::Instance();
    return Shop >= 0 && Shop < static_cast<int>(shop.Shops.size());
}

void ShopBehaviour2::OnPlayerEnter(const CEvent& event)
{
    // A zone naming no shop is no shop.
    if (event.other != playerFront || !KnowsShop())
        return;
    const GameController& game = GameController::Instance();
    // While DaysPassed is 1 and Progression is below 3 the entry is not counted: playerInZone
    // stays false, so no prompt shows and A opens nothing.
    if (game.DaysPassed == 1 && game.Progression < 3)
        return;
    ShopSystem& shop = ShopSystem::Instance();
    playerInZone = true;
    if (shop.shopFeedback)
    {
        shop.shopFeedback->SetTexture(shop.Shops[static_cast<std::size_t>(Shop)].FeedbackTexture);
        shop.shopFeedback->m_active = true;
    }
}

void ShopBehaviour2::OnPlayerExit(const CEvent& event)
{
    if (event.other != playerFront)
        return;
    playerInZone = false;
    if (UIRenderer* prompt = ShopSystem::Instance().shopFeedback)
        prompt->m_active = false;
}

// The old state matters as much as the new one: 0 to 1 swaps the HUD for the screen, 2 to 1 slides
// the panel back, and 1 to 1, as after a dialogue, only turns the button pulse on. State 0 is
// merely stored here, since the closing work is done in OnTransition.
void ShopBehaviour2::SetState(std::uint8_t newState)
{
    const std::uint8_t old = state;
    state = newState;
    ShopSystem& shop = ShopSystem::Instance();
    switch (newState)
    {
    case 1:
        if (old == 0)
        {
            GameController::ShowHeartBar(false);
            GameController::ShowClock(false);
            GameController::ShowMoney(false);
            // The phone's icon too: the shop's panel fills its corner.
            GameController::Instance().ShowMessage(false);
            if (shop.shopFeedback)
                shop.shopFeedback->m_active = false;
            ShowShopUI(true);
        }
        else if (old == 2 || old == 3)
        {
            shop.StartPanelSlide(1);
            panelReady = false;
            ShowConfirmUI(false);
        }
        shop.SetButtonPulse(true);
        break;
    case 2:
        // Stepping back from the confirmation finds the purchasing panel already in place, so only
        // the step from the grid slides it.
        if (old == 1)
        {
            shop.StartPanelSlide(2);
            panelReady = false;
        }
        shop.SetButtonPulse(false);
        ShowConfirmUI(false);
        break;
    case 3:
        ShowConfirmUI(true);
        break;
    default:
        break;
    }
}

void ShopBehaviour2::ShowShopUI(bool on)
{
    for (Handle h : ShopSystem::Instance().shopUIEntities)
        ShowEntity(EntityOf(h), on);
    GameController& game = GameController::Instance();
    // Stopping play is not enough by itself: the body would keep the velocity it had when the
    // screen came up, so that is zeroed too.
    game.playEnabled = !on;
    if (on)
        if (RigidBodyComponent* body = ComponentOf<RigidBodyComponent>(game.player))
            body->velocity = Vec3(0.0f, 0.0f, 0.0f);
}

void ShopBehaviour2::ShowConfirmUI(bool on)
{
    ShopSystem& shop = ShopSystem::Instance();
    for (Handle h : shop.confirmUIEntities)
    {
        Entity* e = EntityOf(h);
        if (!e)
            continue;
        if (UIRenderer* ui = e->GetComponent<UIRenderer>())
            ui->m_active = on;
        else if (FontComponent* font = e->GetComponent<FontComponent>())
        {
            font->m_active = on;
            // The total is copied rather than worked out again. The quantity changes only in state
            // 2, so the copy still holds while the confirmation is up.
            if (e->name == "ConfirmTotalText" && shop.totalCostText)
                font->m_text = shop.totalCostText->m_text;
        }
        if (BtnPulse* pulse = ScriptOf<BtnPulse>(e))
            pulse->Play(on);
    }
}

void ShopBehaviour2::OpenShop()
{
    ShopSystem& shop = ShopSystem::Instance();
    // A shop with nothing listed at its level does not open: there is no
    // item to choose or to pay for.
    if (!KnowsShop() || !shop.OpenShop(this, Shop))
        return;
    // Must be set before the transition arrives, because OnTransition takes its direction from it.
    opening = true;
    const std::size_t listed = shop.visibleItems.size();
    // Only buttons with an item behind them can be chosen. With 4 items listed, buttons 0 to 3 get
    // the tag and the later ones lose it.
    for (std::size_t i = 0; i < shop.itemButtons.size() && i < ShopSystem::SlotCount; ++i)
        if (ShopItemBtn* button = shop.itemButtons[i])
            button->SetInteractable(i < listed);
    EventHandler<TransitionEvent>::Instance().Subscribe(&ShopBehaviour2::OnTransition, this);
    transitionPending = true;
    // The state stays 0 during the fade. OnTransition then moves it from 0 to 1, the one step that
    // shows the screen.
    EventHandler<FadeEvent>::Instance().Dispatch<int>(2);
    GameController::Instance().clockRunning = false;
}

void ShopBehaviour2::Update(double dt)
{
    GameController& game = GameController::Instance();
    ShopSystem& shop = ShopSystem::Instance();
    // Presses during a fade are dropped, so an opening or closing under way is not started a
    // second time.
    if (game.fading)
        return;
    if (state != 0 && !panelReady)
    {
        shop.UpdatePanelSlide(static_cast<float>(dt));
        if (!shop.UpdatePanelSlide(static_cast<float>(dt)))
            panelReady = true;
    }
    // Input waits for a sliding panel to arrive, and on the grid also for a running dialogue to
    // end, so one press of A does not answer both the dialogue and the shop.
    if (!panelReady || (state == 1 && !DialogueSystem::Instance().dialogueIdle))
        return;

    // A goes before B when both are pressed in one frame, so a frame takes at most one step
    // through the states.
    if (Pressed(pad, PadButton::A))
    {
        switch (state)
        {
        case 1:
            SetState(2);
            SelectConfirm();
            shop.SetQuantity(1);
            break;
        case 2:
            // Without enough money the state stays 2, leaving the player free to lower the
            // quantity or step back.
            if (shop.notEnoughMoney)
                PlayInterface("Audio_NoMoney2.wav", 1.0f);
            else
            {
                SetState(3);
                SelectConfirm();
            }
            break;
        case 3:
            SetState(1);
            shop.Purchase();
            SelectConfirm();
            break;
        default:
            if (playerInZone)
                OpenShop();
            break;
        }
    }
    else if (Pressed(pad, PadButton::B))
    {
        switch (state)
        {
        case 1:
            opening = false;
            EventHandler<TransitionEvent>::Instance().Subscribe(&ShopBehaviour2::OnTransition, this);
            transitionPending = true;
            EventHandler<FadeEvent>::Instance().Dispatch<int>(2);
            SelectConfirm();
            // The state is 0 from this press on, but the shop's entities stay visible until
            // OnTransition hides them.
            SetState(0);
            game.clockRunning = true;
            break;
        case 2:
            SetState(1);
            SelectConfirm();
            break;
        case 3:
            SetState(2);
            SelectConfirm();
            break;
        default:
            break;
        }
    }

    // The grid has two columns, even indices on the left and odd ones on the right. Left from 3
    // goes to 2, while left from 2 does nothing, so the cursor never slips into the row above.
    if (Pressed(pad, PadButton::MenuLeft))
    {
        if (state == 2)
        {
            shop.DecreaseQuantity();
            if (shop.leftArrowPulse)
            {
                shop.leftArrowPulse->Play(false);
                shop.leftArrowPulse->Play(true);
            }
            SelectConfirm();
        }
        else if (state == 1 && shop.cursor % 2 == 1)
            shop.SelectItem(shop.cursor - 1);
    }
    else if (Pressed(pad, PadButton::MenuRight))
    {
        if (state == 2)
        {
            shop.IncreaseQuantity();
            if (shop.rightArrowPulse)
            {
                shop.rightArrowPulse->Play(false);
                shop.rightArrowPulse->Play(true);
            }
            SelectConfirm();
        }
        else if (state == 1 && shop.cursor % 2 == 0)
            shop.SelectItem(shop.cursor + 1);
    }

    // A row holds two items, so down from 1 asks for 3 and up from 3 asks for 1.
    if (state == 1)
    {
        if (Pressed(pad, PadButton::MenuUp))
            shop.SelectItem(shop.cursor - 2);
        else if (Pressed(pad, PadButton::MenuDown))
            shop.SelectItem(shop.cursor + 2);
    }
}

void ShopBehaviour2::OnTransition(const TransitionEvent&)
{
    SetState(opening ? 1 : 0);
    // Each fade subscribes anew, so the handler removes itself after one event; otherwise it would
    // also answer later transitions that this counter did not start.
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&ShopBehaviour2::OnTransition, this);
    transitionPending = false;
    GameController& game = GameController::Instance();
    if (opening)
    {
        game.clockRunning = false;
        PlayLevelMusic("Audio_ShopBGM.wav");
    }
    else
    {
        ShopSystem& shop = ShopSystem::Instance();
        game.ShowHUD(true);
        game.ShowMessage(true);
        ShowShopUI(false);
        if (shop.shopFeedback)
            shop.shopFeedback->m_active = true;
        shop.isOpen = false;
        game.clockRunning = true;
        PlayLevelMusic("Audio_ExteriorBGM.wav");
    }
    // Comes last, so that a dialogue held back during the fade opens after the screen, HUD and
    // music have been switched.
    ServeDeferredDialogue();
}

void ShopBehaviour2::DrawEditor()
{
    const ShopSystem& shop = ShopSystem::Instance();
    int chosen = Shop;
    // Several counters may draw a combo with the same label; the pointer keeps their ImGui
    // identities apart.
    ImGui::PushID(this);
    const bool changed = ImGui::Combo("Shop", &chosen, shop.shopNameChoices.c_str());
    ImGui::PopID();
    // Judged by the index: a pick of the shown entry changes nothing.
    if (!changed || chosen == Shop || chosen < 0)
        return;
    // The listener is called after Shop has changed, so it can read the new value from the script
    // and gets the old one as an argument.
    const int old = Shop;
    Shop = chosen;
    if (onShopEdited)
        onShopEdited(owner->owner->GetHandle(), old);
}
