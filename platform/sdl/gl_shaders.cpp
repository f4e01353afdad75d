#include "platform/sdl/gl_shaders.h"

#include <vector>

namespace sdl::gl {
namespace {

// Soft daylight: a hemisphere ambient (a warm sky above, a cooler floor bounce below) and one
// key light from above and from the player's side (the camera looks along +z, so the player's
// side is -z), slightly from the right: shelf tops read brightest, fronts a little less, sides
// and undersides darker, so boxes keep their shape without shadows.
//
// The contact shadow in a room's creases (occlusion_box.h): each instance carries its
// model-to-room transform (three rows) and the room's half size with its open sides. A wall
// darkens the surfaces that meet it (not those that face it: a wall does not shadow itself),
// within kReach of it, so a floor darkens along the back wall and a back wall under the shelf
// above. The distances to the walls are linear in the position, so the vertex stage hands them
// on and the fragments get them exact, however large the triangle; an open side, or an instance
// with no room (a zero size), is kFar away.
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
layout(location = 12) in vec4 aRoomRow0;
layout(location = 13) in vec4 aRoomRow1;
layout(location = 14) in vec4 aRoomRow2;
layout(location = 15) in vec4 aRoom;  // half size; w: 1 open top, + 2 open front
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vBelow;   // to the floor, the left wall and the front, in room units
out vec3 vAbove;   // to the ceiling, the right wall and the back
out vec3 vAcross;  // how much each pair of walls may shade this surface
flat out vec4 vMaterialColor;
const float kFar = 1000.0;
void toRoom() {
  vec3 halfSize = aRoom.xyz;
  if (min(halfSize.x, min(halfSize.y, halfSize.z)) <= 0.0) {
    vBelow = vAbove = vec3(kFar);
    vAcross = vec3(0.0);
    return;
  }
  vec4 p4 = vec4(aPosition, 1.0);
  vec3 p = vec3(dot(aRoomRow0, p4), dot(aRoomRow1, p4), dot(aRoomRow2, p4));
  vBelow = halfSize + p;
  vAbove = halfSize - p;
  if (mod(aRoom.w, 2.0) >= 1.0) vAbove.y = kFar;  // open top
  if (aRoom.w >= 2.0) vBelow.z = kFar;            // open front
  vec3 n = vec3(dot(aRoomRow0.xyz, aNormal), dot(aRoomRow1.xyz, aNormal),
                dot(aRoomRow2.xyz, aNormal));
  vAcross = length(n) > 0.0 ? 1.0 - abs(normalize(n)) : vec3(0.0);
}
void main() {
  vNormal = aNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  vMaterialColor = aMaterialColor;
  toRoom();
  gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Without TEXTURED the material has no picture: the fragment reads no texture at all (the
// picture of a plain white texture would multiply by exactly 1).
constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vBelow;
in vec3 vAbove;
in vec3 vAcross;
flat in vec4 vMaterialColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
out vec4 outColor;
const vec3 kTowardLight = normalize(vec3(0.3, 1.0, -0.6));
const vec3 kSky = vec3(0.74, 0.72, 0.7);
const vec3 kGround = vec3(0.54, 0.52, 0.56);
const vec3 kSun = vec3(0.4, 0.38, 0.34);
const float kReach = 0.6;     // how far from a wall its shadow reaches, in room units
const float kStrength = 0.3;  // how dark the deepest crease gets
float occlusion() {
  vec3 gap = min(vBelow, vAbove);
  if (min(gap.x, min(gap.y, gap.z)) < -0.05) return 1.0;  // in a wall, or out of the room
  vec3 shade = kStrength * (1.0 - smoothstep(0.0, kReach, max(gap, 0.0))) * vAcross;
  return (1.0 - shade.x) * (1.0 - shade.y) * (1.0 - shade.z);
}
void main() {
  vec4 base = vMaterialColor * vColor;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
  vec3 light = kSky;  // a mesh without normals takes the sky's light
  if (length(vNormal) > 0.0) {
    vec3 n = normalize(vNormal);
    light = mix(kGround, kSky, 0.5 + 0.5 * n.y) + kSun * max(dot(n, kTowardLight), 0.0);
  }
  outColor = vec4(base.rgb * min(light * occlusion(), vec3(1.0)), base.a);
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
