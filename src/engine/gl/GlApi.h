/*
 * Holds a table of OpenGL function pointers that callers use as if they were functions, as in
 * gl().BindTexture(...). The pointers start out null, so Load has to succeed before a call is made
 * through one, and the calls themselves act on whichever context is current. Four kinds of draw
 * call also have a static counting function and a private pointer of the matching type, which is
 * how drawCalls() can report a total without the callers doing anything. Callers share the one
 * table that gl() returns.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, loaded through the window's GL loader
// (SDL_GL_GetProcAddress) so nothing links against a particular GL library. The draw entry
// points go through counters, so benchmarks and tests see how many draws a frame really made.
#include <GL/glcorearb.h>

#include <cstdint>

namespace paddock {

// The pointers are public and writable, so a slot can hold either a driver function or one of the
// counting functions below; a caller cannot tell which from the type. Calling a slot that is still
// null is undefined behaviour.
class GlApi {
  public:
    using ProcLoader = void* (*)(const char* name);
    /// Loads every entry point; false (with the missing name in `missing`) when one is absent.
    bool Load(ProcLoader loader, const char** missing);

    // Selects the texture unit that later BindTexture calls act on. The number given to a sampler
    // uniform has to match: GL_TEXTURE0 goes with 0, as in GlFxaa::Draw.
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    PFNGLATTACHSHADERPROC AttachShader = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLBINDTEXTUREPROC BindTexture = nullptr;
    // A core profile context draws nothing without a vertex array bound, even when a shader reads
    // no attributes.
    PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
    PFNGLBLENDFUNCPROC BlendFunc = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    PFNGLBUFFERSUBDATAPROC BufferSubData = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLCLEARPROC Clear = nullptr;
    PFNGLCLEARCOLORPROC ClearColor = nullptr;
    PFNGLCLEARDEPTHPROC ClearDepth = nullptr;
    PFNGLCOLORMASKPROC ColorMask = nullptr;
    PFNGLCOMPILESHADERPROC CompileShader = nullptr;
    PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
    PFNGLCREATESHADERPROC CreateShader = nullptr;
    PFNGLCULLFACEPROC CullFace = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLDELETESHADERPROC DeleteShader = nullptr;
    PFNGLDELETETEXTURESPROC DeleteTextures = nullptr;
    PFNGLDELETEVERTEXARRAYSPROC DeleteVertexArrays = nullptr;
    PFNGLDEPTHFUNCPROC DepthFunc = nullptr;
    // The mask also gates Clear: while it is GL_FALSE, clearing the depth buffer has no effect, so
    // code that turns it off must turn it on again.
    PFNGLDEPTHMASKPROC DepthMask = nullptr;
    PFNGLDISABLEPROC Disable = nullptr;
    PFNGLDRAWARRAYSPROC DrawArrays = nullptr;
    PFNGLDRAWBUFFERPROC DrawBuffer = nullptr;
    PFNGLDRAWELEMENTSPROC DrawElements = nullptr;
    PFNGLDRAWELEMENTSINSTANCEDPROC DrawElementsInstanced = nullptr;
    PFNGLENABLEPROC Enable = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
    PFNGLFINISHPROC Finish = nullptr;
    PFNGLFLUSHPROC Flush = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLFRONTFACEPROC FrontFace = nullptr;
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLGENTEXTURESPROC GenTextures = nullptr;
    PFNGLGENVERTEXARRAYSPROC GenVertexArrays = nullptr;
    PFNGLGENERATEMIPMAPPROC GenerateMipmap = nullptr;
    PFNGLGETERRORPROC GetError = nullptr;
    // Lets code that runs between other draws read a binding or setting and put it back
    // afterwards, as the font pages do when they upload.
    PFNGLGETINTEGERVPROC GetIntegerv = nullptr;
    PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
    PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
    PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
    PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
    PFNGLGETSTRINGPROC GetString = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
    PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
    PFNGLMULTIDRAWELEMENTSPROC MultiDrawElements = nullptr;
    // Row alignment is 4 bytes by default, so one-byte pixels in rows 6 wide would be read as if
    // each row took 8; font pages set it to 1.
    PFNGLPIXELSTOREIPROC PixelStorei = nullptr;
    PFNGLPOLYGONOFFSETPROC PolygonOffset = nullptr;
    PFNGLREADBUFFERPROC ReadBuffer = nullptr;
    PFNGLREADPIXELSPROC ReadPixels = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample = nullptr;
    PFNGLSCISSORPROC Scissor = nullptr;
    PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
    PFNGLTEXIMAGE2DPROC TexImage2D = nullptr;
    PFNGLTEXPARAMETERIPROC TexParameteri = nullptr;
    PFNGLTEXSUBIMAGE2DPROC TexSubImage2D = nullptr;
    PFNGLUNIFORM1FPROC Uniform1f = nullptr;
    PFNGLUNIFORM1IPROC Uniform1i = nullptr;
    PFNGLUNIFORM2FPROC Uniform2f = nullptr;
    PFNGLUNIFORM3FPROC Uniform3f = nullptr;
    PFNGLUNIFORM4FPROC Uniform4f = nullptr;
    PFNGLUNIFORM4FVPROC Uniform4fv = nullptr;
    PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv = nullptr;
    PFNGLUSEPROGRAMPROC UseProgram = nullptr;
    PFNGLVERTEXATTRIBDIVISORPROC VertexAttribDivisor = nullptr;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
    PFNGLVIEWPORTPROC Viewport = nullptr;

    /// glDraw* calls made since the entry points were loaded (a multi-draw counts once).
    uint64_t drawCalls() const { return drawCalls_; }

  private:
    // Static and APIENTRY, so its address fits the public DrawArrays slot exactly; a non-static
    // member function could not be stored there.
    static void APIENTRY CountedDrawArrays(GLenum mode, GLint first, GLsizei count);
    static void APIENTRY CountedDrawElements(GLenum mode, GLsizei count, GLenum type,
                                             const void* indices);
    static void APIENTRY CountedDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type,
                                                      const void* indices, GLsizei instances);
    // Both count and indices are arrays of drawcount entries, one for each sub-draw.
    static void APIENTRY CountedMultiDrawElements(GLenum mode, const GLsizei* count, GLenum type,
                                                  const void* const* indices, GLsizei drawcount);

    // With a counting function in the public slot, the driver's own address needs a second place,
    // or there would be nothing to forward the call to. The same goes for the three pointers
    // below.
    PFNGLDRAWARRAYSPROC drawArrays_ = nullptr;
    PFNGLDRAWELEMENTSPROC drawElements_ = nullptr;
    PFNGLDRAWELEMENTSINSTANCEDPROC drawElementsInstanced_ = nullptr;
    PFNGLMULTIDRAWELEMENTSPROC multiDrawElements_ = nullptr;
    // There is no separate reset, so the figure for one frame is the difference of two readings.
    // At 10,000 draws a frame and 60 frames a second, 32 bits would wrap after about two hours.
    uint64_t drawCalls_ = 0;
};

/// The table of the current context; loaded by the renderer when it starts.
GlApi& gl();

}  // namespace paddock
