#pragma once

#include <string>
#include <vector>

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

class Entity;
class GameController;
struct TransitionEvent;
class GamepadState;
class InteriorInventory;
class PlayerController;
struct CEvent;
struct FoodItem;

// The trigger in front of the player: whatever it touches is an interaction
// zone (station, recipe shelf, fridge, bed, door, farm patch, river). It shows
// the zone's prompt, the put-down prompt, and acts on A and X: station views,
// menus behind a fade, bed, doors, putting food down, minigames.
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

    void OnCollisionEnter(const CEvent& event);
    void OnCollisionStay(const CEvent& event);
    void OnCollisionExit(const CEvent& event);

    bool StationHasRoom() const;
    bool PlayerHasRoom() const;
    bool HeldFoodIsUnprepared() const;
    // Puts the first carried item on the station: 1 chopping table, 2 stove,
    // 3 ingredients table, 4 barbecue table.
    void PlaceHeldFood(int mode);
    // The cut model of the item (if any) and the entity sized to its model.
    void SetFoodModel(const FoodItem& item, Entity* food);

    // Saved beside the table and read back through the load's entity remap.
    Handle player;

    bool inZone = false;
    Entity* entity = nullptr;
    GamepadState* pad = nullptr;
    GameController* gameController = nullptr;
    InteriorInventory* playerInventory = nullptr;
    Handle station;
    InteriorInventory* stationInventory = nullptr;
    Handle promptSprite;
    Handle dropPrompt;

private:
    void ShowPrompt(const std::string& texture);
    void HidePrompt();
    void ShowDropPrompt(bool shown);
    void ApplyDropPromptRule();
    void RememberStation(Entity* zone);
    void ForgetStation();
    bool HeldFoodIsPrepared() const;
    // A station's own prompt while there is room to put down or take up,
    // the full-hands prompt otherwise.
    void ShowRoomPrompt(const char* area, bool anyRoom);
    // While a dish cooks, an unprepared held food is refused with its prompt.
    bool RefuseUnpreparedFood();
    // Play stops, the player stands and the game controller's screen opens
    // behind the fade.
    void OpenScreen(void (GameController::*open)(const TransitionEvent&));
    // Logs a message of a state that lasts, once until the contact ends.
    void LogOnce(const char* message);
    // Returns true when the callback ends here.
    bool FarmZone(Entity* zone);
    // The zones the trigger touches (entered, not yet left). With several at
    // once, as between the fridge and the shelf, only the one nearest the
    // trigger's middle shows its prompt and answers the keys, so a key opens
    // what the prompt names.
    void Touch(Entity* zone);
    void Untouch(const Entity* zone);
    bool IsFaced(const Entity* zone);
    // True (and the prompts hidden) while the player can act at no zone.
    bool Held();
    std::vector<Handle> touched;
    bool registered = false;
    std::string lastLogged;
};
