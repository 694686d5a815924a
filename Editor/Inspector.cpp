/*
 * Draws the inspector window afresh on each call and turns widget presses into direct edits of the
 * selected entity, with undo steps recorded beside the name, tag and component edits. The
 * selection is held as a handle and resolved again at many steps, because an edit can change what
 * it refers to. Draw runs the fixed rows first and the component sections last. A section goes
 * from a type name through SectionFor to DrawComponentHeader, which picks a hand-written body or
 * the generic editor at compile time. Text being typed, choices and drag values live in
 * function-local statics, so they outlast a call and a window.
 */
#include "Editor/Inspector.h"

#include <imgui.h>
#include <type_traits>
#include <vector>

#include "Editor/ComponentEditor.h"
#include "Editor/EditorWidgets.h"
#include "Editor/Gizmo.h"
#include "Editor/Undo/UMRComponentAction.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/ComponentType.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Entity/TypeName.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/ButtonComponent.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"

Inspector::SharedState& Inspector::Shared()
{
    static SharedState state;
    return state;
}

Inspector::GizmoDrag& Inspector::Drag()
{
    static GizmoDrag drag;
    return drag;
}

namespace
{
const EditorWindowType<Inspector> inspectorType(Editor::InspectorSlot);
} // namespace

Inspector::Inspector(const std::string& title, bool open) : EWindow(title, open)
{
    // The array has no default initializer, so its values would be indeterminate without this
    // loop. All zeros is not a usable transform, only a defined starting state.
    for (float& f : gizmoMatrix)
        f = 0.0f;
}

Handle Inspector::Selected() const
{
    // A selection set on the window wins, then the owning editor's, then that of the global
    // editor. Callers get a handle copied at this moment, so calling again picks up a selection
    // changed in between.
    if (selection)
        return *selection;
    return (owner ? *owner : Editor::Instance()).selection;
}

void Inspector::Draw()
{
    headerCounter = 0;
    // A handle that resolves to no entity ends the drawing with the hint alone, and the rows below
    // can rely on a live entity.
    Entity* entity = Selected().Get<Entity>();
    if (!entity)
    {
        ImGui::TextUnformatted("Select an entity to continue!");
        return;
    }
    Gizmo::Enable(true);
    DrawNameRow(*entity);
    ImGui::Separator();
    DrawTags();
    ImGui::Separator();
    ImGui::Spacing();
    ImGui::TextUnformatted("Archetypes");
    ImGui::Spacing();
    DrawArchetypeRows(*entity);
    ImGui::Spacing();
    ImGui::Separator();
    DrawAddComponentMenu(*entity);
    // Comes after the menu, so it walks the component list as the menu left it.
    DrawSections(*entity);
}

void Inspector::DrawNameRow(Entity& entity)
{
    SharedState& state = Shared();
    // The field writes straight into entity.name, so the old text has to be copied first for the
    // undo record.
    const std::string before = entity.name;
    if (!state.nameFieldActive)
        state.renameMerge = false;
    state.nameFieldActive = false;
    const bool changed = widgets->InputText("Entity Name", &entity.name);
    // ImGui answers this for the last item submitted, so no other widget may come between the
    // field and this test.
    if (!ImGui::IsItemActive())
        return;
    state.nameFieldActive = true;
    if (changed)
    {
        // The first change of an activation is recorded with merge false, later ones with true.
        // Typing "es" after "Box" records "Box" without merge, then "Boxe" with merge. The flag
        // drops back to false once a drawing has found the field inactive.
        UMRManager::Instance().RecordEntityNameAction(Selected(), before, state.renameMerge);
        state.renameMerge = true;
    }
}

