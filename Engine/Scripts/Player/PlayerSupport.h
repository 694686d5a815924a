#pragma once
// Small helpers shared by the player's and the station hands' scripts: the
// level an entity lives in, pad presses, animations that only start when they
// change, and models sized to their bounds. Main thread.

#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Handle.h"

class GameController;
class GamepadState;
class InteriorInventory;
class ModelRenderer;
class Scene;
struct FoodItem;
struct TransitionEvent;

namespace PlayerSupport
{
// Name of the level of the entity's scene; empty without one.
const std::string& LevelOf(const Entity* entity);

// The pad button went down this frame.
bool Pressed(const GamepadState& pad, int button);
// The pad button is down, or went up this frame (any state but up).
bool NotUp(const GamepadState& pad, int button);

// Starts the animation unless it is the current one.
void Play(ModelRenderer* model, const std::string& animation);

// Gives the renderer the model of its m_modelName directly (the animation
// list is not taken) and the entity's world scale the model's bounds. A name
// with no loaded model keeps the renderer's model and the scale, with one
// record, and returns false.
bool ResolveModelAndScale(Entity* entity, ModelRenderer* model);

// The child of that name among the entity's hierarchy children; when several
// bear it the last one counts. Null when none does.
Entity* ChildNamed(Entity* entity, const std::string& name);

// The game controller's handler behind a fade. Asked only while no fade
// runs, so a refusal means the level has no fade: the handler runs at once.
void FadeThen(void (GameController::*handler)(const TransitionEvent&), float speed = 2.0f);

// Spawns an archetype into a scene; null (with one record) when the factory
// has no archetype of that name or there is no scene.
Entity* Spawn(const std::string& archetype, Scene* scene);

// Keeps one coordinate of a position within [low, high]; a velocity along it
// that would carry the body out again this frame is stopped.
void KeepWithin(float& position, float& velocity, float low, float high);

// The holder has room for one more item (an absent inventory has none).
bool HasRoom(const InteriorInventory* inventory);

// Takes a food of the ingredients table into the player's inventory: its
// item moves between the two inventories, the food leaves the table's list
// and is destroyed, and the notification sounds. A food the table's inventory
// does not list stays where it is (false, with one record).
bool TakeTableFood(Entity* food);
} // namespace PlayerSupport
