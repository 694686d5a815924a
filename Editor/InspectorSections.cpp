// The inspector's component sections with widgets of their own: models,
// lights, scripts, sprites, fonts and particle emitters.

#include <algorithm>
#include <imgui.h>
#include <string>
#include <vector>

#include "Editor/ComponentEditor.h"
#include "Editor/EditorWidgets.h"
#include "Editor/Inspector.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/FontManager.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Scripting/ScriptRegistry.h"

namespace
{
// A name's combo index: -1 for the empty name, the list's size for a name it
// does not hold.
int IndexIn(const std::vector<std::string>& names, const std::string& name)
{
    // The empty name is settled before the search, so a component with no choice reads as -1 and
    // not as a name missing from the list.
    if (name.empty())
        return -1;
    // A failed search yields end(), whose distance from begin() is the list's size. In {"a", "b",
    // "c"}, "b" gives 1 and "x" gives 3, so callers must not index the list with the result
    // unchecked.
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

// Whether a light of this type shows the variable.
bool ShownForLightType(int type, const VariableInfo& info)
{
    // This flag wins before the type is looked at, so such a variable shows even for a type the
    // switch does not know.
    if (info.flags & VariableFlags::LightAny)
        return true;
    switch (type)
    {
    case 0:
        return (info.flags & VariableFlags::LightDirectional) != 0;
    case 1:
        return (info.flags & VariableFlags::LightPoint) != 0;
    case 2:
        return (info.flags & VariableFlags::LightSpot) != 0;
    // A type outside 0 to 2 hides nothing.
    default:
        return true;
    }
}

// The sprite rows shared by billboards and UI sprites.
template <class T>
void DrawSpriteRows(EditorWidgets& widgets, Handle selected, T* renderer)
{
    // The combos below are handed the members themselves, so the old names must be copied first.
    // By the time an undo record is made, the member already holds the new name.
    const std::string textureBefore = renderer->m_textureName;
    const std::string animationBefore = renderer->m_animationName;
    TextureManager& textures = TextureManager::Instance();
    SpriteSheetLibrary& sheets = SpriteSheetLibrary::Instance();

    // With an empty name the index stays -1 and the texture id is left alone.
    int sprite = -1;
    if (!renderer->m_textureName.empty())
    {
        // The id follows the name when the name is a loaded texture; a name
        // the manager lacks keeps the id (as loading does).
        if (const auto* id = textures.FindTexture(renderer->m_textureName))
            renderer->texture = *id;
        sprite = IndexIn(textures.Names(), renderer->m_textureName);
    }
    // Animations get no matching on each draw like the texture id above: the animation object is
    // told of a name only after a choice in the combo.
    int animation = IndexIn(sheets.names, renderer->m_animationName);

    if (widgets.Combo("Sprite", textures.JoinedNames(), textures.Names(), sprite, renderer->m_textureName))
    {
        // The record takes the copied old name, since the member was overwritten by the combo.
        UMRManager::Instance().RecordDataAction<T, std::string>(selected, "m_textureName", textureBefore, false);
        if (const auto* id = textures.FindTexture(renderer->m_textureName))
            renderer->texture = *id;
    }
    if (widgets.Combo("Animation", sheets.joinedNames, sheets.names, animation, renderer->m_animationName))
    {
        // The value recorded here is likewise the name from before the combo ran.
        UMRManager::Instance().RecordDataAction<T, std::string>(selected, "m_animationName", animationBefore, false);
        renderer->animation.SetAnimation(renderer->m_animationName);
    }
    widgets.EditComponent<T>(renderer);
}
} // namespace

// Each draw first matches the model pointer to the stored name, then offers the combo, then the
// remaining variables. A new choice also resizes the owner's transform to the model.
void Inspector::DrawModelRenderer(ModelRenderer* renderer)
{
    const std::string before = renderer->m_modelName;
    GraphicsSystem& graphics = GraphicsSystem::Instance();
    // Bring the renderer in line with its name. A name that names no loaded
    // model stays as it is (it is saved as it was loaded) and shows unmatched.
    if (graphics.FindModel(renderer->m_modelName) != renderer->model)
        renderer->SetModel(renderer->m_modelName);
    // Taken after the matching step above, so the combo starts from the name the renderer ends up
    // with. A name not in the list gives the list's size.
    int index = IndexIn(graphics.modelNames, renderer->m_modelName);

    if (widgets->Combo("Model", graphics.joinedModelNames, graphics.modelNames, index, renderer->m_modelName))
    {
        UMRManager::Instance().RecordDataAction<ModelRenderer, std::string>(Selected(), "m_modelName", before, false);
        renderer->SetModel(renderer->m_modelName);
        // A name that yields no model leaves the pointer null, and then there are no bounds to
        // take a size from.
        if (renderer->model)
        {
            // The owner's scale is replaced by the model's extent on each axis. Bounds from (-1,
            // 0, -1) to (1, 3, 1) give a scale of (2, 3, 2). A renderer without an owner, or an
            // owner without a Transform, is passed over.
            if (Transform* transform = renderer->owner ? renderer->owner->GetComponent<Transform>() : nullptr)
                transform->sca_ = renderer->model->boundsMax - renderer->model->boundsMin;
        }
    }
    widgets->EditComponent<ModelRenderer>(renderer);
}

void Inspector::DrawLightComponent(LightComponent* light)
{
    // The combo wants a string to put the chosen name in, but a light keeps its type as a number.
    // This one string therefore serves all lights, and nothing here reads it back.
    static std::string chosenTypeName;
    // The registry holds a plain array while the combo takes a vector, so the copy is built once,
    // on the first call.
    static const std::vector<std::string> typeNames(std::begin(LightRegistry::kTypeNames),
                                                    std::end(LightRegistry::kTypeNames));
    LightRegistry& registry = LightRegistry::Instance();
    const int before = light->light.type;
    // The combo works on a copy, so the light's own type changes only when a choice is reported.
    int working = before;
    if (widgets->Combo("Light Type", registry.JoinedTypeNames(), typeNames, working, chosenTypeName))
    {
        light->light.type = working;
        UMRManager::Instance().RecordDataAction<LightComponent, int>(Selected(), "type", before, false);
        // This runs after the new type is stored in the light, and is given the light's id, not
        // the type.
        registry.ValidateLightType(light->light.id);
    }
    // The type is read again after the combo, so a type chosen in this frame already decides which
    // variables are listed below.
    const int type = light->light.type;
    ComponentEditor::EditVariables(*widgets, light,
                                   [type](const VariableInfo& info) { return ShownForLightType(type, info); });
}

void Inspector::DrawScriptComponent(ScriptComponent* scripts)
{
    if (ImGui::BeginMenu("Add Script"))
    {
        const std::vector<std::string>& names = ScriptRegistry::Names();
        for (const std::string& name : names)
        {
            // A script the component already has is left out of the menu, so the menu cannot add
            // it a second time.
            if (scripts->GetScriptByID(ScriptRegistry::GetID(name)))
                continue;
            if (ImGui::MenuItem(name.c_str()))
            {
                scripts->AddScript(name);
                UMRManager::Instance().RecordMainScriptAction(name, 0, Selected());
            }
        }
        // ImGui wants EndMenu only when BeginMenu returned true, which is why it sits inside the
        // if.
        ImGui::EndMenu();
    }
    scripts->DrawInspector();
}

void Inspector::DrawBillboardComponent(BillboardComponent* billboard)
{
    // The template argument is deduced from the pointer, so the undo records made inside are typed
    // for BillboardComponent.
    DrawSpriteRows(*widgets, Selected(), billboard);
}

void Inspector::DrawUIRenderer(UIRenderer* renderer)
{
    DrawSpriteRows(*widgets, Selected(), renderer);
}

void Inspector::DrawFontComponent(FontComponent* font)
{
    FontManager& fonts = FontManager::Instance();
    // The drawn component's own font, every time.
    int index = IndexIn(fonts.names, font->m_fontName);
    // The combo edits this copy. The component still holds the old font name when the undo record
    // below reads it, so the record must come before the assignment.
    std::string working = font->m_fontName;
    if (widgets->Combo("Font Name", fonts.joinedNames, fonts.names, index, working))
    {
        UMRManager::Instance().RecordDataAction<FontComponent, std::string>(Selected(), "m_fontName", font->m_fontName,
                                                                            false);
        font->m_fontName = working;
    }
    widgets->EditComponent<FontComponent>(font);
}

void Inspector::DrawParticleEmitter(ParticleEmitter_2* emitter)
{
    // An emitter stores its type as an index into this list (0 is Point, 4 is Custom), so
    // reordering the names would change what stored values show as.
    static const std::vector<std::string> typeNames = {"Point", "Line", "Disc", "Ring", "Custom"};
    // ImGui's combo format: each name ends in a null character, and the string's own terminator
    // closes the list with a second one. The names must be declared first, because this is built
    // from them.
    static const std::string typeItems = [] {
        std::string items;
        for (const std::string& name : typeNames)
        {
            items += name;
            items += '\0';
        }
        return items;
    }();
    static std::string chosenType;

    int working = emitter->settings.Emitter_Type;
    if (widgets->Combo("EmitterType", typeItems, typeNames, working, chosenType))
    {
        // Recorded before the assignment below, while the settings still hold the old type.
        UMRManager::Instance().RecordDataAction<ParticleEmitter_2, int>(Selected(), "Emitter_Type",
                                                                        emitter->settings.Emitter_Type, false);
        emitter->settings.Emitter_Type = working;
    }

    TextureManager& textures = TextureManager::Instance();
    // Unlike the type above, the texture name is edited in place, so its old value has to be saved
    // before the combo.
    const std::string textureBefore = emitter->Texture;
    int texture = IndexIn(textures.Names(), emitter->Texture);
    if (widgets->Combo("Texture", textures.JoinedNames(), textures.Names(), texture, emitter->Texture))
    {
        // The emitter looks its texture up by name when it draws.
        UMRManager::Instance().RecordDataAction<ParticleEmitter_2, std::string>(Selected(), "Texture", textureBefore,
                                                                                false);
    }
    widgets->EditComponent<ParticleEmitter_2>(emitter);
}
