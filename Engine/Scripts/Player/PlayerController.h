#pragma once

#include <string>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Camera;
class Entity;
class GameController;
class GamepadState;
class InteriorInventory;
class ModelRenderer;
class RigidBodyComponent;
class Transform;
struct CEvent;
struct LevelChange;

// The player character: walks under the view of its camera, picks its idle
// and run animations, makes each level's player camera current, leaves the
// kitchen screens and station views on B (or A on the result screen), and
// runs the farming and fishing minigames outdoors.
class PlayerController : public Script
{
    HW_REFLECTED_VARIABLES(PlayerController)

public:
    explicit PlayerController(ScriptComponent* owner);
    ~PlayerController() override;

    void Serialize(XMLHandle& element) override;
    void Deserialize(XMLHandle& element) override;
    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    // Called by the wrapper for every new instance: the game controller keeps
    // the entity in its `player`.
    static void OnCreate(PlayerController& script);

    // Stick movement, facing and animation.
    void Move();
    static void OnLevelChange(const LevelChange& event);

    // Minigames (started by the front trigger).
    void StartMinigame(int state);
    void EndMinigame();
    // A new entity of the archetype above the player, following it; null
    // when the archetype does not exist.
    Entity* SpawnAbovePlayer(const std::string& archetype);
    void UpdatePlucking(const std::string& crop);
    void UpdateFishingWait(float dt);
    void UpdateFishingReel(float dt);
    void UpdateFishingAnimation(float dt);
    void HideMinigameUI();
    void HarvestSuccess(int stars);
    void HarvestFail();
    void ShowFailFeedback();
    void ResetFrontChildren();
    static int RollStars(float quality);

    // Reflected variables, saved under these names.
    float playerSpeed = 500.0f;

    // Saved beside the table and read back through the load's entity remap.
    Handle playerCamera;

    Entity* entity = nullptr;
    Transform* transform = nullptr;
    RigidBodyComponent* rigidBody = nullptr;
    ModelRenderer* modelRenderer = nullptr;
    GamepadState* pad = nullptr;
    GameController* gameController = nullptr;
    InteriorInventory* inventory = nullptr;
    Camera* cameraComponent = nullptr;

    int minigameState = 0; // 0 none, 1-4 plucking, 5 fishing wait, 6 reeling
    int fishingAnimPhase = 2;
    int chargeDirection = 1;
    bool harvestEndPending = false;
    float harvestPause = 0.0f;
    bool failEndPending = false;
    float failPause = 0.0f;
    float biteWindow = 0.0f;
    float biteWait = 0.0f;
    bool reelPending = false;
    float catchPause = 0.0f;
    float reelTimeNeeded = 5.0f;
    float reelTimeInZone = 0.0f;
    float reelTimeOutAllowed = 3.0f;
    float reelTimeOut = 0.0f;
    float throwTimer = 0.0f;
    float throwDuration = 0.3f;

private:
    void OnCollision(const CEvent& event);
    void SetRumble(float speed);
    // Back to the walking model when the fishing model is on.
    void RestoreNormalModel();
    void HandleInterior();
    void LeaveStation();
    bool started = false;
};
