#pragma once

#include <cstdint>
#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Component.h"
#include "Engine/Entity/Reflection.h"

class Entity;

// Screen-space text at the entity's position, shown at once or typed out.
class FontComponent : public Component<FontComponent, Transform>
{
    HW_REFLECTED_CLASS(FontComponent)

public:
    // Takes the window's scale factors as they are now; always screen-scaled.
    explicit FontComponent(Entity* owner);

    // Render-preparation pass: the typewriter reveal and the text item.
    void Update(float dt);
    // Reads the window's scale factors again.
    void Start();
    // No stop hook.
    void Stop() {}
    virtual ~FontComponent() = default;

    Entity* owner;
    std::string m_text;
    std::string m_fontName = "CooperBlackStd.otf";
    Vec4 m_color{0.0f, 0.0f, 0.0f, 1.0f};
    float m_depth = 0.0f;
    bool m_active = true;
    bool m_centerAligned = false;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Set: the whole text shows; clear: typed out at Letters_Per_Sec.
    bool Static = true;
    bool screenScaled = true; // positions and sizes are in the 1600 x 900 reference space
    std::int32_t Letters_Per_Sec = 1;
    float revealProgress = 0.0f;
};
