#pragma once
// The kitchen scripts' fixture: the game fixture's controller, food database
// and scene, plus the repository's archetypes, the kitchen's tags, frames
// stepped by hand (script passes, start pass, lifecycle, pad ageing) and
// contacts raised through the colliders' own event pass.

#include <algorithm>
#include <filesystem>
#include <vector>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Kitchen/InteriorInventory.h"
#include "Engine/Scripts/Kitchen/RecipeTimerBehaviour.h"
#include "Game/GameControllerDetail.h"
#include "tests/game/GameFixture.h"

namespace KitchenTestData
{
// Tags the kitchen scripts look up beyond the game fixture's own.
inline const char* const Tags[] = {"FryingPanCenter", "FireBar",         "FireBarArrow", "Button",
                                   "ShopUI",          "ShopConfirmUI",   "ShopFeedback", "StovePlate1",
                                   "BBQPlate1",       "RecipeShelfMenu", "RecipeInfo"};
} // namespace KitchenTestData

class KitchenScriptTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        static const bool once = [] {
            TagRegistry& tags = TagRegistry::Instance();
            std::size_t slot = std::size(GameTestData::Tags);
            for (const char* tag : KitchenTestData::Tags)
                if (tags.GetTagIndex(tag) >= TagRegistry::TagCount)
                    tags.names[slot++] = tag;
            // The archetypes the kitchen spawns, as shipped (names the game
            // fixture already holds keep the fixture's form).
            Factory::Instance().LoadArchetypes();
            return true;
        }();
        (void)once;
        // The cut forms of raw onion: FoodIDs 5 (chopped) and 6 (sliced).
        namespace db = FoodSystemDatabase;
        db::FoodPreps().push_back("Sliced");
        for (int prep : {static_cast<int>(GameTestData::Chopped), 3})
        {
            FoodID cut;
            cut.FoodBase = GameTestData::Onion;
            cut.FoodPrep = prep;
            cut.Archetype = prep == 3 ? "OnionSliced" : "OnionChopped";
            cut.Count = 3;
            db::FoodIDs().push_back(cut);
        }
        // Chopped raw chicken: FoodIDs 7.
        FoodID chicken;
        chicken.FoodBase = GameTestData::Chicken;
        chicken.FoodPrep = GameTestData::Chopped;
        chicken.Archetype = "ChickenChopped";
        chicken.Count = 2;
        db::FoodIDs().push_back(chicken);
        GameController& game = Game();
        game.player = Make("Player");
        playerInventory = AddScript<InteriorInventory>(game.player);
        playerInventory->maxSlots = 4;
    }

    // One running frame: script updates, the start-and-delete pass, the
    // lifecycle pass; then the pad's presses become holds.
    void Frame(double dt = 1.0 / 60.0)
    {
        std::vector<std::pair<std::int32_t, Handle>> order;
        for (const auto& [id, record] : scene->entities)
            order.emplace_back(id, record.handle);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto pass : {0, 1, 2})
            for (const auto& [id, h] : order)
                if (ScriptComponent* scripts = ScriptsOf(h))
                {
                    if (pass == 0)
                        scripts->Update(dt);
                    else if (pass == 1)
                        scripts->LateUpdate(dt);
                    else
                        scripts->StartAndDeleteScripts(dt);
                }
        Lifecycle();
        for (std::uint8_t& b : InputManager::Instance().gamepad.buttons)
            if (b == ButtonState::Pressed)
                b = ButtonState::Held;
            else if (b == ButtonState::Released)
                b = ButtonState::Up;
    }

    static ScriptComponent* ScriptsOf(Handle h)
    {
        Entity* e = h.Get<Entity>();
        return e ? e->GetComponent<ScriptComponent>() : nullptr;
    }

    // A frame in which a is in contact with each of others (the contacts a
    // had before and not now end with exit events).
    static void Contacts(Entity* a, std::initializer_list<Entity*> others)
    {
        ColliderComponent* collider = a->GetComponent<ColliderComponent>();
        for (Entity* other : others)
            collider->MarkContact(other->GetHandle());
        collider->DispatchEvents();
    }

    // An entity with a collider (started with the next lifecycle pass).
    Entity* MakeCollider(const std::string& name, std::initializer_list<const char*> tags = {})
    {
        Entity* e = Make(name, tags);
        e->AddComponent<ColliderComponent>();
        return e;
    }

    // The cooking clock's display: seconds (child 0) and hundredths (child 1).
    Entity* MakeTimer()
    {
        Entity* timer = Make("Timer");
        for (const char* name : {"Seconds", "Hundredths"})
        {
            Entity* text = Make(name);
            text->AddComponent<FontComponent>();
            Adopt(timer, text);
        }
        AddScript<RecipeTimerBehaviour>(timer);
        return timer;
    }

    static FoodItem ItemOf(int foodId)
    {
        const FoodID& id = FoodSystemDatabase::FoodIDs()[static_cast<std::size_t>(foodId)];
        return FoodItem(id, DimensionVector(3));
    }

    InteriorInventory* playerInventory = nullptr;
};