void Inspector::DrawTags()
{
    SharedState& state = Shared();
    TagRegistry& tags = TagRegistry::Instance();
    // The names as a list, taken again whenever the tag manager renamed one
    // (it rebuilds the combo string then).
    static std::string listedCombo;
    static std::vector<std::string> names;
    // The empty test forces the first fill; while the registry holds no names, the list is simply
    // taken again on each call.
    if (names.empty() || listedCombo != tags.combo)
    {
        names.assign(tags.names.begin(), tags.names.end());
        listedCombo = tags.combo;
    }

    ImGui::TextUnformatted("Tags");
    ImGui::Spacing();
    widgets->Combo("", tags.combo, names, state.chosenTag, state.chosenTagName);
    ImGui::SameLine();
    // The choice is -1 until a tag is picked, and a press then does nothing. The button stands on
    // the left of the && so that it is drawn either way.
    if (ImGui::Button("Add tag") && state.chosenTag >= 0)
    {
        // An undo step is recorded only when the registry reports success. The last argument is 0
        // for an added tag and 1 for a removed one.
        if (tags.AddTag(state.chosenTag, Selected()))
            UMRManager::Instance().RecordTagAction(Selected(), state.chosenTag, 0);
    }
    Entity* entity = Selected().Get<Entity>();
    if (entity)
    {
        // A copy: a removal changes the set under the walk.
        const std::set<std::int32_t> held = entity->tags;
        for (std::int32_t tag : held)
        {
            ImGui::TextUnformatted(tags.GetTagName(tag).c_str());
            ImGui::SameLine();
            // The buttons all carry the label "X", so the tag number is pushed to keep their ImGui
            // ids apart.
            ImGui::PushID(tag);
            const bool pressed = ImGui::Button("X");
            ImGui::PopID();
            if (pressed)
            {
                if (tags.RemoveTag(tag, Selected()))
                    UMRManager::Instance().RecordTagAction(Selected(), tag, 1);
                // One removal per drawing: the remaining rows are left out this time and return
                // with the next. The press was stored earlier so that PopID has already run here.
                break;
            }
        }
    }
    ImGui::Spacing();
}

