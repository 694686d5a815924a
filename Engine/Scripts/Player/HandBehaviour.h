#pragma once

#include <string>
#include <vector>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Entity;
class GameController;
class GamepadState;
class RigidBodyComponent;
class Transform;
struct CEvent;

// The hands the player sees at the chopping table ("TableRH"), the stove
// ("StoveRH") and the barbecue table ("BBQTableRH", "BBQTableLH"), driven
// while that station's camera is the current view.
class HandBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(HandBehaviour)

public:
    explicit HandBehaviour(ScriptComponent* owner);
    ~HandBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnHandCollision(const CEvent& event);
    void OnHandStay(const CEvent& event);
    void OnHandExit(const CEvent& event);

    // Chopping table.
    void UpdateChopping(float dt);
    void AddChopCharge();
    void UpdateKnifeStrokes(float stroke);
    enum class Cut
    {
        Slice,
        Chop
    };
    void CutFood(Cut cut, const std::string& base, float spacing);

    // Stove.
    void UpdateStove(float dt);
    void ShakeCondiment();
    void CycleStoveTool(bool next);

    // Barbecue table.
    void UpdateBarbecue(float dt);
    void UpdateSkewerFlips();
    void PlaceFoodOnSkewer();
    bool IsSkewerFull() const;
    void PutSkewerOnPit();
    void StartSkewerFlip(Entity* skewer);
    void FinishSkewer(Entity* skewer);

    // A skewer piece's share of the barbecue error: (c - p)^2 / p capped at
    // 1; a food without a perfect time counts as the worst piece.
    static float SkewerPieceError(float cookedTime, float perfectTime);

    // Reflected variables, saved under these names.
    float handSpeed = 100.0f;
    bool isBBQTLeftHand = false;
    // The level data sets the chopping-table camera tilt speed; this keeps a
    // hand without it tilting in one second.
    float camspeed = 1.0f;

    Entity* entity = nullptr;
    Transform* transform = nullptr;
    RigidBodyComponent* rigidBody = nullptr;
    GameController* gameController = nullptr;
    GamepadState* pad = nullptr;
    Vec3 startPosition;
    bool bladeDown = false;
    float stunTime = 0.0f;
    float rumbleTime = 0.0f;
    bool touchingFood = false;
    Handle touchedFood;
    int strokeDirection = 0;
    int strokeCount = 0;
    int chopHits = 0;
    bool firstStroke = true;
    int condimentState = 0;
    struct Flip
    {
        Handle skewer;
        float targetAngle = 0.0f; // rotation y at the end of the turn
        int remaining = 0;        // frames of turning left
    };
    std::vector<Flip> turningSkewers;
    float flipSteps = 15.0f;
    bool triggerReleased = true;
    int markerDirection = 1;
    float markerSpeed = 500.0f;
    // Pieces scored by the dish's skewers so far: the rating takes their mean.
    int scoredPieces = 0;

private:
    void Injure();
    void StepStun(float dt);
    // The shared barbecue steps (marker, presses, plates, table skewer) run
    // once a frame, from the right hand's script.
    bool RunsSharedBarbecueSteps() const;
    void HideBarbecueBar(Entity* leftHand);
    void ResetKnife();
    bool registered = false;
};
