#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class PlayerFrontBehaviour : public Script
{
    HW_REFLECTED_VARIABLES(PlayerFrontBehaviour)

public:
    explicit PlayerFrontBehaviour(ScriptComponent* owner);
    ~PlayerFrontBehaviour() override;

    void Serialize(XMLHandle& element) override;
    void Deserialize(XMLHandle& element) override;
    void Start() override;
    void Stop() override;

    // Saved beside the table and read back through the load's entity remap.
    Handle player;
};
