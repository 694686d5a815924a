/*
 * Builds an off-screen target from a description, binds and clears it for a pass, and returns its
 * GL names at the end. The constructor needs a current context and leaves framebuffer 0 and no 2-D
 * texture bound. Each object owns its names alone: moving hands them over and zeroes the source,
 * so they are deleted once. Release asks the game window whether the context still exists before
 * it touches GL.
 */
#include "Engine/Graphics/Device/RenderBuffer.h"

#include <utility>

#include "Engine/Graphics/Device/GameWindow.h"

bool RenderBuffer::UsesMipmaps(GLenum minFilter)
{
    return minFilter == GL_NEAREST_MIPMAP_NEAREST || minFilter == GL_LINEAR_MIPMAP_NEAREST ||
           minFilter == GL_NEAREST_MIPMAP_LINEAR || minFilter == GL_LINEAR_MIPMAP_LINEAR;
}

RenderBuffer::RenderBuffer(int width, int height, const RenderBufferDesc& d)
    : desc(d), texWidth(width), texHeight(height), rbWidth(width), rbHeight(height)
{
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(desc.filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(desc.wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(desc.wrap));
    // Float depth needs a sized internal format to keep 32-bit precision. Other descriptions use
    // the pixel format for both, so GL_RGBA stays GL_RGBA.
    GLenum internal = desc.format == GL_DEPTH_COMPONENT && desc.type == GL_FLOAT ? GL_DEPTH_COMPONENT32F : desc.format;
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), width, height, 0, desc.format, desc.type, nullptr);
    // Smaller levels only for a filter that reads them: the 8192-square shadow
    // depth target samples level 0 alone, and a chain would add a third to it.
    if (UsesMipmaps(desc.filter))
        glGenerateMipmap(GL_TEXTURE_2D);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, desc.attachment, GL_TEXTURE_2D, texture, 0);
    if (!desc.readBuffer)
        glReadBuffer(GL_NONE);
    // A depth-only target has no colour image to write or read; with both buffers set to GL_NONE
    // the framebuffer can be complete without one.
    if (!desc.drawBuffer)
        glDrawBuffer(GL_NONE);
    if (desc.useRenderbuffer)
    {
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, desc.rbFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, desc.rbAttachment, GL_RENDERBUFFER, renderbuffer);
    }
    // Only a colour attachment can be a draw buffer; naming a depth one is an error.
    if (desc.attachment >= GL_COLOR_ATTACHMENT0 && desc.attachment <= GL_COLOR_ATTACHMENT15)
        glDrawBuffer(desc.attachment);
    glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

RenderBuffer::~RenderBuffer()
{
    Release();
}

// The member defaults start this object with zero names, so the Release inside the assignment has
// nothing to delete.
RenderBuffer::RenderBuffer(RenderBuffer&& o) noexcept
{
    *this = std::move(o);
}

RenderBuffer& RenderBuffer::operator=(RenderBuffer&& o) noexcept
{
    if (this != &o)
    {
        // Frees this target's own objects before their names are overwritten, as nothing else
        // holds them. The self-check above keeps a self-move from deleting what it should keep.
        Release();
        desc = o.desc;
        texture = std::exchange(o.texture, 0);
        renderbuffer = std::exchange(o.renderbuffer, 0);
        framebuffer = std::exchange(o.framebuffer, 0);
        texWidth = o.texWidth, texHeight = o.texHeight, rbWidth = o.rbWidth, rbHeight = o.rbHeight;
    }
    return *this;
}

// The second test covers a target destroyed before GLEW has loaded its function pointers, when
// glDeleteFramebuffers is still null.
void RenderBuffer::Release()
{
    // Once the context is gone its objects went with it; GL may not be called then.
    if (!GameWindow::Instance().contextReady || !glDeleteFramebuffers)
    {
        framebuffer = texture = renderbuffer = 0;
        return;
    }
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    if (texture)
        glDeleteTextures(1, &texture);
    if (renderbuffer)
        glDeleteRenderbuffers(1, &renderbuffer);
    framebuffer = texture = renderbuffer = 0;
}

bool RenderBuffer::IsComplete() const
{
    // The status query works on the bound framebuffer, so the current binding is saved and put
    // back; the check can then run in the middle of a pass.
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev));
    return ok;
}

void RenderBuffer::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLbitfield mask = 0;
    if (desc.drawBuffer)
        mask |= GL_COLOR_BUFFER_BIT;
    if (desc.clearDepth)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (desc.clearStencil)
        mask |= GL_STENCIL_BUFFER_BIT;
    // glClear obeys the write masks but not the viewport. Colour and depth writes must therefore
    // be on when Bind is called, and the colour mask may only be switched off after the clear.
    glClear(mask);
    glViewport(0, 0, texWidth, texHeight);
    if (!desc.drawBuffer)
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}
