/*
 * Animates a model and submits it for drawing. UpdateAnimation moves the clock or the blend on and
 * computes the bone matrices; Update then packs material values, matrices and bones into a draw
 * item, so it should run after UpdateAnimation to show the same frame's pose. The play, stop and
 * speed calls change the same animation state, which m_lock guards. UpdateAnimation copies that
 * state under the lock, computes without it and locks again only to swap in the result.
 */
#include "Engine/Graphics/Components/ModelRenderer.h"

#include <cmath>

#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/ModelDrawItem.h"
#include "Engine/Graphics/Frame/Water.h"

using namespace VariableFlags;

HW_REGISTER_VARIABLES(
    ModelRenderer, HW_VARIABLE(m_active, TypeCode::Bool, Shown), HW_VARIABLE(cast_shadow, TypeCode::Bool, Shown),
    HW_VARIABLE(Use_water_shader, TypeCode::Bool, Shown), HW_VARIABLE(m_tintColor, TypeCode::Vector4, Shown | Range255),
    HW_VARIABLE(m_tintFactor, TypeCode::Float, Shown | Range01), HW_VARIABLE(m_tileRepeat, TypeCode::Vector2, Shown),
    HW_VARIABLE(m_modelName, TypeCode::String, None), HW_VARIABLE(m_alpha, TypeCode::Float, Shown | Range01),
    HW_VARIABLE(emissive_color, TypeCode::Vector3, Shown | Range255),
    HW_VARIABLE(emissive_factor, TypeCode::Float, Shown), HW_VARIABLE(Rim_Color, TypeCode::Vector3, Shown | Range255),
    HW_VARIABLE(Rim_Enabled, TypeCode::Bool, Shown), HW_VARIABLE(m_animName, TypeCode::String, Shown),
    HW_VARIABLE(Outlined, TypeCode::Bool, Shown), HW_VARIABLE(Outline_thickness, TypeCode::Float, Shown | Range01),
    HW_VARIABLE(Outline_color, TypeCode::Vector4, Shown | Range255))

void ModelRenderer::Deserialize(XMLHandle& element)
{
    DeserializeVariables(element);
    // An empty name keeps the model set before.
    if (!m_modelName.empty())
        model = GraphicsSystem::Instance().FindModel(m_modelName);
}

void ModelRenderer::SetModel(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The caller may pass m_modelName itself to look the model up again; then there is nothing to
    // copy.
    if (&name != &m_modelName)
        m_modelName = name;
    model = GraphicsSystem::Instance().FindModel(m_modelName);
    animationData = model ? &model->animations : nullptr;
    animating = true;
    // Animation 0 becomes current, but a blend in progress and the clock carry over.
    // UpdateAnimation checks the old target against the new model's count.
    currentAnimation = 0;
}

void ModelRenderer::Start()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (model && model->hasAnimations)
    {
        animating = true;
        animationData = &model->animations;
        currentAnimation = 0;
    }
}

void ModelRenderer::Stop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The bones keep their last pose. Update sees the stop only after the next UpdateAnimation has
    // refreshed animatedThisFrame.
    if (model && model->hasAnimations)
        animating = false;
}

void ModelRenderer::PlayAnimation(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Compared before m_animName is overwritten below. Asking for the same name again starts a new
    // blend but keeps the clock.
    if (name != m_animName)
        animationTime = 0.0f;
    // -1 marks a name the model lacks: the blend period still runs, with the current animation
    // showing. If several animations share the name, the last one is taken.
    targetAnimation = -1;
    if (model)
        for (size_t i = 0; i < model->animations.size(); ++i)
            if (model->animations[i].name == name)
                targetAnimation = int32_t(i);
    blending = true;
    blendTime = 0.0f;
    m_animName = name;
}

void ModelRenderer::SetSpeed(float s)
{
    std::lock_guard<std::mutex> lock(m_lock);
    speed = s;
}

std::string ModelRenderer::GetAnimationName() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_animName;
}

Vec3 ModelRenderer::GetModelSize() const
{
    return model ? model->boundsMax - model->boundsMin : Vec3();
}

