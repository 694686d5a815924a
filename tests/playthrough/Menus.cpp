/*
 * Tells the playthrough what the game's menu stack shows and moves a choice between buttons drawn
 * side by side. Nothing is remembered here: the top menu and its lit button are read afresh from
 * MenuManager and the entity tree, so after a tap the answer is what the game made of the key, not
 * what was sent.
 */
#include "tests/playthrough/Menus.h"

#include <iterator>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Input/MenuManager.h"
#include "tests/playthrough/Faults.h"
#include "tests/playthrough/LaterPhases.h"
#include "tests/playthrough/Sight.h"

namespace Menus
{
namespace
{
// A missing entity or one without a Transform counts as x 0.
float ScreenX(const std::string& name)
{
    const Entity* e = Sight::Named(name);
    const Transform* t = e ? e->GetComponent<Transform>() : nullptr;
    return t ? t->trans_.x : 0.0f;
}
} // namespace

std::string Top()
{
    const MenuManager::Menu* top = MenuManager::Instance().Top();
    return top ? top->name : "";
}

std::string Selected()
{
    MenuManager::Menu* top = MenuManager::Instance().Top();
    if (!top)
        return "";
    Entity* parent = top->currentParent.Get<Entity>();
    HierarchyComponent* h = parent ? parent->GetComponent<HierarchyComponent>() : nullptr;
    const int i = MenuManager::Instance().Selection();
    // The selection is an index into the parent's children: with three buttons, 3 is past the end
    // and gives "".
    if (!h || i < 0 || i >= static_cast<int>(h->children.size()))
        return "";
    Entity* button = std::next(h->children.begin(), i)->Get<Entity>();
    return button ? button->name : "";
}

::testing::AssertionResult ChooseAcross(Player& player, const std::string& button)
{
    const std::string from = Selected();
    if (from == button)
        return ::testing::AssertionSuccess();
    // Equal positions count as left.
    const bool right = ScreenX(button) > ScreenX(from);
    const int towards = right ? LaterPhases::kStickRight : LaterPhases::kStickLeft;
    const int away = right ? LaterPhases::kStickLeft : LaterPhases::kStickRight;
    player.Tap(towards);
    Faults::Expect(Selected() == button, "questions' stick",
                   "on " + Top() + " the stick " + (right ? "right" : "left") + " towards " + button +
                       " left the choice on " + Selected());
    // One tap the other way is the last try, so the button must be a single step away.
    if (Selected() != button)
        player.Tap(away);
    if (Selected() != button)
        return ::testing::AssertionFailure() << "the stick does not reach " << button << " on " << Top()
                                             << "; at " << Selected();
    return ::testing::AssertionSuccess();
}
} // namespace Menus
