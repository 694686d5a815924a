/*
 * Turns a vertex and a fragment file into a linked GL program and sets its uniforms by name. The
 * constructor reads both texts, inserts the extra lines, compiles, links and prints any error log.
 * Every setter goes through Use, which skips the GL call when the shared record already names this
 * program. That record is one value for the whole process, so code that calls glUseProgram
 * directly must call ForgetCurrentProgram afterwards.
 */
#include "Engine/Graphics/Device/Shader.h"

#include <iostream>
#include <vector>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Platform/FileSystem.h"

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be private to this file.
const char* const kShaderFolder = "Data/ShaderFiles";

namespace
{
GLuint s_currentProgram = 0;

// Only a regular file is read: a folder or FIFO named like a shader is
// refused with a record.
bool ReadWhole(const std::string& path, std::string& out)
{
    std::vector<unsigned char> bytes;
    const Platform::FileRead read = Platform::ReadWholeFile(path, bytes);
    out.assign(bytes.begin(), bytes.end());
    // A missing file gets no log record here; the constructor still reports the failed read on the
    // console.
    if (!read && read.status != Platform::FileRead::Missing)
        HW_LOG("Shader file " + path + " " + read.Describe());
    return static_cast<bool>(read);
}

GLuint Compile(GLenum type, const std::string& text)
{
    GLuint s = glCreateShader(type);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}
} // namespace

Shader::Shader(const std::string& vertexFile, const std::string& fragmentFile) : Shader(vertexFile, fragmentFile, "")
{}

Shader::Shader(const std::string& vertexFile, const std::string& fragmentFile, const std::string& defines)
{
    std::string vertexText, fragmentText;
    bool ok = ReadWhole(std::string(kShaderFolder) + "/" + vertexFile, vertexText);
    // The read stands left of && so that the second file is read, and its own problem logged, even
    // when the first one failed.
    ok = ReadWhole(std::string(kShaderFolder) + "/" + fragmentFile, fragmentText) && ok;
    if (!ok)
        std::cout << "ERROR READING SHADER FILE" << std::endl;
    for (std::string* text : {&vertexText, &fragmentText})
    {
        // GLSL wants #version before anything else, so the defines go in just after the first
        // newline. With "#version 330 core" the newline is at index 17 and the insert at 18. The
        // defines must end with a newline of their own, or the file's second line is joined to
        // them.
        const size_t line = text->find('\n');
        text->insert(line == std::string::npos ? text->size() : line + 1, defines);
    }

    GLuint vs = Compile(GL_VERTEX_SHADER, vertexText);
    Check(vs, "VERTEX");
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentText);
    Check(fs, "FRAGMENT");
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    Check(id, "PROGRAM");
    // Deleting an attached shader only marks it; GL keeps it until the program itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
}

// The text in type chooses the query: exactly "PROGRAM" reads the link status, anything else the
// compile status. Logs longer than the 1024-byte buffer are cut, with the terminator kept.
bool Shader::Check(GLuint object, const char* type)
{
    static const char* kSeparator = "\n -- --------------------------------------------------- -- ";
    GLint success = 0;
    GLchar log[1024] = {};
    if (std::string(type) == "PROGRAM")
    {
        glGetProgramiv(object, GL_LINK_STATUS, &success);
        if (!success)
        {
            glGetProgramInfoLog(object, sizeof log, nullptr, log);
            std::cout << "PROGRAM LINKING ERROR " << type << "\n" << log << kSeparator << std::endl;
        }
    }
    else
    {
        glGetShaderiv(object, GL_COMPILE_STATUS, &success);
        if (!success)
        {
            glGetShaderInfoLog(object, sizeof log, nullptr, log);
            std::cout << "SHADER COMPILATION ERROR " << type << "\n" << log << kSeparator << std::endl;
        }
    }
    return success != 0;
}

void Shader::Use() const
{
    if (s_currentProgram != id)
    {
        glUseProgram(id);
        s_currentProgram = id;
    }
}

GLuint Shader::CurrentProgram()
{
    return s_currentProgram;
}
// Clears the record and GL's own binding together, so the two agree and the next Use of a real
// program binds it again.
void Shader::ForgetCurrentProgram()
{
    s_currentProgram = 0;
    glUseProgram(0);
}

// glUniform writes to the current program, hence Use first, here and in the other setters. A name
// the program lacks gives location -1, which GL ignores without an error.
void Shader::SetInt(const std::string& name, int value) const
{
    Use();
    glUniform1i(glGetUniformLocation(id, name.c_str()), value);
}

void Shader::SetFloat(const std::string& name, float value) const
{
    Use();
    glUniform1f(glGetUniformLocation(id, name.c_str()), value);
}

void Shader::SetVec2(const std::string& name, const Vec2& v) const
{
    Use();
    glUniform2f(glGetUniformLocation(id, name.c_str()), v.x, v.y);
}

void Shader::SetVec3(const std::string& name, const Vec3& v) const
{
    Use();
    glUniform3f(glGetUniformLocation(id, name.c_str()), v.x, v.y, v.z);
}

void Shader::SetVec4(const std::string& name, const Vec4& v) const
{
    Use();
    glUniform4f(glGetUniformLocation(id, name.c_str()), v.x, v.y, v.z, v.w);
}

// Matrices are stored row by row, hence the transpose flag.
void Shader::SetMat3(const std::string& name, const Mat3& m) const
{
    Use();
    glUniformMatrix3fv(glGetUniformLocation(id, name.c_str()), 1, GL_TRUE, m.m);
}

void Shader::SetMat4(const std::string& name, const Mat4& m) const
{
    Use();
    glUniformMatrix4fv(glGetUniformLocation(id, name.c_str()), 1, GL_TRUE, m.m);
}
