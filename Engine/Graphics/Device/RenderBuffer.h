#pragma once
#include <GL/glew.h>

// Settings of an off-screen target.
struct RenderBufferDesc
{
    GLenum wrap = GL_REPEAT;
    GLenum filter = GL_LINEAR;
    GLenum format = GL_RGBA; // internal and pixel format
    GLenum type = GL_UNSIGNED_BYTE;
    GLenum attachment = GL_COLOR_ATTACHMENT0;
    GLenum rbAttachment = GL_DEPTH_STENCIL_ATTACHMENT;
    GLenum rbFormat = GL_DEPTH24_STENCIL8;
    bool useRenderbuffer = true;
    bool readBuffer = true;
    bool drawBuffer = true;
    bool clearDepth = true;
    bool clearStencil = true;
};

// A framebuffer with one texture attachment and an optional renderbuffer.
// Created once; never resized.
class RenderBuffer
{
public:
    RenderBuffer() = default;
    RenderBuffer(int width, int height, const RenderBufferDesc& desc);
    ~RenderBuffer();
    RenderBuffer(const RenderBuffer&) = delete;
    RenderBuffer& operator=(const RenderBuffer&) = delete;
    RenderBuffer(RenderBuffer&& other) noexcept;
    RenderBuffer& operator=(RenderBuffer&& other) noexcept;

    // Binds, clears what the description asks for and sets the viewport.
    // A target without a draw buffer leaves the colour mask off; the caller restores it.
    void Bind() const;
    // Deletes the GL objects (while the context exists).
    void Release();
    bool IsComplete() const;
    // True for the minifying filters that sample smaller levels.
    static bool UsesMipmaps(GLenum minFilter);

    RenderBufferDesc desc;
    GLuint texture = 0;
    GLuint renderbuffer = 0;
    GLuint framebuffer = 0;
    int texWidth = 0, texHeight = 0;
    int rbWidth = 0, rbHeight = 0;
};
