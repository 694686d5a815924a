/*
 * Draws a cube-map sky from six DDS face files. The constructor records the face paths of one
 * folder and selects them, Init uploads the cube and turns the selected paths into a texture, and
 * Draw renders the cube with the camera's position taken out of the view. Init reads the list that
 * current points to, and Release empties the lists and nulls that pointer, so a list must be
 * selected again before another Init.
 */
#include "Engine/Graphics/Frame/Skybox.h"

#include <iostream>

#include "Engine/Graphics/Assets/DdsFile.h"
#include "Engine/Graphics/Device/RenderStats.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"

// LoadCubeMap adds a name's index to GL_TEXTURE_CUBE_MAP_POSITIVE_X, so changing the order here
// puts pictures on the wrong sides.
const char* const Skybox::kFaceNames[6] = {"right.dds", "left.dds", "top.dds", "bottom.dds", "back.dds", "front.dds"};

Skybox::Skybox()
{
    // The pointer survives later Load calls: an unordered_map keeps its elements in place when it
    // rehashes.
    current = &Load("notstolen");
}

const std::vector<std::string>& Skybox::Load(const std::string& name)
{
    std::vector<std::string> faces;
    for (const char* f : kFaceNames)
        faces.push_back(folder + name + "/" + f);
    // A name already registered keeps its first list, and emplace hands that one back.
    return faceLists.emplace(name, std::move(faces)).first->second;
}

void Skybox::Init()
{
    // Counter-clockwise seen from inside the cube.
    static const float kVertices[] = {
        -1, 1,  -1, -1, -1, -1, 1,  -1, -1, 1,  -1, -1, 1,  1,  -1, -1, 1,  -1, // -Z
        -1, -1, 1,  -1, -1, -1, -1, 1,  -1, -1, 1,  -1, -1, 1,  1,  -1, -1, 1,  // -X
        1,  -1, -1, 1,  -1, 1,  1,  1,  1,  1,  1,  1,  1,  1,  -1, 1,  -1, -1, // +X
        -1, -1, 1,  -1, 1,  1,  1,  1,  1,  1,  1,  1,  1,  -1, 1,  -1, -1, 1,  // +Z
        -1, 1,  -1, 1,  1,  -1, 1,  1,  1,  1,  1,  1,  -1, 1,  1,  -1, 1,  -1, // +Y
        -1, -1, -1, -1, -1, 1,  1,  -1, -1, 1,  -1, -1, -1, -1, 1,  1,  -1, 1,  // -Y
    };
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof kVertices, kVertices, GL_STATIC_DRAW);
    cubeMap = LoadCubeMap(*current);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glBindVertexArray(0);
    shader = GraphicsSystem::Instance().AddShader("skybox", "skybox.vert", "skybox.frag");
}

GLuint Skybox::LoadCubeMap(const std::vector<std::string>& faces)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, id);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    for (size_t i = 0; i < faces.size() && i < 6; ++i)
    {
        std::vector<uint8_t> bytes;
        DdsFile::Info info;
        if (!DdsFile::ReadFile(faces[i], bytes) ||
            DdsFile::Parse(bytes.data(), bytes.size(), info, true) != DdsFile::Error::None)
        {
            std::cout << "Cubemap texture failed to load at path: " << faces[i] << std::endl;
            continue;
        }
        const DdsFile::Level& lv = info.levels[0];
        // The file's bytes go up still compressed, starting right after the header, and only level
        // 0 is uploaded.
        glCompressedTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, info.format, GLsizei(lv.width),
                               GLsizei(lv.height), 0, GLsizei(lv.size), bytes.data() + DdsFile::kHeaderEnd);
    }
    // The default minifying filter needs mipmaps; with one level uploaded, the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return id;
}

Mat4 Skybox::SkyView(const Mat4& view)
{
    Mat4 sky;
    for (int c = 0; c < 3; ++c)
    {
        // Normalising removes any scale in the view: a column (0, 2, 0) becomes (0, 1, 0). The
        // translation column is never read, so the sky stays centred on the camera.
        Vec3 col = Normalize(Vec3(view(0, c), view(1, c), view(2, c)));
        sky(0, c) = col.x;
        sky(1, c) = col.y;
        sky(2, c) = col.z;
    }
    return sky;
}

void Skybox::Draw(const Mat4& projection, const Mat4& view)
{
    // Lets a sky fragment pass where its depth equals the stored one, as at the far plane over a
    // cleared target; GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    // The camera is inside the cube: no face may be culled whatever the winding.
    GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    shader.SetMat4("view", SkyView(view));
    shader.SetMat4("projection", projection);
    shader.SetVec4("tintColor", tintColor);
    shader.SetFloat("tintFactor", tintFactor);
    glBindVertexArray(vao);
    glActiveTexture(GL_TEXTURE8);
    shader.SetInt("skybox", 8);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap);
    glDrawArrays(GL_TRIANGLES, 0, 36);
    RenderStats::Count(12);
    glBindVertexArray(0);
    // Code that binds a texture without choosing a unit expects unit 0.
    glActiveTexture(GL_TEXTURE0);
    if (culling)
        glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
}

void Skybox::Release()
{
    if (vao)
        glDeleteVertexArrays(1, &vao);
    if (vbo)
        glDeleteBuffers(1, &vbo);
    if (cubeMap)
        glDeleteTextures(1, &cubeMap);
    vao = vbo = cubeMap = 0;
    faceLists.clear();
    current = nullptr;
}