bool Inspector::CheckNewArchetypeName(const std::string& name, std::string* reason)
{
    // Returns false so that each check can refuse and leave in one statement; a null reason is
    // allowed and just drops the text.
    auto refuse = [&](const char* why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (name.empty())
        return refuse("Type a name for the archetype first.");
    if (!Factory::IsValidArchetypeName(name) || !Factory::IsValidElementName(name))
        return refuse("An archetype name starts with a letter or '_' and holds only letters, digits, '_' or '-'.");
    if (Factory::Instance().GetArchetypeIndex(name) >= 0)
        return refuse("An archetype of that name exists already.");
    // Clears an earlier refusal, so the message under the button disappears once a name passes.
    if (reason)
        reason->clear();
    return true;
}

void Inspector::DrawArchetypeRows(Entity& entity)
{
    SharedState& state = Shared();
    Factory& factory = Factory::Instance();
    // An index outside the list counts as unlinked, not just -1: with 5 archetypes, 5 is treated
    // like -1 and offers the "New Archetype" row.
    const int index = entity.archetypeIndex;
    if (index < 0 || index >= static_cast<int>(factory.archetypeNames.size()))
    {
        widgets->InputText("Archetype Name", &state.newArchetypeName);
        if (ImGui::Button("New Archetype"))
        {
            // The typed text becomes a file name: only a fresh, plain name is taken.
            if (CheckNewArchetypeName(state.newArchetypeName, &state.archetypeRefusal) &&
                !factory.SaveArchetype(state.newArchetypeName, Selected()))
                state.archetypeRefusal = "The archetype could not be saved.";
        }
        if (!state.archetypeRefusal.empty())
            ImGui::TextUnformatted(state.archetypeRefusal.c_str());
        return;
    }
    // A copy, so the name stays valid even if one of the calls below changes the list.
    const std::string name = factory.archetypeNames[static_cast<std::size_t>(index)];
    ImGui::TextUnformatted(name.c_str());
    if (ImGui::Button("Revert"))
        factory.RevertToArchetype(name, Selected());
    ImGui::SameLine();
    if (ImGui::Button("Apply"))
        factory.ApplyArchetype(name, Selected());
    ImGui::SameLine();
    if (ImGui::Button("Unlink"))
    {
        if (Entity* e = Selected().Get<Entity>())
            Unlink(*e);
    }
}

void Inspector::Unlink(Entity& entity)
{
    // Unlinking covers the whole tree, not just the branch below the entity. With A over B over C
    // and C selected, top climbs from C to B to A, and the walk down from A also reaches C's
    // siblings.
    if (HierarchyComponent* hierarchy = entity.GetComponent<HierarchyComponent>())
    {
        // Up to the root (the hierarchy refuses links that would close a loop).
        HierarchyComponent* top = hierarchy;
        while (Entity* parent = top->GetParent())
        {
            HierarchyComponent* up = parent->GetComponent<HierarchyComponent>();
            // A parent without a hierarchy component cannot be climbed past, so the highest one
            // found so far serves as the root.
            if (!up)
                break;
            top = up;
        }
        UnlinkArchetype(top);
    }
    // Needed for an entity with no hierarchy component, which the walk above never touches.
    entity.archetypeIndex = -1;
}

void Inspector::UnlinkArchetype(HierarchyComponent* hierarchy)
{
    // Null is an expected argument: the recursion passes on whatever GetComponent returned for a
    // child.
    if (!hierarchy)
        return;
    if (hierarchy->owner)
        hierarchy->owner->archetypeIndex = -1;
    for (const Handle& child : hierarchy->children)
    {
        Entity* e = child.Get<Entity>();
        if (!e)
            continue;
        UnlinkArchetype(e->GetComponent<HierarchyComponent>());
        // Reaches children that have no hierarchy component of their own; for the others the
        // recursive call has normally done it through the owner.
        e->archetypeIndex = -1;
    }
}

namespace
{
template <class T>
void AddComponentItem(Entity& entity, Handle selection, const char* label)
{
    // A type the entity already has gets no menu entry, so the menu cannot add a second one.
    if (entity.HasComponent<T>())
        return;
    if (ImGui::MenuItem(label))
    {
        T* added = entity.AddComponent<T>();
        // Recorded after the add because the record is made from the new component itself; 0 marks
        // an addition, 1 a removal.
        UMRManager::Instance().RecordComponentAction<T>(selection, *added, 0);
    }
}
} // namespace

void Inspector::DrawAddComponentMenu(Entity& entity)
{
    // ImGui wants EndMenu only after a BeginMenu that returned true, hence the early return. A new
    // component type needs a row here and another in DrawSections, or it can be added but shows no
    // section.
    if (!ImGui::BeginMenu("Add Component"))
        return;
    const Handle s = Selected();
    AddComponentItem<Transform>(entity, s, "Transform");
    AddComponentItem<RigidBodyComponent>(entity, s, "Rigidbody");
    AddComponentItem<ModelRenderer>(entity, s, "ModelRenderer");
    AddComponentItem<ColliderComponent>(entity, s, "ColliderComponent");
    AddComponentItem<ScriptComponent>(entity, s, "ScriptComponent");
    AddComponentItem<Camera>(entity, s, "Camera");
    AddComponentItem<LightComponent>(entity, s, "LightComponent");
    AddComponentItem<UIRenderer>(entity, s, "UIRenderer");
    AddComponentItem<SoundComponent>(entity, s, "SoundComponent");
    AddComponentItem<FontComponent>(entity, s, "FontComponent");
    AddComponentItem<ButtonComponent>(entity, s, "ButtonComponent");
    AddComponentItem<ParticleEmitter_2>(entity, s, "ParticleEmitter_2");
    AddComponentItem<BillboardComponent>(entity, s, "BillboardComponent");
    ImGui::EndMenu();
}

namespace
{
// Draws the section of type T when the name is T's and the entity still has one.
template <class T>
bool SectionFor(Inspector& inspector, Entity& entity, const std::string& name)
{
    if (name != TypeName<T>())
        return false;
    // The component is looked up again because an earlier section may have removed it. The name
    // still counts as handled then, which stops the caller's chain.
    if (T* component = entity.GetComponent<T>())
        inspector.DrawComponentHeader<T>(component);
    return true;
}
} // namespace

void Inspector::DrawSections(Entity& entity)
{
    // The names first: a section that removes its component must not disturb the walk.
    std::vector<std::string> names;
    for (BaseComponentRef* ref = entity.firstRef; ref; ref = ref->next)
        names.push_back(GetComponentTypeName(ref->typeId));
    for (const std::string& name : names)
    {
        // The entity may be gone after a section (an Alt-drag copy selects the copy).
        if (name == TypeName<Transform>())
        {
            if (Transform* transform = entity.GetComponent<Transform>())
            {
                DrawComponentHeader<Transform>(transform);
                // Called outside the header, so the gizmo is drawn even while the Transform
                // section is collapsed.
                DrawGizmo(transform);
            }
            continue;
        }
        // The || chain is a dispatch: it stops at the first type whose name matches, and the
        // result is dropped. A name that matches none, such as HierarchyComponent's, draws
        // nothing.
        SectionFor<RigidBodyComponent>(*this, entity, name) || SectionFor<ModelRenderer>(*this, entity, name) ||
            SectionFor<ColliderComponent>(*this, entity, name) || SectionFor<ScriptComponent>(*this, entity, name) ||
            SectionFor<LightComponent>(*this, entity, name) || SectionFor<Camera>(*this, entity, name) ||
            SectionFor<UIRenderer>(*this, entity, name) || SectionFor<SoundComponent>(*this, entity, name) ||
            SectionFor<FontComponent>(*this, entity, name) || SectionFor<ButtonComponent>(*this, entity, name) ||
            SectionFor<ParticleEmitter_2>(*this, entity, name) || SectionFor<BillboardComponent>(*this, entity, name);
    }
}

namespace
{
// The sections with a body of their own; the others draw the generic editor.
template <class T>
constexpr auto kOwnBody = nullptr;
// With auto, each specialization can hold its own member pointer type. RigidBodyComponent,
// ColliderComponent, Camera and ButtonComponent have none, keep nullptr and so get the generic
// editor.
template <>
constexpr auto kOwnBody<ModelRenderer> = &Inspector::DrawModelRenderer;
template <>
constexpr auto kOwnBody<ScriptComponent> = &Inspector::DrawScriptComponent;
template <>
constexpr auto kOwnBody<LightComponent> = &Inspector::DrawLightComponent;
template <>
constexpr auto kOwnBody<UIRenderer> = &Inspector::DrawUIRenderer;
template <>
constexpr auto kOwnBody<SoundComponent> = &Inspector::DrawSoundComponent;
template <>
constexpr auto kOwnBody<FontComponent> = &Inspector::DrawFontComponent;
template <>
constexpr auto kOwnBody<ParticleEmitter_2> = &Inspector::DrawParticleEmitter;
template <>
constexpr auto kOwnBody<BillboardComponent> = &Inspector::DrawBillboardComponent;
} // namespace

template <class T>
void Inspector::DrawComponentHeader(T* component)
{
    ++headerCounter;
    ImGui::PushID(headerCounter);
    const std::string& name = TypeName<T>();
    if constexpr (std::is_same_v<T, Transform>)
    {
        if (ImGui::CollapsingHeader(name.c_str()))
            DrawTransform(component);
    }
    else
    {
        bool keep = true;
        // Passing the flag makes ImGui draw a close button, which sets it to false when clicked.
        if (ImGui::CollapsingHeader(name.c_str(), &keep))
        {
            // This must be decided at compile time, since calling through nullptr as a member
            // pointer would not compile.
            if constexpr (!std::is_null_pointer_v<std::remove_cv_t<decltype(kOwnBody<T>)>>)
                (this->*kOwnBody<T>)(component);
            else
                widgets->EditComponent<T>(component);
        }
        // Removal waits until the body has finished with the component. The record must precede
        // RemoveComponent because it reads the component that call takes away.
        if (!keep)
        {
            // The body's own records come first, then the removal's.
            UMRManager::Instance().RecordComponentAction<T>(Selected(), *component, 1);
            if (Entity* entity = Selected().Get<Entity>())
                entity->RemoveComponent<T>();
        }
    }
    ImGui::PopID();
}
