#pragma once
#include <GL/glew.h>
#include <string>

#include "Engine/Core/Math.h"

// One linked GPU program built from a vertex and a fragment file of the shader folder.
class Shader
{
public:
    Shader() = default;
    Shader(const std::string& vertexFile, const std::string& fragmentFile);
    // With lines (#define ...) put in after each file's #version line.
    Shader(const std::string& vertexFile, const std::string& fragmentFile, const std::string& defines);

    // Makes the program current unless it already is (one record for the whole process).
    void Use() const;

    void SetInt(const std::string& name, int value) const;
    void SetFloat(const std::string& name, float value) const;
    void SetVec2(const std::string& name, const Vec2& v) const;
    void SetVec3(const std::string& name, const Vec3& v) const;
    void SetVec4(const std::string& name, const Vec4& v) const;
    void SetMat3(const std::string& name, const Mat3& m) const;
    void SetMat4(const std::string& name, const Mat4& m) const;

    // The program id last made current through a Shader.
    static GLuint CurrentProgram();
    // For code that binds programs behind the record's back (and tests).
    static void ForgetCurrentProgram();

    GLuint id = 0;

private:
    static bool Check(GLuint object, const char* type);
};

// Folder of the shader sources, relative to the working directory.
extern const char* const kShaderFolder;
