#include "platform/sdl/gl_shaders.h"

#include <vector>

namespace sdl::gl {
namespace {

// The light comes from above and from the player's side (the camera looks along +z, so the
// player's side is -z), slightly from the right: shelf tops read brightest, fronts a little
// less, sides darker, so boxes keep their shape without shadows.
//
// A node's transforms and its material's colour come per instance (gl_mesh_pass.h); the colour
// reaches the fragments as a flat varying, the very same value, so nothing the fragment stage
// reads changes from one draw to the next (under Mesa's software renderer each change of a
// fragment-stage uniform is stored again in every screen tile the draw touches).
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec4 aMaterialColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vMaterialColor;
void main() {
  vNormal = aNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  vMaterialColor = aMaterialColor;
  gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Without TEXTURED the material has no picture: the fragment reads no texture at all (the
// picture of a plain white texture would multiply by exactly 1).
constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vMaterialColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
out vec4 outColor;
const vec3 kTowardLight = normalize(vec3(0.3, 1.0, -0.6));
const float kAmbient = 0.45;
const float kDiffuse = 0.6;
void main() {
  vec4 base = vMaterialColor * vColor;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
  float n = length(vNormal) > 0.0 ? max(dot(normalize(vNormal), kTowardLight), 0.0) : 1.0;
  outColor = vec4(base.rgb * min(kAmbient + kDiffuse * n, 1.0), base.a);
}
)";

constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint compile(GLenum kind, const char* defines, const char* body, const char* name,
               std::string* error) {
  const GLuint shader = glCreateShader(kind);
  const char* parts[] = {kShaderHeader, defines, body};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  if (error) *error = std::string(name) + " shader does not compile: " + infoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

/// Links the two stages, both preceded by `defines`, into a program with its sampler (if it has
/// one) on texture unit 0; 0 on failure.
GLuint link(const char* defines, const char* vertex, const char* fragment, const char* name,
            std::string* error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, defines, vertex, name, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, defines, fragment, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  // The compiler keeps its built-in functions' code for the next compile: several megabytes in
  // Mesa, held for the whole run though a run builds only three programs. Rebuilding them for
  // the next program costs a few milliseconds, once.
  glReleaseShaderCompiler();
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error) *error = std::string(name) + " program does not link: " + infoLog(program, true);
    glDeleteProgram(program);
    return 0;
  }
  glUseProgram(program);
  if (const GLint sampler = glGetUniformLocation(program, "uTexture"); sampler >= 0)
    glUniform1i(sampler, 0);
  return program;
}

void release(GLuint& program) {
  if (program) glDeleteProgram(program);
  program = 0;
}

}  // namespace

bool LitProgram::build(bool withTexture, std::string* error) {
  textured = withTexture;
  id = link(textured ? "#define TEXTURED\n" : "", kLitVertex, kLitFragment,
            textured ? "textured mesh" : "mesh", error);
  if (!id) return false;
  viewProjection = glGetUniformLocation(id, "uViewProjection");
  return true;
}

void LitProgram::destroy() { release(id); }

bool FlatProgram::build(std::string* error) {
  id = link("", kFlatVertex, kFlatFragment, "flat", error);
  if (!id) return false;
  viewProjection = glGetUniformLocation(id, "uViewProjection");
  return true;
}

void FlatProgram::destroy() { release(id); }

}  // namespace sdl::gl
