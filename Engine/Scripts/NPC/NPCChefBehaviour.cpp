/*
 * Shows a cook's emote bubble for ten seconds after a ChefEvent: the handler starts the timer, and
 * Update counts it down, advances the animation and hides the bubble. A timer of exactly 0 means
 * idle, so events that come during a showing are dropped.
 */
#include "Engine/Scripts/NPC/NPCChefBehaviour.h"

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/EventHandler.h"
#include "Engine/Core/Events.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Scripts/ScriptLife.h"

// No reflected variables: the table is registered empty.
namespace
{
// The comma expression exists for its side effect: the registration runs during static
// initialisation.
const bool variablesRegistered = (NPCChefBehaviour::RegisterVariables(VariableList{}), true);
}

NPCChefBehaviour::NPCChefBehaviour(ScriptComponent* owner) : Script(owner)
{}

NPCChefBehaviour::~NPCChefBehaviour() = default;

void NPCChefBehaviour::Start()
{
    bubble = ChildComponent<BillboardComponent>(owner->owner, 2);
    if (!bubble)
        HW_LOG("Cook \"" + owner->owner->name + "\" has no emote billboard (child 2): shows no bubble");
    EventHandler<ChefEvent>::Instance().Subscribe(&NPCChefBehaviour::OnChefEvent, this);
}

void NPCChefBehaviour::Stop()
{
    // The subscription holds this object's pointer and must not outlive it.
    EventHandler<ChefEvent>::Instance().Unsubscribe(&NPCChefBehaviour::OnChefEvent, this);
}

void NPCChefBehaviour::OnChefEvent(const ChefEvent&)
{
    if (timer != 0.0f || !bubble)
        return;
    timer = 10.0f;
    bubble->m_active = true;
    bubble->animation.Reset();
    frame = 0;
}

void NPCChefBehaviour::Update(double dt)
{
    if (timer == 0.0f || !bubble)
        return;
    const float step = static_cast<float>(dt);
    if (step > timer)
    {
        // Set to exactly 0, which the equality tests rely on.
        timer = 0.0f;
        bubble->m_active = false;
        return;
    }
    timer -= step;
    // The steps fall 0.25 and 0.5 seconds after the start. A single tick of 0.6 leaves 9.4 and
    // takes both.
    if (frame == 0 && timer < 9.75f)
    {
        bubble->animation.Step(1);
        frame = 1;
    }
    if (frame == 1 && timer < 9.5f)
    {
        bubble->animation.Step(1);
        frame = 2;
    }
}
