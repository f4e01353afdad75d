#pragma once
// The one place the renderer decides which GL it speaks: OpenGL ES 3.0, as Mesa, phones and
// desktop drivers all offer it. Every renderer file includes GL through this header, and every
// shader starts with kShaderHeader, so moving to another GL flavour touches only this file.
//
// The same code draws in a browser (platform/web): WebGL 2 is OpenGL ES 3.0 less a few of its
// features, which the renderer therefore never uses: texture swizzles, client-side vertex and
// index arrays (everything is drawn from buffers), mapped buffers.

#include <GLES3/gl3.h>

namespace sdl::gl {

/// Prepended to every shader: GLSL ES 3.00 with the precision a fragment shader must declare.
inline constexpr const char* kShaderHeader =
    "#version 300 es\n"
    "precision highp float;\n";

}  // namespace sdl::gl