void ModelRenderer::UpdateAnimation(float dt)
{
    const Model* m;
    int32_t current, target;
    float factor, time;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m = model;
        if (!m || !m->hasAnimations)
            return;
        animatedThisFrame = animating;
        if (!animating)
            return;
        const int32_t count = int32_t(m->animations.size());
        // Freezing stops both clock and blend, yet the pose is still computed.
        if (!frozen)
        {
            if (blending)
            {
                blendTime += dt;
                // The switch comes at 90 percent of the blend: with a blendDuration of 0.5, once
                // blendTime passes 0.45. The animation clock stands still until then.
                if (blendTime > 0.9f * blendDuration)
                {
                    blendTime = 0.0f;
                    blending = false;
                    // An animation the model lacks never becomes current: the
                    // old one keeps playing.
                    if (targetAnimation >= 0 && targetAnimation < count)
                        currentAnimation = targetAnimation;
                }
            }
            else
                animationTime += speed * dt;
        }
        // A change of model can leave an index beyond the new list. Falling back to 0 relies on
        // hasAnimations meaning at least one animation.
        if (currentAnimation < 0 || currentAnimation >= count)
            currentAnimation = 0;
        current = currentAnimation;
        target = targetAnimation;
        // A blendTime of 0.3 in a blendDuration of 0.6 gives 0.5. A duration of 0 or a target out
        // of range gives 0, which takes the unblended path, so the target is not used as an index.
        factor = blending && blendDuration > 0.0f ? blendTime / blendDuration : 0.0f;
        if (target < 0 || target >= count)
            factor = 0.0f;
        time = animationTime;
    }

    // Computed on a local vector without the lock, so callers of PlayAnimation or SetSpeed do not
    // wait for it. Bones that the node walk does not reach stay identity.
    std::vector<Mat4> bones(size_t(std::max(m->boneCount, 0)), Mat4::Identity());
    if (factor == 0.0f)
    {
        const ModelAnimation& a = m->animations[size_t(current)];
        const double tps = a.ticksPerSecond != 0.0 ? a.ticksPerSecond : 24.0;
        float t = float(tps) * time;
        // Loops the animation: 2.5 s at 24 ticks per second is 60 ticks, and a duration of 40
        // makes that 20. A duration of 0 is left out because fmod by 0 gives NaN.
        if (a.duration > 0.0)
            t = std::fmod(t, float(a.duration));
        m->ComputeBoneTransforms(t, a, m->rootNode.get(), Mat4::Identity(), bones);
    }
    else
        m->ComputeBlendedBoneTransforms(factor, m->animations[size_t(current)], m->animations[size_t(target)],
                                        m->rootNode.get(), Mat4::Identity(), bones);

    std::lock_guard<std::mutex> lock(m_lock);
    // The old matrices go into the local vector and are freed after the lock is released.
    boneMatrices.swap(bones);
}

void ModelRenderer::Update(float)
{
    if (!m_active || !model)
        return;
    const Transform& t = *transform;
    const Mat4 modelMatrix = Mat4::Translation(t.trans_) * t.GetRotationMatrix() * Mat4::Scale(t.sca_);
    // Normals need the inverse transpose to stay perpendicular under uneven scale: a scale of 2
    // along x multiplies their x by 0.5. Only the 3 x 3 part is copied, which keeps the
    // translation out.
    const Mat4 inv = modelMatrix.Inverse().Transposed();
    Mat4 normal;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            normal(r, c) = inv(r, c);

    ModelDrawItem item;
    item.bones = &boneMatrices;
    item.model = model;
    item.normalMatrix = normal;
    item.modelMatrix = modelMatrix;
    // Tint and outline scale all four channels from 0..255 to 0..1, w included; m_alpha is passed
    // unchanged.
    item.tintColor = m_tintColor * (1.0f / 255.0f);
    item.outlineColor = Outlined ? Outline_color * (1.0f / 255.0f) : Vec4(0, 0, 0, 0);
    item.rimColor = Rim_Color / 255.0f;
    item.emissiveColor = emissive_color / 255.0f;
    item.tileRepeat = m_tileRepeat;
    item.alpha = m_alpha;
    item.tintFactor = m_tintFactor;
    item.outlineThickness = Outlined ? Outline_thickness : 0.0f;
    item.emissiveFactor = emissive_factor;
    item.castShadow = cast_shadow;
    item.rimEnabled = Rim_Enabled;
    item.outlined = Outlined;

    // Both receivers copy the bones, so the item never outlives this component's data.
    std::lock_guard<std::mutex> lock(m_lock);
    // item.bones points at the member that UpdateAnimation swaps, so the lock must be held until
    // the receiver has returned.
    item.animated = animatedThisFrame;
    // Water gets the entity's height along with the item; a model goes to one receiver, not both.
    if (Use_water_shader)
        Water::Instance().Submit(item, t.trans_.y);
    else
        GraphicsSystem::Instance().PushModel(item);
}
