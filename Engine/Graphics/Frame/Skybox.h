#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Graphics/Assets/Fnv1a.h"
#include "Engine/Graphics/Device/Shader.h"
#include "Engine/Registration/AssetPaths.h"

// The cube-map sky drawn around the camera before the models.
class Skybox
{
public:
    Skybox(); // registers and selects "notstolen"

    // Face paths of a skybox folder, in cube-map order (+X, -X, +Y, -Y, +Z, -Z).
    const std::vector<std::string>& Load(const std::string& name);
    void Init();
    GLuint LoadCubeMap(const std::vector<std::string>& faces);
    void Draw(const Mat4& projection, const Mat4& view);
    void Release();

    // The view's rotation with its columns normalised and no translation.
    static Mat4 SkyView(const Mat4& view);

    static const char* const kFaceNames[6];
    std::string folder = AssetsFolder + "Skyboxes/";

    Vec4 tintColor{1, 1, 1, 1};
    float tintFactor = 0.0f;
    GLuint vao = 0, vbo = 0;
    GLuint cubeMap = 0;
    Shader shader;
    std::unordered_map<std::string, std::vector<std::string>, Fnv1a> faceLists;
    const std::vector<std::string>* current = nullptr;
};
