#pragma once
#include <vector>

#include "Engine/Core/Math.h"

class Model;

// One model to draw this frame, pushed during render preparation.
struct ModelDrawItem
{
    const std::vector<Mat4>* bones = nullptr; // uploaded as "gBones"
    Model* model = nullptr;
    Mat4 normalMatrix; // upper-left 3 x 3 used
    Mat4 modelMatrix;
    Vec4 tintColor;
    Vec4 outlineColor;
    Vec3 rimColor;
    Vec3 emissiveColor;
    Vec2 tileRepeat;
    float alpha = 0.0f;
    float tintFactor = 0.0f;
    float outlineThickness = 0.0f;
    float emissiveFactor = 0.0f;
    bool animated = false;
    bool castShadow = false;
    bool rimEnabled = false;
    bool outlined = false;
};
