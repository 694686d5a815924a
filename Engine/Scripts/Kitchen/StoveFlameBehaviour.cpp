/*
 * Turns stick movement in the stove view into flame strength, and derives the cooking factor,
 * flame color, sound volumes and bar arrow from it. The flame's Emission_Rate is the state that
 * the rest follows; TurnOff is the common way to put everything out. Smoke is handled apart from
 * the stick: UpdateSmoke runs every frame, in every view, and darkens it as a pan piece burns.
 */
#include "Engine/Scripts/Kitchen/StoveFlameBehaviour.h"

#include <algorithm>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(StoveFlameBehaviour, HW_VARIABLE(cookingFactor, TypeCode::Float, VariableFlags::Shown))

namespace
{
void ShowSprite(Handle h, bool on)
{
    if (UIRenderer* ui = ComponentOf<UIRenderer>(EntityOf(h)); ui && ui->m_active != on)
        ui->m_active = on;
}

// Deactivating alone would leave the particles already emitted; the reset removes them too.
// Accepts null, so callers pass optional emitters directly.
void Extinguish(ParticleEmitter_2* emitter)
{
    if (!emitter)
        return;
    emitter->isActive = false;
    emitter->ResetParticles();
}

const FoodBehaviour* FoodOf(Handle h)
{
    return ScriptOf<FoodBehaviour>(EntityOf(h));
}
} // namespace

StoveFlameBehaviour::StoveFlameBehaviour(ScriptComponent* owner) : Script(owner)
{}

StoveFlameBehaviour::~StoveFlameBehaviour() = default;

void StoveFlameBehaviour::OnCreate(StoveFlameBehaviour& script)
{
    Entity* entity = script.owner ? script.owner->owner : nullptr;
    // Registers the entity at creation, so the game controller can reach the flame before Start
    // has filled the members.
    GameController::Instance().stoveFlame = entity;
}

void StoveFlameBehaviour::Start()
{
    entity = owner->owner;
    game = &GameController::Instance();
    pad = &InputManager::Instance().gamepad;

    flame = entity->GetComponent<ParticleEmitter_2>();
    if (flame)
    {
        flame->updateFunction = UpdateParticleShrinkFade;
        flame->emitFunction = EmitParticleRing;
    }
    AudioManager& audio = AudioManager::Instance();
    static const int fire = audio.GetSoundIndex("Audio_Fire.wav");
    static const int frying = audio.GetSoundIndex("Audio_Frying.wav");
    // A second start (the sounds already held) keeps the loops it has.
    if (!fireSound.IsValid())
        fireSound = audio.PlayMusic(static_cast<std::uint8_t>(fire), 0.0f);
    if (!fryingSound.IsValid())
        fryingSound = audio.PlayMusic(static_cast<std::uint8_t>(frying), 0.0f);

    const HierarchyComponent* h = entity->GetComponent<HierarchyComponent>();
    // The smoke emitter sits on the parent entity, so a flame without a parent simply has no
    // smoke.
    smoke = ComponentOf<ParticleEmitter_2>(h ? h->GetParent() : nullptr);
    if (smoke)
    {
        smoke->updateFunction = UpdateParticleFadeJitter;
        smoke->emitFunction = EmitParticleDisc;
    }
    // Arrow units per unit of Emission_Rate. The rate spans 50.1 (299.9 to 350), and 50.1 *
    // 7.265468 is about 364, the arrow's span from -183 to 181 in Update.
    arrowPerRate = 7.265468f;
    static const Tag barTag("FireBar");
    static const Tag arrowTag("FireBarArrow");
    Entity* bar = barTag.First();
    Entity* arrow = arrowTag.First();
    fireBar = bar ? bar->GetHandle() : Handle{};
    fireBarArrow = arrow ? arrow->GetHandle() : Handle{};
}

void StoveFlameBehaviour::Stop()
{
    // A flame of the next level may have registered already (a level
    // change builds the new level first): leave that one alone.
    GameController& g = GameController::Instance();
    if (g.stoveFlame == owner->owner)
        g.stoveFlame = nullptr;
    fireSound.Stop();
    fireSound.Release();
    fryingSound.Stop();
    fryingSound.Release();
}

