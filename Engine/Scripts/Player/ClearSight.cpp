/*
 * Casts from its own entity to the player every frame and reports each model it hits to that
 * model's AutoTransparent, adding the script where it is missing. The added script fades and later
 * removes itself, so no list of faded models is kept here. The player handle is loaded by
 * Deserialize and resolved by Start, which therefore has to come later.
 */
#include "Engine/Scripts/Player/ClearSight.h"

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Scripting/ScriptReferences.h"
#include "Engine/Scripts/Player/AutoTransparent.h"

HW_REGISTER_VARIABLES(ClearSight,
                      HW_VARIABLE(targetTransparencyValue, TypeCode::Float,
                                  VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(fadeInDuration, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown),
                      HW_VARIABLE(fadeOutDuration, TypeCode::Float, VariableFlags::Marked | VariableFlags::Shown))

ClearSight::ClearSight(ScriptComponent* owner) : Script(owner)
{}

ClearSight::~ClearSight()
{
    ScriptReferences::Forget(player);
}

void ClearSight::Serialize(XMLHandle& element)
{
    SerializeVariables(element);
    ScriptReferences::Write(element, "player", player);
}

void ClearSight::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    ScriptReferences::Read(element, "player", player);
}

void ClearSight::Start()
{
    Entity* entity = owner ? owner->owner : nullptr;
    transform = entity ? entity->GetComponent<Transform>() : nullptr;
    Entity* playerEntity = player.Get<Entity>();
    playerTransform = playerEntity ? playerEntity->GetComponent<Transform>() : nullptr;
}

void ClearSight::Stop()
{}

void ClearSight::Update(double)
{
    static const std::int32_t ignore = TagRegistry::Instance().GetTagIndex("IgnoreTransparency");
    // The handle is resolved anew each frame, because playerTransform is a raw pointer taken in
    // Start and says nothing about whether the player still exists.
    if (!transform || !playerTransform || !player.Get<Entity>())
        return;
    const Vec3 direction = playerTransform->trans_ - transform->trans_;
    const float length = direction.Length();
    for (const EntityRaycastHit& hit : PhysicsWorld::Instance().RaycastFirst(transform->trans_, direction, length))
    {
        Entity* e = hit.entity.Get<Entity>();
        // Without a model there is nothing to fade, and the tag lets an entity opt out.
        if (!e || !e->GetComponent<ModelRenderer>() || e->tags.count(ignore))
            continue;
        ScriptComponent* scripts = e->GetComponent<ScriptComponent>();
        if (!scripts)
            scripts = e->AddComponent<ScriptComponent>();
        auto* fade = scripts->GetScript<AutoTransparent>();
        if (!fade)
        {
            fade = static_cast<AutoTransparent*>(scripts->AddScript(TypeName<AutoTransparent>()));
            if (!fade)
                continue;
            // Set only on a new script and before it starts: a fade already running keeps the
            // values it was given, even if these fields change.
            fade->targetAlpha = targetTransparencyValue;
            fade->fadeInTime = fadeInDuration;
            fade->fadeOutTime = fadeOutDuration;
            scripts->StartScript(fade);
        }
        // Renewed on every hit, since AutoTransparent clears it in its own Update; one frame
        // without it turns the fade around.
        fade->seenThisFrame = true;
    }
}
