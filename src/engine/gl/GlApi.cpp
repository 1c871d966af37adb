/*
 * Fills a table of OpenGL entry points by asking a loader for each by name, then puts counting
 * wrappers in front of the draw functions. Callers go on using the same members, and each call
 * adds one to a shared counter before it reaches the driver. The wrappers are plain functions
 * without an object, so they find the counter and the saved driver pointers through gl(). Load
 * therefore has to be called on that one object, before anything is drawn.
 */
#include "engine/gl/GlApi.h"

#include <type_traits>

namespace paddock {

// The one table for the whole program, created at first use. Its entry points are usable only
// after Load has run.
GlApi& gl() {
    static GlApi api;
    return api;
}

// Tries every name even after a failure and returns false if one was not found. If "missing" is
// given, it receives the first absent name in the order below: with glBlitFramebuffer and
// glViewport both absent, it says glBlitFramebuffer. It is left untouched when all are found.
bool GlApi::Load(ProcLoader loader, const char** missing) {
    bool ok = true;
    auto load = [&](auto& fn, const char* name) {
        // The member's own pointer type is taken from the argument, so the cast needs no type
        // written out. The compiler cannot check that the name fits the member, so each pair below
        // must be matched by hand.
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(loader(name));
        // The flag also marks that no name has been reported yet, which keeps later failures from
        // overwriting the first.
        if (!fn && ok) {
            ok = false;
            if (missing) *missing = name;
        }
    };
    load(ActiveTexture, "glActiveTexture");
    load(AttachShader, "glAttachShader");
    load(BindBuffer, "glBindBuffer");
    load(BindFramebuffer, "glBindFramebuffer");
    load(BindRenderbuffer, "glBindRenderbuffer");
    load(BindTexture, "glBindTexture");
    load(BindVertexArray, "glBindVertexArray");
    load(BlendFunc, "glBlendFunc");
    load(BlitFramebuffer, "glBlitFramebuffer");
    load(BlendFuncSeparate, "glBlendFuncSeparate");
    load(BufferData, "glBufferData");
    load(BufferSubData, "glBufferSubData");
    load(CheckFramebufferStatus, "glCheckFramebufferStatus");
    load(Clear, "glClear");
    load(ClearColor, "glClearColor");
    load(ClearDepth, "glClearDepth");
    load(ColorMask, "glColorMask");
    load(CompileShader, "glCompileShader");
    load(CreateProgram, "glCreateProgram");
    load(CreateShader, "glCreateShader");
    load(CullFace, "glCullFace");
    load(DeleteBuffers, "glDeleteBuffers");
    load(DeleteFramebuffers, "glDeleteFramebuffers");
    load(DeleteProgram, "glDeleteProgram");
    load(DeleteRenderbuffers, "glDeleteRenderbuffers");
    load(DeleteShader, "glDeleteShader");
    load(DeleteTextures, "glDeleteTextures");
    load(DeleteVertexArrays, "glDeleteVertexArrays");
    load(DepthFunc, "glDepthFunc");
    load(DepthMask, "glDepthMask");
    load(Disable, "glDisable");
    load(DrawArrays, "glDrawArrays");
    load(DrawBuffer, "glDrawBuffer");
    load(DrawElements, "glDrawElements");
    load(DrawElementsInstanced, "glDrawElementsInstanced");
    load(Enable, "glEnable");
    load(EnableVertexAttribArray, "glEnableVertexAttribArray");
    load(Finish, "glFinish");
    load(Flush, "glFlush");
    load(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    load(FramebufferTexture2D, "glFramebufferTexture2D");
    load(FrontFace, "glFrontFace");
    load(GenBuffers, "glGenBuffers");
    load(GenFramebuffers, "glGenFramebuffers");
    load(GenRenderbuffers, "glGenRenderbuffers");
    load(GenTextures, "glGenTextures");
    load(GenVertexArrays, "glGenVertexArrays");
    load(GenerateMipmap, "glGenerateMipmap");
    load(GetError, "glGetError");
    load(GetIntegerv, "glGetIntegerv");
    load(GetProgramInfoLog, "glGetProgramInfoLog");
    load(GetProgramiv, "glGetProgramiv");
    load(GetShaderInfoLog, "glGetShaderInfoLog");
    load(GetShaderiv, "glGetShaderiv");
    load(GetString, "glGetString");
    load(GetUniformLocation, "glGetUniformLocation");
    load(LinkProgram, "glLinkProgram");
    load(MultiDrawElements, "glMultiDrawElements");
    load(PixelStorei, "glPixelStorei");
    load(PolygonOffset, "glPolygonOffset");
    load(ReadBuffer, "glReadBuffer");
    load(ReadPixels, "glReadPixels");
    load(RenderbufferStorage, "glRenderbufferStorage");
    load(RenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
    load(Scissor, "glScissor");
    load(ShaderSource, "glShaderSource");
    load(TexImage2D, "glTexImage2D");
    load(TexParameteri, "glTexParameteri");
    load(TexSubImage2D, "glTexSubImage2D");
    load(Uniform1f, "glUniform1f");
    load(Uniform1i, "glUniform1i");
    load(Uniform2f, "glUniform2f");
    load(Uniform3f, "glUniform3f");
    load(Uniform4f, "glUniform4f");
    load(Uniform4fv, "glUniform4fv");
    load(UniformMatrix4fv, "glUniformMatrix4fv");
    load(UseProgram, "glUseProgram");
    load(VertexAttribDivisor, "glVertexAttribDivisor");
    load(VertexAttribPointer, "glVertexAttribPointer");
    load(Viewport, "glViewport");
    // Every draw goes through a counter in front of the driver's entry point.
    drawArrays_ = DrawArrays;
    // The driver's pointers must be saved before the public members are replaced below, or the
    // wrappers would end up calling themselves. A repeated Load is fine in this respect, because
    // the lookups above have just put the driver's pointers back.
    drawElements_ = DrawElements;
    drawElementsInstanced_ = DrawElementsInstanced;
    multiDrawElements_ = MultiDrawElements;
    // A function that was not found stays null instead of being hidden behind a wrapper that would
    // call a null pointer.
    if (DrawArrays) DrawArrays = &CountedDrawArrays;
    if (DrawElements) DrawElements = &CountedDrawElements;
    if (DrawElementsInstanced) DrawElementsInstanced = &CountedDrawElementsInstanced;
    if (MultiDrawElements) MultiDrawElements = &CountedMultiDrawElements;
    return ok;
}

// The wrappers must keep the exact signature and APIENTRY calling convention of the entry points
// they replace, since they are stored in the same pointers. They call the saved pointer, not the
// public member, which by now leads back here.
void APIENTRY GlApi::CountedDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++gl().drawCalls_;
    gl().drawArrays_(mode, first, count);
}

void APIENTRY GlApi::CountedDrawElements(GLenum mode, GLsizei count, GLenum type,
                                         const void* indices) {
    ++gl().drawCalls_;
    gl().drawElements_(mode, count, type, indices);
}

// Counts calls, not copies: drawing 100 instances adds one.
void APIENTRY GlApi::CountedDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type,
                                                  const void* indices, GLsizei instances) {
    ++gl().drawCalls_;
    gl().drawElementsInstanced_(mode, count, type, indices, instances);
}

// Also adds one per call, whatever the drawcount: a batch of 5 index ranges raises the counter by
// 1, not 5.
void APIENTRY GlApi::CountedMultiDrawElements(GLenum mode, const GLsizei* count, GLenum type,
                                              const void* const* indices, GLsizei drawcount) {
    ++gl().drawCalls_;
    gl().multiDrawElements_(mode, count, type, indices, drawcount);
}

}  // namespace paddock