void StoveFlameBehaviour::Update(double)
{
    if (game->uiState == "StoveCamera")
    {
        ShowSprite(fireBar, true);
        ShowSprite(fireBarArrow, true);
        const float s = pad->analog[PadAnalog::LX];
        if (s != 0.0f && flame)
        {
            ParticleSettings& fs = flame->settings;
            fs.Emission_Rate += 3.0f * s;
            fs.Velocity.x += s;
            fs.Velocity.y += s;
            Transform* arrow = ComponentOf<Transform>(EntityOf(fireBarArrow));
            // With local_ set the arrow is moved by its local translation, otherwise by its world
            // translation; the same field is clamped below.
            float* arrowX = arrow ? &(arrow->local_ ? arrow->ltrans_ : arrow->trans_).x : nullptr;
            if (arrowX)
                *arrowX += arrowPerRate * 3.0f * s;

            // Maps the rate to 0 to 1. At 325, h is 25.1 / 50.1, about 0.5, so the cooking factor
            // is 1.5 and the green tint about 132 / 255. Green falls from 185 / 255 at the weakest
            // flame to 80 / 255 at the strongest. The clamp is needed because the rate itself is
            // limited only further down.
            const float h = std::clamp((fs.Emission_Rate - 299.9f) / 50.100006f, 0.0f, 1.0f);
            cookingFactor = 1.0f + h;
            fs.Tint_Color.y = ((1.0f - h) * 105.0f + 80.0f) / 255.0f;
            // Has to come after the cooking factor was set above, since TurnOff overwrites it with
            // 0.
            if (fs.Emission_Rate <= 300.0f)
                TurnOff();
            else
            {
                flame->isActive = true;
                fireSound.SetVolume(0.6f);
                fryingSound.SetVolume(0.4f);
                if (smoke && !game->panFoods.empty())
                    smoke->isActive = true;
            }
            // The lower limit lies just under the 300 threshold, so a flame turned all the way
            // down counts as off, and a small push to the right lights it again.
            fs.Emission_Rate = std::clamp(fs.Emission_Rate, 299.9f, 350.0f);
            fs.Velocity.x = std::clamp(fs.Velocity.x, 20.0f, 25.0f);
            fs.Velocity.y = std::clamp(fs.Velocity.y, 20.0f, 40.0f);
            if (arrowX)
                *arrowX = std::clamp(*arrowX, -183.0f, 181.0f);
        }
    }
    else
    {
        ShowSprite(fireBar, false);
        ShowSprite(fireBarArrow, false);
    }
    UpdateSmoke();
}

void StoveFlameBehaviour::UpdateSmoke()
{
    std::vector<Handle>& pan = game->panFoods;
    if (pan.empty())
    {
        if (burningFood.Get())
        {
            burningFood = Handle{};
            smokeBrightness = 1.0f;
        }
        return;
    }
    // Once a burning piece is recorded, it alone sets the smoke's shade until its FoodBehaviour
    // can no longer be found.
    if (const FoodBehaviour* food = FoodOf(burningFood))
    {
        const float p = food->perfectCookingDuration;
        const float b = food->chaoTahDuration;
        if (food->cookedTime > p)
            smokeBrightness = b > p ? 1.0f - (food->cookedTime - p) / (b - p) : 0.0f;
        // Past the end of the fade the formula goes negative; 25 in the same example gives -0.5
        // and is held at 0.
        smokeBrightness = std::max(0.0f, smokeBrightness);
        if (smoke)
            smoke->settings.Tint_Color = Vec3(smokeBrightness, smokeBrightness, smokeBrightness);
        return;
    }
    // Pieces destroyed elsewhere drop out of the list; the other kitchen
    // lists hold other food and stay as they are.
    pan.erase(std::remove_if(pan.begin(), pan.end(), [](Handle h) { return h.Get() == nullptr; }), pan.end());
    // Records the first overcooked piece in pan order; its shade is worked out from the next call
    // on.
    for (Handle h : pan)
        if (const FoodBehaviour* food = FoodOf(h); food && food->cookedTime > food->perfectCookingDuration)
        {
            burningFood = h;
            return;
        }
}

void StoveFlameBehaviour::TurnOff()
{
    // The game controller may put out a flame that has not started yet.
    Extinguish(flame ? flame : owner->owner->GetComponent<ParticleEmitter_2>());
    // Zero means no heat, apart from the range 1 to 2 that a lit flame gives.
    cookingFactor = 0.0f;
    fireSound.SetVolume(0.0f);
    fryingSound.SetVolume(0.0f);
    Extinguish(smoke);
}
