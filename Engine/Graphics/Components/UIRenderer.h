#pragma once

#include <cstdint>
#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Component.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"

class Entity;

// A screen-space sprite placed by its entity's Transform (x, y position and
// size), drawn in order of depth, optionally animated from a sprite sheet.
class UIRenderer : public Component<UIRenderer, Transform>
{
    HW_REFLECTED_VARIABLES(UIRenderer)

public:
    // Takes the window's scale factors as they are now; always screen-scaled.
    explicit UIRenderer(Entity* owner);

    void Serialize(XMLHandle& element) { SerializeVariables(element); }
    // After reading, the texture id follows m_textureName when the texture
    // manager knows that name; otherwise the old id stays.
    void Deserialize(XMLHandle& element);

    // Render-preparation pass.
    void Update(float dt);
    // Chooses the animation and leaves the player stopped.
    void SetAnimation(const std::string& name);
    // A name the texture manager does not hold changes nothing.
    void SetTexture(const std::string& name);
    void Start();
    // No stop hook.
    void Stop() {}

    // The leading fields match BillboardComponent's layout.
    Entity* owner;
    std::uint32_t texture = 0;
    std::string m_textureName;
    std::string m_animationName;
    Vec3 m_tintColor{255.0f, 255.0f, 255.0f};
    float m_alpha = 1.0f;
    float m_tintFactor = 0.0f;
    float m_depth = 0.0f;
    float Frames_Per_Sec = 24.0f;
    // Initialised: a component added without a stored value is drawn.
    bool m_active = true;
    bool Animated = false;
    bool Play_Once = false;
    bool Play_Reversed = false;
    bool screenScaled = true; // positions and sizes are in the 1600 x 900 reference space
    SpriteSheetAnimation animation;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};
