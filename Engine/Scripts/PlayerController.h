#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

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

    // Called by the wrapper for every new instance: the game controller keeps
    // the entity in its `player`.
    static void OnCreate(PlayerController& script);

    // Reflected variables, saved under these names.
    float playerSpeed = 500.0f;

    // Saved beside the table and read back through the load's entity remap.
    Handle playerCamera;
};
