#include "Engine/Scripts/Player/HandBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/Random.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/Kitchen/ChopParticleBehaviour.h"
#include "Engine/Scripts/Kitchen/FoodBehaviour.h"
#include "Engine/Scripts/Kitchen/FryingPanBehaviour.h"
#include "Engine/Scripts/Player/PlayerSupport.h"
#include "Engine/Scripts/Kitchen/SpawnPointBehaviour.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

using namespace PlayerSupport;
using GameDetail::ChildAt;
using GameDetail::ChildrenOf;
using GameDetail::ComponentOf;
using GameDetail::ScriptOf;
using GameDetail::Tag;

HW_REGISTER_VARIABLES(HandBehaviour, HW_VARIABLE(handSpeed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(isBBQTLeftHand, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(camspeed, TypeCode::Float, VariableFlags::Shown))

namespace
{
struct BaseCut
{
    const char* base;
    float slice;
    float chop;
    float red, green, blue; // chop particle colour
};

const BaseCut BaseCuts[] = {
    {"Chicken", 3.5f, 7.0f, 1.0f, 0.819f, 0.694f},   {"Onion", 6.0f, 3.5f, 0.8f, 0.611f, 0.67f},
    {"Carrot", 6.0f, 6.0f, 0.917f, 0.349f, 0.0f},    {"Beef", 4.0f, 7.0f, 0.737f, 0.286f, 0.239f},
    {"SpringOnion", 4.0f, 4.0f, 0.247f, 0.627f, 0.29f}, {"Ginger", 6.0f, 4.0f, 1.0f, 0.933f, 0.725f},
    {"Fish", 4.0f, 8.5f, 1.0f, 0.835f, 0.776f},
};

// The cut row of a food base index, or null for a base outside the seven.
const BaseCut* CutOf(int foodBase)
{
    const std::vector<std::string>& bases = FoodSystemDatabase::FoodBases();
    if (foodBase < 0 || static_cast<std::size_t>(foodBase) >= bases.size())
        return nullptr;
    for (const BaseCut& cut : BaseCuts)
        if (bases[static_cast<std::size_t>(foodBase)] == cut.base)
            return &cut;
    return nullptr;
}

int PrepIndex(const char* name)
{
    return NameList::IndexOf(FoodSystemDatabase::FoodPreps(), name);
}

UIRenderer* UIOf(const Tag& tag)
{
    return ComponentOf<UIRenderer>(tag.First());
}

void SetShown(const Tag& tag, bool shown)
{
    if (UIRenderer* r = UIOf(tag))
        r->m_active = shown;
}

void SetModelShown(Entity* e, bool shown)
{
    if (ModelRenderer* m = ComponentOf<ModelRenderer>(e))
        m->m_active = shown;
}

void SetColliderActive(Entity* e, bool on)
{
    if (ColliderComponent* c = ComponentOf<ColliderComponent>(e))
        c->active = on;
}

void SetBillboardShown(Entity* e, bool shown)
{
    if (BillboardComponent* b = ComponentOf<BillboardComponent>(e))
        b->m_active = shown;
}

void PlaySound(const std::string& name, float volume)
{
    GameDetail::PlayOnce(AudioManager::Instance().GetSoundIndex(name), volume);
}

// Collider, model and billboard of each child of the barbecue left hand
// beyond its prompt.
void SetLeftHandChildren(Entity* leftHand, bool shown)
{
    const std::list<Handle>& children = ChildrenOf(leftHand);
    if (children.size() <= 1)
        return;
    for (const Handle& h : children)
    {
        Entity* child = h.Get<Entity>();
        SetColliderActive(child, shown);
        SetModelShown(child, shown);
        SetBillboardShown(child, shown);
    }
}

// The highlight of a skewer and its pieces.
void HighlightSkewer(Entity* skewer, bool on)
{
    std::vector<Entity*> parts;
    for (const Handle& h : ChildrenOf(skewer))
        if (Entity* e = h.Get<Entity>())
            parts.push_back(e);
    parts.push_back(skewer);
    for (Entity* e : parts)
        if (ModelRenderer* m = e->GetComponent<ModelRenderer>())
        {
            m->m_alpha = on ? 0.5f : 1.0f;
            m->Outlined = on;
            if (on)
            {
                m->Outline_color = Vec4(0.0f, 255.0f, 0.0f, 1.0f);
                m->Outline_thickness = 100.0f;
            }
        }
}

bool IsSkewer(const Entity* e)
{
    static const std::int32_t skewerTag = TagRegistry::Instance().GetTagIndex("BBQSkewerFood");
    return e && e->tags.count(skewerTag) != 0;
}
} // namespace

HandBehaviour::HandBehaviour(ScriptComponent* owner) : Script(owner)
{}

HandBehaviour::~HandBehaviour() = default;

void HandBehaviour::Start()
{
    entity = owner ? owner->owner : nullptr;
    if (!entity)
        return;
    transform = entity->GetComponent<Transform>();
    rigidBody = entity->GetComponent<RigidBodyComponent>();
    gameController = &GameController::Instance();
    pad = &InputManager::Instance().gamepad;
    if (transform)
        startPosition = transform->trans_;
    SetModelShown(entity, false);
    gameController->choppingTool = HandTools::Chopper;
    gameController->stoveTool = HandTools::Spatula;
    gameController->bbqTool = HandTools::Empty;
    if (ColliderComponent* collider = entity->GetComponent<ColliderComponent>(); collider && !registered)
    {
        collider->AddCallback(ColliderComponent::Enter, &HandBehaviour::OnHandCollision, this);
        collider->AddCallback(ColliderComponent::Stay, &HandBehaviour::OnHandStay, this);
        collider->AddCallback(ColliderComponent::Exit, &HandBehaviour::OnHandExit, this);
        registered = true;
    }
}

void HandBehaviour::Stop()
{
    ColliderComponent* collider = ComponentOf<ColliderComponent>(entity);
    if (!collider || !registered)
        return;
    collider->RemoveCallback(ColliderComponent::Enter, &HandBehaviour::OnHandCollision, this);
    collider->RemoveCallback(ColliderComponent::Stay, &HandBehaviour::OnHandStay, this);
    collider->RemoveCallback(ColliderComponent::Exit, &HandBehaviour::OnHandExit, this);
    registered = false;
}

void HandBehaviour::Update(double frameDt)
{
    if (!entity || !gameController || DialogueSystem::Instance().isOpen)
        return;
    const float dt = static_cast<float>(frameDt);
    const std::string& state = gameController->uiState;
    const std::string& name = entity->name;
    if (state == "ChoppingTableCamera" && name == "TableRH")
    {
        UpdateChopping(dt);
        SetModelShown(entity, true);
        return;
    }
    if (state == "StoveCamera" && name == "StoveRH")
    {
        UpdateStove(dt);
        SetModelShown(entity, true);
        return;
    }
    if (state == "BBQTableCamera")
    {
        if (name != "BBQTableRH" && name != "BBQTableLH")
            return;
        UpdateBarbecue(dt);
        if (name == "BBQTableRH")
            SetModelShown(entity, true);
        Entity* leftHand = entity->scene ? entity->scene->FindEntityByName("BBQTableLH").Get<Entity>() : nullptr;
        SetLeftHandChildren(leftHand, true);
        return;
    }
    // Not this hand's station: it waits hidden where it started.
    if (transform)
        transform->trans_ = startPosition;
    SetModelShown(entity, false);
    Entity* leftHand = entity->scene ? entity->scene->FindEntityByName("BBQTableLH").Get<Entity>() : nullptr;
    SetModelShown(leftHand, false);
    SetLeftHandChildren(leftHand, false);
}

void HandBehaviour::StepStun(float dt)
{
    stunTime -= dt;
    rumbleTime -= dt;
    if (rumbleTime < 0.0f)
        pad->SetVibration(0.0f, 0.0f);
}

void HandBehaviour::Injure()
{
    stunTime = 3.0f;
    rumbleTime = 0.5f;
    pad->SetVibration(0.5f, 0.5f);
    Spawn("RedEffect", entity->scene);
    PlaySound("Audio_Injure" + std::to_string(RandomRangeInt(1, 4)) + ".wav", 0.8f);
}

// --- Chopping table --------------------------------------------------------

void HandBehaviour::UpdateChopping(float dt)
{
    if (stunTime > 0.0f)
    {
        StepStun(dt);
        return;
    }
    GameController& game = *gameController;
    static const Tag barTag("ChoppingChargeBar"), chopperTag("CTChopper"), knifeTag("CTKnife"),
        rotatePrompt("RotateCTCamera");

    if (game.choppingTool == HandTools::Chopper)
        if (Entity* bar = barTag.First())
            if (Transform* t = bar->GetComponent<Transform>(); t && t->sca_.x > 0.0f)
            {
                const float s = std::min(dt * 250.0f, t->sca_.x);
                t->sca_.x -= s;
                t->trans_.x -= s * 0.5f;
                if (UIRenderer* r = bar->GetComponent<UIRenderer>())
                {
                    r->m_tintColor.x = t->sca_.x * 0.3761f;
                    r->m_tintColor.y = 255.0f - t->sca_.x * 0.3761f;
                }
            }

    if (Pressed(*pad, PadButton::R1))
    {
        const bool chopper = game.choppingTool == HandTools::Chopper;
        game.SetHandTool(chopper ? "Knife" : "Chopper");
        if (Transform* t = ComponentOf<Transform>((chopper ? chopperTag : knifeTag).First()))
            t->trans_.y += 10.0f;
    }

    if (Entity* tableCamera = game.choppingTableCamera)
        if (Transform* t = tableCamera->GetComponent<Transform>())
        {
            Vec3& r = t->rot_;
            if (NotUp(*pad, PadButton::Y))
            {
                if (r.x >= -10.0f && r.y >= 90.0f)
                    r = Vec3(-10.0f, 90.0f, 0.0f);
                else
                {
                    r.x += 32.0f * camspeed * dt;
                    r.y += 90.0f * camspeed * dt;
                }
                SetShown(rotatePrompt, false);
            }
            else
            {
                if (r.x <= -42.0f && r.y <= 0.0f)
                    r = Vec3(-42.0f, 0.0f, 0.0f);
                else
                {
                    r.x -= 32.0f * camspeed * dt;
                    r.y -= 90.0f * camspeed * dt;
                }
                SetShown(rotatePrompt, true);
            }
            if (Camera* camera = tableCamera->GetComponent<Camera>(); camera && camera->camera)
            {
                camera->camera->pitch = r.x;
                camera->camera->yaw = r.y;
                camera->camera->roll = r.z;
            }
        }

    const float trigger = pad->analog[PadAnalog::RT];
    const HandTool tool = game.choppingTool;
    if (!bladeDown && trigger > 0.9f)
    {
        bladeDown = true;
        SetColliderActive(entity, true);
        if (tool == HandTools::Chopper)
        {
            static const int chop = AudioManager::Instance().GetSoundIndex("Audio_Chop.wav");
            GameDetail::PlayOnce(chop, 0.6f);
            AddChopCharge();
        }
    }
    else if (bladeDown && trigger < 0.9f)
    {
        bladeDown = false;
        SetColliderActive(entity, false);
    }

    if (!transform)
        return;
    const float low = tool == HandTools::Chopper ? 115.0f : 113.5f;
    transform->trans_.y = startPosition.y + (low - startPosition.y) * trigger;

    float sx = pad->analog[PadAnalog::RX];
    const float sy = pad->analog[PadAnalog::RY];
    if (sx == 0.0f && sy == 0.0f)
    {
        if (rigidBody)
            rigidBody->velocity = Vec3(0.0f, 0.0f, 0.0f);
        return;
    }
    if (bladeDown)
        sx = 0.0f;
    if (tool == HandTools::Knife)
        UpdateKnifeStrokes(sy);
    Vec3 velocity(handSpeed * sx, 0.0f, -handSpeed * sy);
    KeepWithin(transform->trans_.x, velocity.x, -286.2f, -110.7f);
    KeepWithin(transform->trans_.z, velocity.z, -470.0f, -410.0f);
    if (rigidBody)
        rigidBody->velocity = velocity;
}

void HandBehaviour::AddChopCharge()
{
    static const Tag barTag("ChoppingChargeBar"), backgroundTag("ChoppingChargeBarBackground");
    SetShown(barTag, true);
    SetShown(backgroundTag, true);
    Transform* bar = ComponentOf<Transform>(barTag.First());
    if (!bar)
        return;
    bar->trans_.x += 35.0f;
    bar->sca_.x += 70.0f;
    if (bar->sca_.x <= 688.0f)
        return;
    bar->trans_.x -= bar->sca_.x * 0.5f;
    bar->sca_.x = 0.0f;
    Injure();
}

void HandBehaviour::ResetKnife()
{
    touchedFood = Handle{};
    touchingFood = false;
    strokeCount = 0;
    firstStroke = true;
}

void HandBehaviour::UpdateKnifeStrokes(float stroke)
{
    FoodBehaviour* food = ScriptOf<FoodBehaviour>(touchedFood.Get<Entity>());
    if (!touchingFood || !food)
        return;
    if (strokeCount >= 5)
    {
        if (const BaseCut* cut = CutOf(food->foodItem.FoodBase))
            CutFood(Cut::Slice, cut->base, cut->slice);
        strokeCount = 0;
        firstStroke = true;
    }
    const int d = stroke < 0.0f ? 1 : -1;
    if (firstStroke)
    {
        firstStroke = false;
        strokeDirection = d;
    }
    if (d != strokeDirection)
    {
        if (Entity* particle = Spawn("SliceParticle", entity->scene))
            if (Transform* t = particle->GetComponent<Transform>(); t && transform)
                t->trans_ = transform->trans_;
        ++strokeCount;
        strokeDirection = d;
    }
}

void HandBehaviour::CutFood(Cut cut, const std::string& base, float spacing)
{
    Entity* foodEntity = touchedFood.Get<Entity>();
    FoodBehaviour* food = ScriptOf<FoodBehaviour>(foodEntity);
    if (!food)
        return;
    GameController& game = *gameController;
    Entity* piece = nullptr;
    if (cut == Cut::Slice)
    {
        ++food->sliceCount;
        static const int slice = AudioManager::Instance().GetSoundIndex("Audio_Slice.wav");
        GameDetail::PlayOnce(slice, 0.8f);
        if (food->sliceCount > 5)
        {
            food->StoreCutResult(1);
            food->FinishCutting();
            ResetKnife();
            return;
        }
        if (Transform* t = foodEntity->GetComponent<Transform>())
            t->sca_ = t->sca_ * 0.9f;
        piece = Spawn("Sliced" + base, entity->scene);
        if (FoodBehaviour* p = ScriptOf<FoodBehaviour>(piece))
        {
            p->foodItem.FoodPrep = PrepIndex("Sliced");
            p->knifeUsed = true;
        }
    }
    else
    {
        piece = Spawn(base + "Cube", entity->scene);
        if (FoodBehaviour* p = ScriptOf<FoodBehaviour>(piece))
        {
            p->foodItem.FoodPrep = PrepIndex("Chopped");
            p->knifeUsed = true;
        }
    }
    if (!piece)
        return;
    const float n = static_cast<float>(game.choppingFoods.size());
    if (Transform* t = piece->GetComponent<Transform>())
        t->trans_ = Vec3(-130.0f - n * spacing, 115.0f, -475.0f);
    game.choppingFoods.push_back(piece->GetHandle());
}

// --- Stove -----------------------------------------------------------------

void HandBehaviour::UpdateStove(float dt)
{
    GameController& game = *gameController;
    static const Tag panTag("FryingPan"), centreTag("FryingPanCenter");
    Entity* panEntity = panTag.First();
    FryingPanBehaviour* pan = ScriptOf<FryingPanBehaviour>(panEntity);
    const bool pressed = pad->analog[PadAnalog::RT] > 0.15f;
    if (!transform)
        return;

    if (game.stoveTool == HandTools::Spatula)
    {
        if (pressed && pan && pan->tossState == 0)
        {
            SetColliderActive(entity, true);
            transform->rot_ = Vec3(0.85f, -46.8f, 91.5f);
            transform->trans_.y = 122.0f;
        }
        else
        {
            SetColliderActive(entity, false);
            transform->rot_ = Vec3(-109.0f, -52.0f, 71.0f);
            transform->trans_.y = startPosition.y;
        }
    }
    else if (game.stoveTool >= HandTools::Salt && game.stoveTool <= HandTools::Sugar)
    {
        if (pressed && condimentState != 1)
            ShakeCondiment();
        else if (!pressed && condimentState != 0)
        {
            SetColliderActive(entity, false);
            condimentState = 2;
        }
    }

    const float sx = pad->analog[PadAnalog::RX];
    const float sy = pad->analog[PadAnalog::RY];
    Vec3 velocity(0.0f, 0.0f, 0.0f);
    if (sx != 0.0f || sy != 0.0f)
        velocity = Vec3(handSpeed * sx, 0.0f, -handSpeed * sy);
    if (const Transform* c = ComponentOf<Transform>(centreTag.First()))
    {
        const Vec3 p = transform->trans_ + velocity * dt;
        const float dx = p.x - c->trans_.x;
        const float dz = p.z - c->trans_.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d > 40.0f)
        {
            transform->trans_.x = c->trans_.x + dx / d * 40.0f;
            transform->trans_.z = c->trans_.z + dz / d * 40.0f;
            velocity = Vec3(0.0f, 0.0f, 0.0f);
        }
    }
    if (rigidBody)
        rigidBody->velocity = velocity;

    if (condimentState == 2)
    {
        transform->trans_.y += 120.0f * dt;
        if (transform->trans_.y >= startPosition.y)
            condimentState = 0;
    }

    if (Pressed(*pad, PadButton::RD) && pan && pan->tossState == 0)
    {
        pan->TossFood();
        pan->tossState = 1;
        SetBillboardShown(ChildAt(panEntity, 1), false);
    }

    if (!DialogueSystem::Instance().isOpen)
    {
        static const Tag plate1("StovePlate1"), plate2("StovePlate2");
        const Tag* plate = Pressed(*pad, PadButton::DUp)     ? &plate1
                           : Pressed(*pad, PadButton::DDown) ? &plate2
                                                             : nullptr;
        if (plate)
            if (SpawnPointBehaviour* spot = ScriptOf<SpawnPointBehaviour>(plate->First()); spot && !spot->isEmpty)
            {
                Entity* placed = spot->placedFood.Get<Entity>();
                if (FoodBehaviour* food = ScriptOf<FoodBehaviour>(placed))
                    game.AddFoodToPan(food->foodItem, placed);
            }
    }

    if (game.UnlockedObjectList[2])
    {
        if (Pressed(*pad, PadButton::R1))
            CycleStoveTool(true);
        else if (Pressed(*pad, PadButton::L1))
            CycleStoveTool(false);
    }

    if (Pressed(*pad, PadButton::X) && !game.panFoods.empty())
        game.RateStirFry();
}

void HandBehaviour::ShakeCondiment()
{
    GameController& game = *gameController;
    struct Condiment
    {
        HandTool tool;
        const char* taste;
        float grey;
    };
    static const Condiment condiments[] = {
        {HandTools::Salt, "Salty", 1.0f}, {HandTools::Pepper, "Spicy", 0.0f}, {HandTools::Sugar, "Sweet", 1.0f}};
    const Condiment* current = nullptr;
    for (const Condiment& c : condiments)
        if (c.tool == game.stoveTool)
            current = &c;
    if (!current)
        return;
    if (game.cookingActive)
    {
        const int i = NameList::IndexOf(FoodSystemDatabase::Dimensions(), current->taste);
        DimensionVector& taste = game.currentDish.FinalStats;
        if (i >= 0 && static_cast<std::size_t>(i) < taste.size() && taste[static_cast<std::size_t>(i)] < 1.0f)
            taste[static_cast<std::size_t>(i)] += 0.1f;
    }
    SetColliderActive(entity, false);
    transform->trans_.y = 138.0f;
    condimentState = 1;
    if (Entity* particle = Spawn("CondimentParticle", entity->scene))
    {
        if (Transform* t = particle->GetComponent<Transform>())
            t->trans_ = transform->trans_;
        if (ParticleEmitter_2* emitter = particle->GetComponent<ParticleEmitter_2>())
            emitter->settings.Tint_Color = Vec3(current->grey, current->grey, current->grey);
    }
}

void HandBehaviour::CycleStoveTool(bool next)
{
    struct Tool
    {
        HandTool tool;
        const char* name;
        const char* tableTag;
    };
    static const Tool tools[] = {{HandTools::Spatula, "Spatula", "StoveSpatula"},
                                 {HandTools::Salt, "Salt", "StoveSalt"},
                                 {HandTools::Pepper, "Pepper", "StovePepper"},
                                 {HandTools::Sugar, "Sugar", "StoveSugar"}};
    GameController& game = *gameController;
    int current = -1;
    for (int i = 0; i < 4; ++i)
        if (tools[i].tool == game.stoveTool)
            current = i;
    if (current < 0)
        current = 0;
    const Tool& now = tools[current];
    const Tool& chosen = tools[(current + (next ? 1 : 3)) % 4];
    game.SetHandTool(chosen.name);
    if (Transform* t = ComponentOf<Transform>(Tag(now.tableTag).First()))
        t->trans_.y += 10.0f;
}

// --- Barbecue table --------------------------------------------------------

bool HandBehaviour::RunsSharedBarbecueSteps() const
{
    if (!isBBQTLeftHand && entity->name == "BBQTableRH")
        return true;
    // Without a right hand at the table, the left hand runs them itself.
    Entity* right = entity->scene ? entity->scene->FindEntityByName("BBQTableRH").Get<Entity>() : nullptr;
    return !ScriptOf<HandBehaviour>(right);
}

void HandBehaviour::HideBarbecueBar(Entity* leftHand)
{
    static const Tag markerTag("BBQChargeBar"), barTag("BBQChargeBarBackground");
    SetShown(markerTag, false);
    SetShown(barTag, false);
    if (ModelRenderer* m = ComponentOf<ModelRenderer>(leftHand))
    {
        m->m_active = false;
        m->m_alpha = 1.0f;
    }
    SetBillboardShown(ChildAt(leftHand, 0), false);
}

void HandBehaviour::UpdateBarbecue(float dt)
{
    if (stunTime > 0.0f)
    {
        StepStun(dt);
        return;
    }
    UpdateSkewerFlips();
    const bool shared = RunsSharedBarbecueSteps();
    static const Tag markerTag("BBQChargeBar"), barTag("BBQChargeBarBackground");
    Transform* marker = ComponentOf<Transform>(markerTag.First());
    if (shared && marker)
    {
        marker->trans_.x += static_cast<float>(markerDirection) * markerSpeed * dt;
        if (marker->trans_.x > 339.0f && markerDirection == 1)
            markerDirection = -1;
        else if (marker->trans_.x < -334.0f && markerDirection == -1)
            markerDirection = 1;
    }
    if (pad->analog[PadAnalog::RT] < 0.15f)
        triggerReleased = true;

    const float sx = pad->analog[isBBQTLeftHand ? PadAnalog::LX : PadAnalog::RX];
    const float sy = pad->analog[isBBQTLeftHand ? PadAnalog::LY : PadAnalog::RY];
    if (sx == 0.0f && sy == 0.0f)
    {
        if (rigidBody)
            rigidBody->velocity = Vec3(0.0f, 0.0f, 0.0f);
    }
    else if (!isBBQTLeftHand)
    {
        Vec3 velocity(0.0f, 0.0f, handSpeed * sx);
        if (transform)
            KeepWithin(transform->trans_.z, velocity.z, -140.0f, -10.0f);
        if (rigidBody)
            rigidBody->velocity = velocity;
    }
    if (!shared)
        return;

    GameController& game = *gameController;
    Entity* leftHand = entity->scene ? entity->scene->FindEntityByName("BBQTableLH").Get<Entity>() : nullptr;
    if (Transform* t = ComponentOf<Transform>(leftHand))
        t->trans_.z += static_cast<float>(markerDirection) * 18.6f * dt;

    if (ChildrenOf(leftHand).size() > 1)
    {
        SetShown(markerTag, true);
        SetShown(barTag, true);
        if (ModelRenderer* m = ComponentOf<ModelRenderer>(leftHand))
        {
            m->m_active = true;
            m->m_alpha = 0.5f;
        }
        SetBillboardShown(ChildAt(leftHand, 0), true);
        UIRenderer* markerRenderer = UIOf(markerTag);
        const float x = marker ? marker->trans_.x : 0.0f;
        if (x > -62.5f && x < 67.5f)
        {
            if (markerRenderer)
                markerRenderer->m_tintFactor = 1.0f;
            if (Pressed(*pad, PadButton::A))
            {
                PlaceFoodOnSkewer();
                if (IsSkewerFull())
                    PutSkewerOnPit();
            }
        }
        else
        {
            if (markerRenderer)
                markerRenderer->m_tintFactor = 0.0f;
            if (Pressed(*pad, PadButton::A))
            {
                Injure();
                HideBarbecueBar(leftHand);
            }
        }
    }
    else
        HideBarbecueBar(leftHand);

    if (!DialogueSystem::Instance().isOpen)
    {
        static const Tag plate2("BBQPlate2"), plate3("BBQPlate3");
        const Tag* plate = Pressed(*pad, PadButton::DUp)     ? &plate2
                           : Pressed(*pad, PadButton::DDown) ? &plate3
                                                             : nullptr;
        if (plate)
            if (SpawnPointBehaviour* spot = ScriptOf<SpawnPointBehaviour>(plate->First()); spot && !spot->isEmpty)
                if (FoodBehaviour* food = ScriptOf<FoodBehaviour>(spot->placedFood.Get<Entity>()))
                    game.AddFoodToSkewer(food->foodItem);
    }

    static const Tag tableSkewerTag("BBQSkewerOnTable");
    if (game.skewerCount == game.maxSkewerPieces)
    {
        SetModelShown(tableSkewerTag.First(), false);
        game.ClearBBQTableSpawns();
    }
    else
        SetModelShown(tableSkewerTag.First(), true);
}

void HandBehaviour::PlaceFoodOnSkewer()
{
    static const Tag tableSkewerTag("BBQSkewerOnTable");
    GameController& game = *gameController;
    Entity* leftHand = entity->scene ? entity->scene->FindEntityByName("BBQTableLH").Get<Entity>() : nullptr;
    (void)game;
    for (const Handle& h : ChildrenOf(tableSkewerTag.First()))
    {
        Entity* spotEntity = h.Get<Entity>();
        SpawnPointBehaviour* spot = ScriptOf<SpawnPointBehaviour>(spotEntity);
        if (!spot || !spot->isEmpty)
            continue;
        const std::list<Handle>& held = ChildrenOf(leftHand);
        if (held.empty())
            return;
        const Handle pieceHandle = held.back();
        Entity* piece = pieceHandle.Get<Entity>();
        if (!piece)
            return;
        if (RigidBodyComponent* body = piece->GetComponent<RigidBodyComponent>())
            body->gravity = 10.0f;
        if (ColliderComponent* collider = piece->GetComponent<ColliderComponent>())
        {
            collider->ghost = false;
            collider->active = true;
        }
        SetModelShown(piece, true);
        Transform* t = piece->GetComponent<Transform>();
        if (t)
            t->sca_ = t->sca_ * 1.5f;
        if (HierarchyComponent* hands = leftHand->GetComponent<HierarchyComponent>())
            hands->RemoveChild(pieceHandle);
        if (const Transform* at = spotEntity->GetComponent<Transform>(); at && t)
            t->trans_ = at->trans_;
        spot->isEmpty = false;
        spot->placedFood = pieceHandle;
        return;
    }
}

bool HandBehaviour::IsSkewerFull() const
{
    static const Tag tableSkewerTag("BBQSkewerOnTable");
    for (const Handle& h : ChildrenOf(tableSkewerTag.First()))
        if (const SpawnPointBehaviour* spot = ScriptOf<SpawnPointBehaviour>(h.Get<Entity>()); spot && spot->isEmpty)
            return false;
    return true;
}

void HandBehaviour::PutSkewerOnPit()
{
    static const Tag pitTag("BBQPit");
    GameController& game = *gameController;
    Entity* spotEntity = nullptr;
    SpawnPointBehaviour* spot = nullptr;
    for (const Handle& h : ChildrenOf(pitTag.First()))
    {
        Entity* e = h.Get<Entity>();
        if (SpawnPointBehaviour* s = ScriptOf<SpawnPointBehaviour>(e); s && s->isEmpty)
        {
            spotEntity = e;
            spot = s;
            break;
        }
    }
    // A skewer that has no place on the pit stays on the table, uncounted.
    if (!spot)
    {
        HW_LOG("No free place on the barbecue pit; the skewer stays on the table");
        return;
    }
    Entity* skewer = Spawn("BBQSkewerFood", entity->scene);
    if (!skewer)
        return;
    game.ClearSkewerSpawns();
    if (Transform* t = skewer->GetComponent<Transform>())
        if (const Transform* at = spotEntity->GetComponent<Transform>())
            t->trans_ = at->trans_ + Vec3(0.0f, 10.0f, 0.0f);
    spot->isEmpty = false;
    spot->placedFood = skewer->GetHandle();
    game.bbqFoods.push_back(skewer->GetHandle());
    static const int put = AudioManager::Instance().GetSoundIndex("Audio_PutOnBBQPit.wav");
    GameDetail::PlayOnce(put, 0.6f);
    if (ParticleEmitter_2* smoke = skewer->GetComponent<ParticleEmitter_2>())
    {
        smoke->isActive = true;
        smoke->emitFunction = EmitParticleLine;
        smoke->updateFunction = UpdateParticleFadeJitter;
    }
    ++game.skewerCount;
}

void HandBehaviour::StartSkewerFlip(Entity* skewer)
{
    Transform* t = skewer->GetComponent<Transform>();
    if (!t)
        return;
    t->trans_.y += 10.0f;
    const Handle h = skewer->GetHandle();
    const int steps = std::max(1, static_cast<int>(std::lround(flipSteps)));
    auto it = std::find_if(turningSkewers.begin(), turningSkewers.end(),
                           [&](const Flip& f) { return f.skewer == h; });
    Flip* flip = nullptr;
    if (it != turningSkewers.end())
        flip = &*it; // turning already: half a turn more
    else
    {
        turningSkewers.push_back(Flip{h, t->rot_.y, 0});
        flip = &turningSkewers.back();
    }
    flip->targetAngle += 180.0f;
    flip->remaining += steps - 1;
    t->rot_.y += 180.0f / flipSteps;
    if (RigidBodyComponent* body = skewer->GetComponent<RigidBodyComponent>())
        body->gravity = 0.0f;
    triggerReleased = false;
}

void HandBehaviour::UpdateSkewerFlips()
{
    for (auto it = turningSkewers.begin(); it != turningSkewers.end();)
    {
        Entity* skewer = it->skewer.Get<Entity>();
        Transform* t = ComponentOf<Transform>(skewer);
        if (!t)
        {
            it = turningSkewers.erase(it);
            continue;
        }
        if (it->remaining > 0)
        {
            t->rot_.y += 180.0f / flipSteps;
            --it->remaining;
            ++it;
            continue;
        }
        // Counted in frames, so a flip ends whatever angle it started from.
        t->rot_.y = it->targetAngle;
        HW_LOG("Done");
        if (RigidBodyComponent* body = skewer->GetComponent<RigidBodyComponent>())
            body->gravity = 1.0f;
        it = turningSkewers.erase(it);
    }
}

float HandBehaviour::SkewerPieceError(float cookedTime, float perfectTime)
{
    if (!(perfectTime > 0.0f))
        return 1.0f;
    const float e = (cookedTime - perfectTime) * (cookedTime - perfectTime) / perfectTime;
    return std::isfinite(e) ? std::min(e, 1.0f) : 1.0f;
}

void HandBehaviour::FinishSkewer(Entity* skewer)
{
    GameController& game = *gameController;
    for (const Handle& h : ChildrenOf(skewer))
    {
        Entity* piece = h.Get<Entity>();
        SetColliderActive(piece, false);
        SetModelShown(piece, false);
        if (const FoodBehaviour* food = ScriptOf<FoodBehaviour>(piece))
            game.dishScore += SkewerPieceError(food->cookedTime, food->perfectCookingDuration);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%f", game.dishScore);
    HW_LOG(std::string("Current BBQ: ") + text);
    SetColliderActive(skewer, false);
    SetModelShown(skewer, false);
    if (Transform* t = skewer->GetComponent<Transform>())
        t->trans_.y = 1000.0f;
    SetBillboardShown(ChildAt(entity, 0), false);
    const Handle h = skewer->GetHandle();
    turningSkewers.erase(std::remove_if(turningSkewers.begin(), turningSkewers.end(),
                                        [&](const Flip& f) { return f.skewer == h; }),
                         turningSkewers.end());
    GameDetail::Destroy(h);
    ++game.skewersFinished;
    if (game.skewersFinished == game.maxSkewerPieces)
    {
        game.dishScore = game.dishScore * 0.03125f * 0.7f;
        game.RateBBQ();
    }
}

// --- Collisions ------------------------------------------------------------

void HandBehaviour::OnHandCollision(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    if (!other || !entity || !gameController)
        return;
    GameController& game = *gameController;
    if (entity->name == "TableRH" && other->GetComponent<ScriptComponent>())
    {
        FoodBehaviour* food = ScriptOf<FoodBehaviour>(other);
        if (game.choppingTool == HandTools::Knife && food)
        {
            touchingFood = true;
            touchedFood = other->GetHandle();
        }
        else if (game.choppingTool == HandTools::Chopper && food && food->foodItem.FoodPrep == PrepIndex("None"))
        {
            Entity* particle = Spawn("ChopParticle", entity->scene);
            if (particle)
            {
                if (Transform* t = particle->GetComponent<Transform>(); t && transform)
                    t->trans_ = transform->trans_;
                particle->StartComponents();
            }
            ++chopHits;
            touchedFood = other->GetHandle();
            const BaseCut* cut = CutOf(food->foodItem.FoodBase);
            if (ChopParticleBehaviour* effect = ScriptOf<ChopParticleBehaviour>(particle); effect && cut)
                effect->SetColor(cut->red, cut->green, cut->blue);
            if (chopHits >= 5)
            {
                if (cut)
                    CutFood(Cut::Chop, cut->base, cut->chop);
                chopHits = 0;
            }
        }
    }
    if (game.uiState == "BBQTableCamera" && entity->name == "BBQTableRH" && IsSkewer(other))
    {
        HighlightSkewer(other, true);
        SetBillboardShown(ChildAt(entity, 0), true);
    }
}

void HandBehaviour::OnHandStay(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    if (!other || !entity || !gameController)
        return;
    if (gameController->uiState != "BBQTableCamera" || entity->name != "BBQTableRH" || !IsSkewer(other))
        return;
    static const Tag finishPrompt("XToFinish");
    SetShown(finishPrompt, true);
    if (triggerReleased && pad->analog[PadAnalog::RT] > 0.15f)
        StartSkewerFlip(other);
    if (Pressed(*pad, PadButton::X))
        FinishSkewer(other);
}

void HandBehaviour::OnHandExit(const CEvent& event)
{
    Entity* other = event.other.Get<Entity>();
    if (!other || !entity || !gameController)
        return;
    if (entity->name == "TableRH" && gameController->choppingTool == HandTools::Knife &&
        ScriptOf<FoodBehaviour>(other))
        ResetKnife();
    if (gameController->uiState == "BBQTableCamera" && entity->name == "BBQTableRH" && IsSkewer(other))
    {
        static const Tag finishPrompt("XToFinish");
        SetShown(finishPrompt, false);
        HighlightSkewer(other, false);
        SetBillboardShown(ChildAt(entity, 0), false);
    }
}
