// The after-change steps of the classes whose data actions do more than
// exchange a value: state derived from the variable follows it on undo and
// redo, as it does when the inspector sets the variable.
#include "Editor/Undo/UMRDataAction.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Scripts/NPC/DialogueBehaviour.h"

namespace
{
// A texture name the manager does not hold keeps the id the sprite had.
template <class Sprite>
void RefreshSprite(Sprite& sprite, const std::string& name)
{
    if (name == "m_textureName")
    {
        if (const auto* id = TextureManager::Instance().FindTexture(sprite.m_textureName))
            sprite.texture = *id;
    }
    else if (name == "m_animationName")
        sprite.Start(); // arms the animation of the new name when Animated
}
} // namespace

void DataActionTraits<LightComponent>::Applied(LightComponent& light, const std::string& name, Extra&)
{
    if (name == "type")
        LightRegistry::Instance().ValidateLightType(light.light.id);
}

void DataActionTraits<ModelRenderer>::Applied(ModelRenderer& renderer, const std::string& name, Extra&)
{
    if (name != "m_modelName")
        return;
    // The same change as picking the model in the inspector: the model and
    // the entity's scale follow the name; a name of no loaded model leaves
    // the renderer without one and the scale as it was.
    renderer.SetModel(renderer.m_modelName);
    if (!renderer.model)
        return;
    if (Transform* transform = renderer.owner->GetComponent<Transform>())
        transform->sca_ = renderer.GetModelSize();
}

void DataActionTraits<UIRenderer>::Applied(UIRenderer& sprite, const std::string& name, Extra&)
{
    RefreshSprite(sprite, name);
}

void DataActionTraits<BillboardComponent>::Applied(BillboardComponent& billboard, const std::string& name, Extra&)
{
    RefreshSprite(billboard, name);
}

void DataActionTraits<DialogueBehaviour>::Capture(DialogueBehaviour& dialogue, const std::string& name, Extra& extra)
{
    if (name == "DialogueCat")
        extra.sequence = dialogue.DialogueSeq;
}

void DataActionTraits<DialogueBehaviour>::Applied(DialogueBehaviour& dialogue, const std::string& name, Extra& extra)
{
    if (name == "DialogueCat")
        std::swap(extra.sequence, dialogue.DialogueSeq);
}
