#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"
#include "Game/FoodSystemDatabase.h"

class Entity;
class GameController;
class InteriorInventory;
class ModelRenderer;
class Transform;

// Shows the first food the player carries as a model in the player's hands,
// with the plate under it, while the player walks the kitchen.
class PlayerHoldingBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(PlayerHoldingBehaviour)

public:
    explicit PlayerHoldingBehaviour(ScriptComponent* owner);
    ~PlayerHoldingBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void RefreshModel();
    void ApplyCutModel(const FoodID& item);

    Entity* entity = nullptr;
    Transform* transform = nullptr;
    ModelRenderer* modelRenderer = nullptr;
    GameController* gameController = nullptr;
    InteriorInventory* inventory = nullptr;
    // The item whose model is shown; starts as no food at all, so the first
    // carried item always shows its model.
    FoodID shownItem = NoItem();

private:
    static FoodID NoItem();
};
