#pragma once

// The "Inspector" window: name, tags and archetype link of the selected
// entity, the "Add Component" menu and one section per component, in the
// order the components were added; the Transform section is followed by the
// transform gizmo. Every change of the name, the tags, the components and
// their variables is recorded with the undo manager; archetype operations are
// not.
//
//     Inspector inspector("Inspector", true);
//     inspector.selection = &Editor::Instance().selection;
//     ImGui::Begin(inspector.title.c_str(), &inspector.open);
//     inspector.Draw();
//     ImGui::End();
//
// What stays true:
// - Drawing changes no saved data: a name, asset name or value changes only
//   through a widget the user worked.
// - Sections get ImGui id scopes from the header counter, restarted by every
//   Draw, so a section keeps its open state while the same sections precede it.

#include <string>

#include "Editor/Editor.h"
#include "Engine/Core/Math.h"
#include "Engine/Entity/Handle.h"

class BillboardComponent;
class Entity;
class FontComponent;
class HierarchyComponent;
class LightComponent;
class ModelRenderer;
class ParticleEmitter_2;
class ScriptComponent;
class SoundComponent;
class Transform;
class UIRenderer;

class Inspector : public EWindow
{
public:
    // State kept for the whole program, shared by every inspector window.
    struct SharedState
    {
        bool nameFieldActive = false; // the name field was active in the previous drawing
        bool renameMerge = false;     // a rename was recorded in the current activation
        int chosenTag = -1;
        std::string chosenTagName;
        std::string newArchetypeName;
        // Why the last "New Archetype" press made nothing; empty after a success.
        std::string archetypeRefusal;
        // The "Available Sounds" choice, kept across components.
        int chosenSound = -1;
        std::string chosenSoundName;
    };
    // The gizmo's drag, one for the program.
    struct GizmoDrag
    {
        bool dragStarted = false;
        bool duplicatedThisPress = false;
        // The edited values (local ones under a parent) when the drag began;
        // what the drag's undo steps restore.
        Vec3 startPosition, startRotation, startScale;
        // The world values at the start: snapping works in world space, and
        // a copy made by Alt-drag (at the top level) starts from them.
        Vec3 startWorldPosition, startWorldRotation, startWorldScale;
        // How far the drag has moved the entity from its start (pixels for UI entities).
        Vec3 dragOffset;
    };
    static SharedState& Shared();
    static GizmoDrag& Drag();

    Inspector(const std::string& title, bool open);

    void Draw() override;
    void DrawTags();
    // Sets the archetype index of the hierarchy's owner and of all its descendants to -1.
    void UnlinkArchetype(HierarchyComponent* hierarchy);

    // The section of one component: a collapsing header in its own id scope,
    // with a close button that removes the component (not for Transform).
    template <class T>
    void DrawComponentHeader(T* component);

    void DrawTransform(Transform* transform);
    void DrawGizmo(Transform* transform);
    void DrawModelRenderer(ModelRenderer* renderer);
    void DrawLightComponent(LightComponent* light);
    void DrawScriptComponent(ScriptComponent* scripts);
    void DrawBillboardComponent(BillboardComponent* billboard);
    void DrawUIRenderer(UIRenderer* renderer);
    void DrawFontComponent(FontComponent* font);
    void DrawParticleEmitter(ParticleEmitter_2* emitter);
    void DrawSoundComponent(SoundComponent* sounds);

    // Whether a new archetype may take this name: a valid file and element
    // name that no archetype has yet. Gives the reason when it may not.
    static bool CheckNewArchetypeName(const std::string& name, std::string* reason);

    int headerCounter = 0;
    // The selection shown; the Editor's while the driver sets none.
    Handle* selection = nullptr;
    // The gizmo's model matrix (column-major).
    float gizmoMatrix[16];

private:
    Handle Selected() const;
    void DrawNameRow(Entity& entity);
    void DrawArchetypeRows(Entity& entity);
    void DrawAddComponentMenu(Entity& entity);
    void DrawSections(Entity& entity);
    void Unlink(Entity& entity);
};
