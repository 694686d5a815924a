/*
 * Draws a scrolling background by moving the texture window of one draw item and pushing that item
 * to the sprite renderer on every Update. Start must run first: it picks the direction, takes the
 * texture from the entity's sprite, switches that sprite off and fills in the fixed parts of the
 * item.
 */
#include "Engine/Scripts/Menus/MovingBackground.h"

#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "Engine/Scripts/Menus/MenuControls.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (MovingBackground::RegisterVariables(VariableList{}), true);
}

MovingBackground::MovingBackground(ScriptComponent* owner) : Script(owner)
{}

MovingBackground::~MovingBackground() = default;

void MovingBackground::Start()
{
    const float x = RandomRange<float>(-1.0f, 1.0f);
    const float y = RandomRange<float>(-1.0f, 1.0f);
    const float length = std::sqrt(x * x + y * y);
    // Scales the random vector to length 0.1, so the speed is the same in each direction: (0.3,
    // 0.4) has length 0.5 and becomes (0.06, 0.08). A length near zero would make the division
    // blow up, so the picture stands still instead.
    scrollVelocity = length > 1.1920929e-7f ? Vec2(x / length * 0.1f, y / length * 0.1f) : Vec2(0.0f, 0.0f);

    Entity* entity = MenuControls::OwnEntity(*this);
    if (UIRenderer* sprite = entity ? entity->GetComponent<UIRenderer>() : nullptr)
    {
        sprite->m_active = false;
        drawItem.texture = sprite->texture;
    }
    const GameWindow& window = GameWindow::Instance();
    drawItem.model =
        Mat4::Translation(0.0f, 0.0f, 0.0f) * Mat4::Scale(1600.0f * window.scaleX, 900.0f * window.scaleY, 1.0f);
    drawItem.colour = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    drawItem.tintFactor = 0.0f;
    drawItem.depth = -0.01f;
    drawItem.frameRect = Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    drawItem.isText = false;
    drawItem.animated = true;
}

void MovingBackground::Stop()
{}

float MovingBackground::Scroll(float offset, float velocity, float dt)
{
    offset += velocity * dt;
    // One wrap per step is enough while a step moves less than a whole texture: 0.98 plus 0.04
    // gives 1.02 and wraps to 0.02.
    if (velocity < 0.0f && offset < 0.0f)
        offset += 1.0f;
    else if (velocity > 0.0f && offset >= 1.0f)
        offset -= 1.0f;
    return offset;
}

void MovingBackground::Update(double dt)
{
    const float step = static_cast<float>(dt);
    drawItem.frameRect.x = Scroll(drawItem.frameRect.x, scrollVelocity.x, step);
    drawItem.frameRect.y = Scroll(drawItem.frameRect.y, scrollVelocity.y, step);
    SpriteRenderer::Instance().Push(drawItem);
}
