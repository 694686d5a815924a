#pragma once
#include "Engine/Entity/Component.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Graphics/Frame/Light.h"

class Entity;

// A light of the scene; its record is registered with the light registry for
// the component's whole life.
class LightComponent : public Component<LightComponent, Transform>
{
    HW_REFLECTED_VARIABLES(LightComponent)

public:
    explicit LightComponent(Entity* owner);
    ~LightComponent();

    void Serialize(XMLHandle& element) { SerializeVariables(element); }
    // Reading a second directional light turns it into a light of type none.
    void Deserialize(XMLHandle& element);
    // Render preparation: the light follows its entity.
    void Update(double);
    // Start and stop hooks: the record is registered for the component's life.
    void Start() {}
    void Stop() {}

    LightData light;
    Entity* owner = nullptr;
};
