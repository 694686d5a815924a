/*
 * Runs one menu panel: registers it with the MenuManager, shows a window of its buttons and slides
 * it in and out. Start has to come first, because it obtains the menuName that the manager calls
 * use. Open and Close set isOpen and put slideState at 1; in the Interior level LateUpdate then
 * moves the panel until the state is 2, and the next step hides a closed tree and returns to 0.
 * While uiState is "RecipeShelf", UpdateRecipeCardSwap replaces the slide, and the list and info
 * canvases write each other's state and depths.
 */
#include "Engine/Scripts/Menus/MenuCanvasBehaviour.h"

#include <algorithm>
#include <deque>
#include <iterator>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Input/MenuManager.h"
#include "Engine/Scripts/Menus/ButtonCheck.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"
#include "Game/GameControllerDetail.h"

HW_REGISTER_VARIABLES(MenuCanvasBehaviour, HW_VARIABLE(isInteriorSecCamMenu, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(menuDir, TypeCode::IntEditor, VariableFlags::Shown),
                      HW_VARIABLE(hidePosition, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(stopPosition, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(recipeIngredientsMenu, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(speed, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(scrollable, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(buttonLimit, TypeCode::Int, VariableFlags::Shown),
                      HW_VARIABLE(localScrollDistance, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(scrollBarTag, TypeCode::String, VariableFlags::Shown),
                      HW_VARIABLE(isRecipeShelfMenu, TypeCode::Bool, VariableFlags::Shown))

using namespace GameDetail;

namespace
{
UIRenderer* SpriteOf(Entity* e)
{
    return ComponentOf<UIRenderer>(e);
}

void SetSpriteDepth(Entity* e, float depth)
{
    if (UIRenderer* r = SpriteOf(e))
        r->m_depth = depth;
}

void SetTextDepth(Entity* e, float depth)
{
    if (FontComponent* f = ComponentOf<FontComponent>(e))
        f->m_depth = depth;
}

// The entity and its descendants, parents before children.
template <class Visit>
void BreadthFirst(Entity* root, Visit visit)
{
    std::deque<Entity*> queue;
    if (root)
        queue.push_back(root);
    while (!queue.empty())
    {
        Entity* e = queue.front();
        queue.pop_front();
        visit(e);
        for (const Handle& child : ChildrenOf(e))
            if (Entity* c = child.Get<Entity>())
                queue.push_back(c);
    }
}

// Skips children whose handles no longer resolve, so a position in the result can be lower than
// the one in the hierarchy.
std::vector<Entity*> Children(Entity* e)
{
    std::vector<Entity*> out;
    for (const Handle& child : ChildrenOf(e))
        if (Entity* c = child.Get<Entity>())
            out.push_back(c);
    return out;
}

// An empty tag gives null without a registry lookup, which is how a canvas with no scrollBarTag
// has no bar.
Entity* FirstTagged(const std::string& tag)
{
    if (tag.empty())
        return nullptr;
    TagRegistry& tags = TagRegistry::Instance();
    return tags.FindFirst(tags.GetTagIndex(tag)).Get<Entity>();
}

// The last child of parent with that name.
Entity* LastChildNamed(Entity* parent, const char* name)
{
    Entity* found = nullptr;
    for (Entity* c : Children(parent))
        if (c->name == name)
            found = c;
    return found;
}

ButtonCheck* CheckOf(Handle button)
{
    return ScriptOf<ButtonCheck>(button.Get<Entity>());
}

// Goes one level down, to the direct children; HideTree is the one that walks all descendants.
void SetSpriteAndChildren(Entity* e, bool visible)
{
    SetUIActive(e, visible);
    for (Entity* c : Children(e))
        SetUIActive(c, visible);
}
} // namespace

MenuCanvasBehaviour::MenuCanvasBehaviour(ScriptComponent* owner) : Script(owner)
{}

MenuCanvasBehaviour::~MenuCanvasBehaviour() = default;

Entity* MenuCanvasBehaviour::Self() const
{
    return MenuControls::OwnEntity(*this);
}

Entity* MenuCanvasBehaviour::ScrollBar() const
{
    return FirstTagged(scrollBarTag);
}

// Handed to the MenuManager in Start, together with OnButtonDeselected. The two only flip the
// flag; button scripts such as MainMenuBehaviour read it in their own Update.
void MenuCanvasBehaviour::OnButtonSelected(Handle button)
{
    if (ButtonCheck* check = CheckOf(button))
        check->Selected = true;
}

void MenuCanvasBehaviour::OnButtonDeselected(Handle button)
{
    if (ButtonCheck* check = CheckOf(button))
        check->Selected = false;
}

void MenuCanvasBehaviour::Start()
{
    Entity* entity = Self();
    if (!entity)
        return;
    transform = entity->GetComponent<Transform>();
    game = &GameController::Instance();

    const Level* level = entity->scene ? entity->scene->level : nullptr;
    // Menus are vertical and take input unless named below: three questions of the main menu are
    // not vertical, and outside that level "ShopMenu" is neither vertical nor enabled for input.
    bool vertical = true;
    bool inputEnabled = true;
    if (level && level->name == "MainMenu")
    {
        if (entity->name == "ConfirmMenu" || entity->name == "LoadConfirmMenu" || entity->name == "NewGameConfirmMenu")
            vertical = false;
    }
    else if (entity->name == "ShopMenu")
        vertical = inputEnabled = false;

    MenuManager& menus = MenuManager::Instance();
    // The returned name is the key for each later call on the manager, up to RemoveMenu in Stop.
    menuName = menus.AddMenu(vertical, inputEnabled, entity->GetHandle(), &MenuCanvasBehaviour::OnButtonSelected,
                             &MenuCanvasBehaviour::OnButtonDeselected);
    if (scrollable)
    {
        menus.SetScrollSettings(menuName, buttonLimit, localScrollDistance, scrollable, scrollBarTag,
                                isRecipeShelfMenu);
        // Remembers where the fill lies before any scrolling, so Close can put it back there.
        for (Entity* c : Children(ScrollBar()))
            if (c->name == "ScrollBarFill")
                if (Transform* t = c->GetComponent<Transform>())
                    fillRestPosition = t->ltrans_;
    }
    if (isInteriorSecCamMenu)
    {
        game->menuCanvases.push_back(entity->GetHandle());
        // At a station the D-pad tips a plate into the pan or onto the skewer.
        menus.menus[menuName].dpadMoves = false;
    }
}

void MenuCanvasBehaviour::Stop()
{
    MenuManager::Instance().RemoveMenu(menuName);
    Entity* entity = Self();
    if (isInteriorSecCamMenu && game && entity)
    {
        std::vector<Handle>& list = game->menuCanvases;
        // The entry may already be gone from the list, hence the test before erasing.
        auto it = std::find(list.begin(), list.end(), entity->GetHandle());
        if (it != list.end())
            list.erase(it);
    }
}

void MenuCanvasBehaviour::SetScrollBarVisible(bool visible)
{
    SetSpriteAndChildren(ScrollBar(), visible);
}

void MenuCanvasBehaviour::Open(bool keepScroll)
{
    isOpen = true;
    slideState = 1;
    MenuManager::Instance().OpenMenu(menuName);
    Entity* entity = Self();
    if (!entity)
        return;
    // Every child is made active first and those outside the window are hidden afterwards; the
    // other way round, this loop would show them again.
    const std::vector<Entity*> children = Children(entity);
    for (Entity* c : children)
        SetUIActive(c, true);
    SetUIActive(entity, true);
    if (!scrollable)
        return;
    const int count = static_cast<int>(children.size());
    // The bar appears as soon as the window is full: with a buttonLimit of 6, six children show it
    // and five do not.
    if (count >= buttonLimit && ScrollBar())
        SetScrollBarVisible(true);
    // A window start past the list would hide every button: start at the top.
    const int first = keepScroll && scrollStart >= 0 && scrollStart < count ? scrollStart : 0;
    // With 10 children, a buttonLimit of 4 and scrollStart 3, keepScroll leaves children 3 to 6
    // active; without it, children 0 to 3 stay.
    for (int i = 0; i < count; ++i)
    {
        const bool inWindow = keepScroll ? (i >= first && i < first + buttonLimit) : i < buttonLimit;
        if (!inWindow)
            SetUIActive(children[static_cast<std::size_t>(i)], false);
    }
}

// Starts the way out but leaves the panel itself visible: its tree is hidden only when state 2 is
// handled. The scroll bar, if there is one, goes at once.
void MenuCanvasBehaviour::Close()
{
    slideState = 1;
    isOpen = false;
    MenuManager& menus = MenuManager::Instance();
    menus.CloseMenu(menuName);
    Entity* bar = ScrollBar();
    if (!scrollable || !bar)
        return;
    SetSpriteAndChildren(bar, false);
    for (Entity* c : Children(bar))
        if (c->name == "ScrollBarFill")
            if (Transform* t = c->GetComponent<Transform>())
                t->ltrans_ = fillRestPosition;
    menus.ResetScrollWindow(buttonLimit, menuName);
}

void MenuCanvasBehaviour::HideTree()
{
    Entity* entity = Self();
    BreadthFirst(entity, [](Entity* e) { SetUIActive(e, false); });
    // On the shelf, with no cooking going on, an ingredients menu keeps its root active while its
    // descendants stay hidden.
    if (recipeIngredientsMenu && game && !game->cookingActive && game->uiState == "RecipeShelf")
        SetUIActive(entity, true);
}

void MenuCanvasBehaviour::SetTreeDepth(Entity* entity, float depth)
{
    // Texts get 0.01 less than sprites, so a tree set to -0.25 has its texts at -0.26. The root is
    // written too, so a different depth for it has to be set after this call.
    BreadthFirst(entity, [depth](Entity* e) {
        SetSpriteDepth(e, depth);
        SetTextDepth(e, depth - 0.01f);
    });
}

void MenuCanvasBehaviour::LateUpdate(double dt)
{
    Entity* entity = Self();
    if (!entity || !game || !entity->scene || !entity->scene->level || entity->scene->level->name != "Interior")
        return;
    // B counts only at rest, in state 0, so a press while the card is still moving is ignored.
    // Close sets state 1, and SlideStep below begins the flight in the same frame.
    if (slideState == 0 && MenuControls::Pressed(PadButton::B) && game->uiState == "RecipeShelf" &&
        entity->name == "RecipeInfo" && MenuManager::Instance().IsMenuOpen(menuName))
    {
        game->recipeInfoOpen = false;
        Close();
        game->CloseRecipeInfo();
    }
    SlideStep(dt);
}

// Uses game without a test, relying on the check in LateUpdate.
void MenuCanvasBehaviour::SlideStep(double dt)
{
    // The manager can have closed the menu on its own; this brings isOpen back in line and starts
    // the way out.
    if (isOpen && !MenuManager::Instance().IsMenuOpen(menuName))
        Close();
    if (game->uiState == "RecipeShelf")
    {
        UpdateRecipeCardSwap(dt);
        return;
    }
    // Reached one step after the movement ended: a closed panel is hidden now, an open one just
    // comes to rest.
    if (slideState == 2)
    {
        if (!isOpen)
            HideTree();
        slideState = 0;
        return;
    }
    if (slideState != 1 || !transform)
        return;
    float& x = transform->trans_.x;
    const float step = speed * static_cast<float>(dt);
    if (isOpen)
    {
        // Direction 1 enters toward +x and direction 2 toward -x. The last step may overshoot and
        // is corrected a frame later: with stopPosition 5.0, x at 4.9 and a step of 0.3, the panel
        // reaches 5.2 and is then set to 5.0.
        if (menuDir == 1)
        {
            if (stopPosition > x)
                x += step;
            else
            {
                x = stopPosition;
                slideState = 2;
            }
        }
        else if (menuDir == 2)
        {
            if (x > stopPosition)
                x -= step;
            else
            {
                x = stopPosition;
                slideState = 2;
            }
        }
        return;
    }
    // The way out reverses the direction and does not snap to hidePosition, since the panel is
    // hidden on the next step. Any other menuDir skips the movement and goes straight to hiding.
    if (menuDir == 1)
    {
        if (x > hidePosition)
            x -= step;
        else
            slideState = 2;
    }
    else if (menuDir == 2)
    {
        if (hidePosition > x)
            x += step;
        else
            slideState = 2;
    }
    else
        slideState = 2;
}

// Called for whichever canvas is updating while the shelf view is up, but only the list and the
// info card fly. Another canvas in state 1 stays there until the view changes and the normal slide
// resumes.
void MenuCanvasBehaviour::UpdateRecipeCardSwap(double dt)
{
    static const Tag infoTag("RecipeInfo");
    static const Tag listTag("RecipeShelfMenu");
    Entity* infoEntity = infoTag.First();
    Entity* listEntity = listTag.First();
    if (!infoEntity || !listEntity)
        return;
    MenuCanvasBehaviour* info = ScriptOf<MenuCanvasBehaviour>(infoEntity);
    MenuCanvasBehaviour* list = ScriptOf<MenuCanvasBehaviour>(listEntity);
    HierarchyComponent* listHierarchy = listEntity->GetComponent<HierarchyComponent>();
    Entity* listParent = listHierarchy ? listHierarchy->GetParent() : nullptr;
    // Timing and rating are looked up under the list's parent and get their depths one by one in
    // both swaps.
    Entity* timing = LastChildNamed(listParent, "RecipeTimingFont");
    Entity* rating = LastChildNamed(listParent, "RecipeRatingFont");

    if (slideState == 2)
    {
        if (!isOpen)
            HideTree();
        slideState = 0;
        return;
    }
    if (slideState != 1 || !transform)
        return;

    Entity* entity = Self();
    const float t = static_cast<float>(dt);
    const std::vector<Entity*> buttons = Children(listEntity);
    // Recipe buttons carry their pictures at children 0 and 3 and their
    // texts from child 4 on; a button with fewer children just has fewer.
    auto buttonChild = [](Entity* button, std::size_t i) { return ChildAt(button, i); };
    // One step of a card's flight away (toward +x and -y, turning); false
    // once it is far enough to be laid down.
    auto flying = [this, t]() {
        // Tested before moving. From x 0 at 2.0 per second the card passes 0.9 after about 0.45 s;
        // by then y has dropped by about 0.72 and the z rotation by about 36.
        if (transform->ltrans_.x > 0.9f)
            return false;
        transform->ltrans_.x += 2.0f * t;
        transform->ltrans_.y -= 1.6f * t;
        transform->lrot_.z -= 80.0f * t;
        return true;
    };
    auto buttonTexts = [](Entity* button, float depth) {
        const std::vector<Entity*> parts = Children(button);
        for (std::size_t i = 4; i < parts.size(); ++i)
            SetTextDepth(parts[i], depth);
    };

    if (entity->name == "RecipeShelfMenu" && info && info->isOpen && isOpen)
    {
        if (flying())
        {
            if (scrollable && ScrollBar())
                SetScrollBarVisible(false);
        }
        else
        {
            // The landing swaps the depth ranges: the list takes -0.1 to -0.16 and the info card
            // -0.2 to -0.26.
            SetSpriteDepth(entity, -0.1f);
            for (Entity* button : buttons)
            {
                SetSpriteDepth(button, -0.15f);
                SetSpriteDepth(buttonChild(button, 0), -0.16f);
                SetSpriteDepth(buttonChild(button, 3), -0.16f);
                buttonTexts(button, -0.16f);
            }
            SetTreeDepth(infoEntity, -0.25f);
            SetSpriteDepth(rating, -0.26f);
            SetTextDepth(timing, -0.26f);
            // Must follow SetTreeDepth, which also wrote -0.25 to this root.
            SetSpriteDepth(infoEntity, -0.2f);
            // Undoes the flight, so the card lies in its place again and the next flight starts
            // from zero.
            transform->ltrans_ = Vec3{0.0f, 0.0f, 0.0f};
            transform->lrot_ = Vec3{0.0f, 0.0f, 0.0f};
            isOpen = false;
            // The info canvas is open, so state 2 only brings it to rest, which is what lets B
            // close it. The list has just been marked closed, so its own state 2 runs HideTree.
            info->slideState = 2;
            slideState = 2;
        }
    }
    if (entity->name == "RecipeInfo" && !isOpen)
    {
        // Repeated on each frame of the info card's flight. Child 3 and the texts keep -0.6 after
        // the landing too; the list's own landing sets them back to -0.16.
        for (Entity* button : buttons)
        {
            SetSpriteDepth(buttonChild(button, 3), -0.6f);
            buttonTexts(button, -0.6f);
        }
        // State 1 is kept, so the flight goes on next frame; the depths below change only once the
        // card has landed.
        if (flying())
            return;
        SetTreeDepth(entity, -0.15f);
        SetSpriteDepth(entity, -0.1f);
        SetSpriteDepth(rating, -0.16f);
        SetTextDepth(timing, -0.16f);
        SetSpriteDepth(listEntity, -0.2f);
        for (Entity* button : buttons)
        {
            SetSpriteDepth(button, -0.25f);
            SetSpriteDepth(buttonChild(button, 0), -0.3f);
        }
        transform->ltrans_ = Vec3{0.0f, 0.0f, 0.0f};
        transform->lrot_ = Vec3{0.0f, 0.0f, 0.0f};
        if (scrollable && ScrollBar())
            SetScrollBarVisible(true);
        // The list settles by its own isOpen: at rest if it is open, hidden if it is closed. The
        // info card is closed, so its state 2 hides it.
        if (list)
            list->slideState = 2;
        slideState = 2;
    }
}
