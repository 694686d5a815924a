#pragma once

#include <cstdint>
#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Component.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"

class Entity;

// A camera-facing textured quad at the entity's position, optionally animated
// from a sprite sheet.
class BillboardComponent : public Component<BillboardComponent, Transform>
{
    HW_REFLECTED_VARIABLES(BillboardComponent)

public:
    explicit BillboardComponent(Entity* owner) : Component(owner), owner(owner) {}

    void Serialize(XMLHandle& element) { SerializeVariables(element); }
    // After reading, the texture id follows m_textureName when the texture
    // manager knows that name; otherwise the old id stays.
    void Deserialize(XMLHandle& element);

    // Render-preparation pass.
    void Update(float dt);
    // A name the texture manager does not hold changes nothing.
    void SetTexture(const std::string& name);
    // Arms the sprite animation when Animated.
    void Start();
    // No stop hook.
    void Stop() {}

    Entity* owner;
    std::uint32_t texture = 0;
    std::string m_textureName;
    std::string m_animationName;
    Vec3 m_tintColor{255.0f, 255.0f, 255.0f};
    float m_alpha = 1.0f;
    float m_tintFactor = 0.0f;
    float Frames_Per_Sec = 24.0f;
    // Initialised: a component added without a stored value is drawn.
    bool m_active = true;
    bool Animated = false;
    bool Play_Once = false;
    bool Play_Reversed = false;
    SpriteSheetAnimation animation;
};
