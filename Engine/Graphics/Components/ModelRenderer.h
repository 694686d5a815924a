#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Component.h"
#include "Engine/Entity/Reflection.h"

class Entity;
class Model;
struct ModelAnimation;

// Draws one shared model at its entity's Transform, with tint, rim, emissive
// and outline settings and its skeletal animation state.
class ModelRenderer : public Component<ModelRenderer, Transform>
{
    HW_REFLECTED_VARIABLES(ModelRenderer)

public:
    explicit ModelRenderer(Entity* owner) : Component(owner), owner(owner) {}

    void Serialize(XMLHandle& element) { SerializeVariables(element); }
    // Also resolves m_modelName; the animation state is left alone.
    void Deserialize(XMLHandle& element);

    // Animation pass (a background job); dt 0 in paused frames.
    void UpdateAnimation(float dt);
    // Render-preparation pass.
    void Update(float dt = 0.0f);
    void SetModel(const std::string& name);
    // Any thread: a cross-fade to the last animation of that name.
    void PlayAnimation(const std::string& name);
    void SetSpeed(float s);
    std::string GetAnimationName() const;
    Vec3 GetModelSize() const;
    void Start();
    void Stop();

    Entity* owner;
    Model* model = nullptr;
    std::string m_animName;
    // The model's animation list, set with the model and by the start hook.
    const std::vector<ModelAnimation>* animationData = nullptr;
    float blendDuration = 0.1f;
    float blendTime = 0.0f;
    float animationTime = 0.0f;
    std::int32_t currentAnimation = 0;
    std::int32_t targetAnimation = 0;
    bool blending = false;
    bool animating = false;
    bool frozen = false;
    float speed = 1.0f;
    std::vector<Mat4> boneMatrices;
    std::string m_modelName;
    Vec4 m_tintColor{255.0f, 255.0f, 255.0f, 255.0f};
    Vec2 m_tileRepeat{1.0f, 1.0f};
    Vec3 Rim_Color{0.0f, 255.0f, 0.0f};
    Vec3 emissive_color{0.0f, 0.0f, 0.0f};
    Vec4 Outline_color{255.0f, 255.0f, 255.0f, 255.0f};
    float m_tintFactor = 0.0f;
    float m_alpha = 1.0f;
    float Outline_thickness = 1.0f;
    float emissive_factor = 1.0f;
    bool Rim_Enabled = false;
    bool Outlined = false;
    bool animatedThisFrame = false;
    bool m_active = true;
    bool cast_shadow = true;
    bool Use_water_shader = false;

private:
    // Scripts request animations on the main thread while the animation job
    // advances the same renderer.
    mutable std::mutex m_lock;
};
