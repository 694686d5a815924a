#pragma once
// A cook who shows an emote bubble (child 2) for ten seconds whenever the
// player changes the restaurant's menu; a change while it shows is ignored.
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class BillboardComponent;
struct ChefEvent;

class NPCChefBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(NPCChefBehaviour)

public:
    explicit NPCChefBehaviour(ScriptComponent* owner);
    ~NPCChefBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

    void OnChefEvent(const ChefEvent& event);

    float timer = 0.0f; // seconds left of the bubble; 0: hidden
    int frame = 0;      // bubble frames advanced, 0 to 2
    BillboardComponent* bubble = nullptr;
};
