#pragma once

#include "Engine/Core/Math.h"
#include "Engine/Entity/Handle.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Game/FoodSystemDatabase.h"

class Entity;
class GameController;
class ModelRenderer;
class StoveFlameBehaviour;
class Transform;
struct CEvent;

// One food piece in the kitchen: on the ingredients table, on the chopping
// table, in the pan or on a skewer. It counts chopper hits, accrues cooked
// time (pan heat weighted by the flame and the distance from the pan's
// centre, plain seconds on the barbecue pit) and eases its tint towards the
// perfect colour and, once past its perfect time, towards black.
class FoodBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(FoodBehaviour)

public:
    explicit FoodBehaviour(ScriptComponent* owner);
    ~FoodBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnCollisionEnter(const CEvent& event);
    void OnCollisionStay(const CEvent& event);
    void OnCollisionExit(const CEvent& event);

    // Turns the chopping table's first item into its chopped (cut 0) or
    // sliced (cut 1) form in the player's inventory.
    void StoreCutResult(int cut);
    // The completion feedback after a cut: billboard, kitchen cleared, sound.
    void FinishCutting();

    // One frame of the tint easing (exposed for the stove's rating code and tests).
    void TintStep(double dt);

    // Reflected variables, saved under these names.
    float perfectCookingDuration = 15.0f;
    float chaoTahDuration = 30.0f;
    float giaoBonus = 0.0f;
    int chopCount = 10;
    Vec3 perfectCookedColor = Vec3(0.0f, 0.0f, 0.0f);
    bool onBBQPit = false;

    FoodItem foodItem;           // the food the piece stands for
    int sliceCount = 0;          // knife slices counted by the station hands
    bool isCooking = false;      // in the pan or on a skewer: takes heat
    bool knifeUsed = false;      // cut by the knife: the chopper no longer counts
    Handle ingredientsTableSpot; // the ingredients-table spot the piece touched
    float cookedTime = 0.0f;     // seconds of cooking so far
    Vec3 panCenter = Vec3(0.0f, 0.0f, 0.0f);

private:
    bool InPan() const;

    Entity* entity = nullptr;
    Transform* transform = nullptr;
    ModelRenderer* model = nullptr;
    GameController* game = nullptr;
    Handle stoveFlameEntity;
    StoveFlameBehaviour* stoveFlame = nullptr;
};
