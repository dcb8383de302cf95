// <epoxy/gl.h> for the browser build: there is no libepoxy there; the GL functions are
// WebGL2's, declared by Emscripten's GLES 3.0 headers, and the context is always GLES 3.0
// (WebGL2). Only the web preset puts this folder on the include path.
#pragma once

#include <GLES3/gl3.h>

// Desktop-only: the renderer asks for it only on desktop GL.
#ifndef GL_TEXTURE_CUBE_MAP_SEAMLESS
#define GL_TEXTURE_CUBE_MAP_SEAMLESS 0x884F
#endif

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
