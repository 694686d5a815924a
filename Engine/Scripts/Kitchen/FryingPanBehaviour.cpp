/*
 * Animates the pan through a toss and throws the food in it. Update runs a three-state cycle
 * driven by tossState and tossTimer, using speeds that Start derives from the rest height and
 * topPosition. TossFood only changes the pieces' velocities; it does not start the pan's movement,
 * so the caller sets tossState itself.
 */
#include "Engine/Scripts/Kitchen/FryingPanBehaviour.h"

#include <cmath>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace GameDetail;

HW_REGISTER_VARIABLES(FryingPanBehaviour, HW_VARIABLE(topPosition, TypeCode::Float, VariableFlags::Shown))

FryingPanBehaviour::FryingPanBehaviour(ScriptComponent* owner) : Script(owner)
{}

FryingPanBehaviour::~FryingPanBehaviour() = default;

void FryingPanBehaviour::Start()
{
    entity = owner->owner;
    transform = entity->GetComponent<Transform>();
    game = &GameController::Instance();
    if (transform)
        restPosition = transform->trans_;
    // Both speeds are rest minus top, so they are negative when the top is higher, and the signs
    // in Update undo that. From rest 100 to top 110, riseSpeed is -10 / 0.05 = -200 and
    // subtracting it lifts the pan; fallSpeed is -40 and adding it lowers the pan.
    riseSpeed = (restPosition.y - topPosition) / riseTime;
    fallSpeed = (restPosition.y - topPosition) / fallTime;
}

void FryingPanBehaviour::Stop()
{}

void FryingPanBehaviour::Update(double dt)
{
    if (!transform)
        return;
    const float step = static_cast<float>(dt);
    BillboardComponent* prompt = ComponentOf<BillboardComponent>(ChildAt(entity, 1));
    if (tossState == 1)
    {
        tossTimer += step;
        transform->trans_.y -= riseSpeed * step;
        if (tossTimer > riseTime)
        {
            tossTimer = 0.0f;
            tossState = 2;
        }
    }
    else if (tossState == 2)
    {
        tossTimer += step;
        transform->trans_.y += fallSpeed * step;
        if (tossTimer > fallTime)
        {
            tossTimer = 0.0f;
            tossState = 0;
        }
    }
    else
    {
        // A phase ends on the first frame past its time, so the pan can overshoot a little; this
        // snap stops the error from building up over tosses.
        transform->trans_ = restPosition;
        if (prompt)
            prompt->m_active = true;
    }
    if (prompt && game->uiState != "StoveCamera")
        prompt->m_active = false;
}

void FryingPanBehaviour::TossFood()
{
    static const Tag centreTag("FryingPanCenter");
    const Transform* centre = ComponentOf<Transform>(centreTag.First());
    const float cx = centre ? centre->trans_.x : 0.0f;
    const float cz = centre ? centre->trans_.z : 0.0f;
    for (Handle h : GameController::Instance().panFoods)
    {
        Entity* piece = EntityOf(h);
        const FoodBehaviour* food = ScriptOf<FoodBehaviour>(piece);
        const Transform* t = ComponentOf<Transform>(piece);
        RigidBodyComponent* body = ComponentOf<RigidBodyComponent>(piece);
        if (!food || !t || !body)
            continue;
        // Range is measured from the centre the piece stored at its own Start, while the throw
        // aims at the centre's present position.
        const float dx = t->trans_.x - food->panCenter.x;
        const float dz = t->trans_.z - food->panCenter.z;
        // Added to the existing velocity. The sideways part equals the offset to the centre, so a
        // piece 20 units away gets 20 units per second towards it.
        if (std::sqrt(dx * dx + dz * dz) <= 40.0f)
            body->velocity += Vec3(cx - t->trans_.x, 180.0f, cz - t->trans_.z);
    }
}
