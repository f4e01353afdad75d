/*
 * Captures a frame in two stages. While it is drawn, meshDraw and flatDraw copy geometry and GL
 * state into draws_ and note the programs and textures in use; write then reads back shader
 * sources and texels and joins everything into one byte string. Draws name a lit program by its
 * index in programs_ and a texture by its GL name, so those objects must still exist when write
 * runs. write also changes the context's program, bindings and enabled tests, so it belongs after
 * the frame's drawing.
 */
#include "platform/sdl/frame_recorder.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/media/mesh.h"
#include "engine/whole_file.h"
#include "platform/sdl/gl_flat_batch.h"
#include "platform/sdl/gl_mesh_cache.h"

namespace sdl {
namespace {

/// The elements of `buffer` from `first`, `count` of them, read back by mapping it.
template <typename T>
std::vector<T> readBuffer(GLuint buffer, size_t first, size_t count) {
  std::vector<T> out(count);
  // Mapping a range of length zero is a GL error, so an empty request returns early. If the
  // mapping fails, the caller still gets `count` value-initialised elements.
  if (count == 0) return out;
  // This binding point is used because it leaves the array and element buffers of the draw about
  // to be made as they are.
  glBindBuffer(GL_COPY_READ_BUFFER, buffer);
  if (const void* data =
          glMapBufferRange(GL_COPY_READ_BUFFER, static_cast<GLintptr>(first * sizeof(T)),
                           static_cast<GLsizeiptr>(count * sizeof(T)), GL_MAP_READ_BIT)) {
    std::memcpy(out.data(), data, count * sizeof(T));
    glUnmapBuffer(GL_COPY_READ_BUFFER);
  }
  glBindBuffer(GL_COPY_READ_BUFFER, 0);
  return out;
}

// Copies texels of one level of a texture, whatever its format, into the RGBA8 target drawn
// to: texelFetch gives (L, L, L, A) for a luminance-alpha texture, as sampling does. With
// uSize set it writes the texture's size instead, two bytes a side.
constexpr const char* kCopyVertex = R"(
void main() {
  gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";
// A side of 300 comes out as the bytes 44 and 1, as 44 + 256 * 1 = 300. Two bytes hold sides up to
// 65535.
constexpr const char* kCopyFragment = R"(
uniform sampler2D uTexture;
uniform int uLevel;
uniform bool uSize;
out vec4 outColor;
void main() {
  if (uSize) {
    highp ivec2 s = textureSize(uTexture, 0);
    outColor = vec4(ivec4(s.x % 256, s.x / 256, s.y % 256, s.y / 256)) / 255.0;
  } else {
    outColor = texelFetch(uTexture, ivec2(gl_FragCoord.xy), uLevel);
  }
}
)";

GLuint copyProgram() {
  const GLuint program = glCreateProgram();
  for (auto [kind, body] :
       {std::pair{GL_VERTEX_SHADER, kCopyVertex}, std::pair{GL_FRAGMENT_SHADER, kCopyFragment}}) {
    const GLuint shader = glCreateShader(kind);
    const char* parts[] = {gl::kShaderHeader, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // Only marks the shader: GL keeps it while it is attached, and it goes when the program is
    // deleted.
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  return program;
}

/// Draws the copy program into a new `width` x `height` RGBA8 target and reads it back.
std::vector<std::uint8_t> drawAndRead(int width, int height) {
  GLuint frame = 0, colour = 0;
  glGenFramebuffers(1, &frame);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, frame);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glViewport(0, 0, width, height);
  // One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole viewport. The caller
  // must already have set the copy program, its uniforms and the texture.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  std::vector<std::uint8_t> texels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(1, &colour);
  glDeleteFramebuffers(1, &frame);
  return texels;
}

template <typename T>
void append(std::string& out, const T* data, size_t count) {
  // Copies the bytes as they lie in memory, padding and byte order included, so T must be a plain
  // struct or number without pointers.
  out.append(reinterpret_cast<const char*>(data), count * sizeof(T));
}
template <typename T>
void append(std::vector<std::uint8_t>& out, const T* data, size_t count) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + count * sizeof(T));
}

/// The sources of the vertex and the fragment shader of `program`, each length first.
void appendSources(std::string& out, GLuint program) {
  GLuint shaders[2] = {};
  GLsizei count = 0;
  // GL promises no order for the attached shaders, so each is asked its kind below and put in its
  // slot.
  glGetAttachedShaders(program, 2, &count, shaders);
  std::string text[2];  // vertex, fragment
  for (GLsizei i = 0; i < count; ++i) {
    GLint kind = 0, length = 0;
    glGetShaderiv(shaders[i], GL_SHADER_TYPE, &kind);
    glGetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
    // GL's length counts the closing zero. At least one byte is reserved so that strlen below
    // finds an end even for an empty source.
    std::string source(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderSource(shaders[i], length, nullptr, source.data());
    source.resize(std::strlen(source.c_str()));
    text[kind == GL_VERTEX_SHADER ? 0 : 1] = source;
  }
  // A stage that is not attached is written with length 0.
  const std::uint32_t lengths[2] = {static_cast<std::uint32_t>(text[0].size()),
                                    static_cast<std::uint32_t>(text[1].size())};
  append(out, lengths, 2);
  out += text[0] + text[1];
}

}  // namespace

recorded::Draw FrameRecorder::stateNow(recorded::Kind kind, GLuint texture) {
  recorded::Draw d{};
  d.kind = kind;
  d.blend = glIsEnabled(GL_BLEND);
  d.depthTest = glIsEnabled(GL_DEPTH_TEST);
  GLboolean depthWrite = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
  d.depthWrite = depthWrite;
  d.cull = glIsEnabled(GL_CULL_FACE);
  glGetIntegerv(GL_FRONT_FACE, &d.frontFace);
  GLint bound = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
  const auto program = static_cast<GLuint>(bound);
  // The current program must have this uniform; without it the matrix stays all zero.
  glGetUniformfv(program, glGetUniformLocation(program, "uViewProjection"), d.viewProjection);
  if (kind == recorded::kLit) {
    const auto known = std::find(programs_.begin(), programs_.end(), program);
    // Worked out before push_back, which may invalidate the iterator. For a new program it equals
    // the old size, the very index push_back then fills.
    d.program = static_cast<std::uint32_t>(known - programs_.begin());
    if (known == programs_.end()) programs_.push_back(program);
  }
  d.texture = texture;
  // Name 0 means the draw has no texture, so there is nothing for write to read back.
  if (texture) textures_.insert(texture);
  return d;
}

void FrameRecorder::readAttributes() {
  GLint count = 0;
  glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
  for (GLuint at = 0; at < static_cast<GLuint>(count); ++at) {
    GLint enabled = 0, size = 0, divisor = 0, stride = 0;
    glGetVertexAttribiv(at, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    if (!enabled) continue;
    glGetVertexAttribiv(at, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    glGetVertexAttribiv(at, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
    glGetVertexAttribiv(at, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    void* pointer = nullptr;
    glGetVertexAttribPointerv(at, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    // With a buffer bound, the "pointer" is a byte offset. An instance is 45 floats, 180 bytes: a
    // colour pointer starting at instance 2 is 2 * 180 + 100 = 460, and 460 % 180 gives back 100,
    // its place within one instance. Instanced attributes need an explicit stride, as 0 would
    // divide by zero.
    const auto offset = reinterpret_cast<std::uintptr_t>(pointer);
    // A vertex's own values first, then its instance's (whose pointer also counts the
    // instances before this draw's first).
    attributes_.push_back(
        {at, static_cast<std::uint32_t>(size),
         static_cast<std::uint32_t>(divisor ? sizeof(eng::Vertex) + offset % stride : offset)});
  }
}

void FrameRecorder::meshDraw(const gl::GpuMesh& mesh, int submesh, GLuint texture,
                             std::span<const gl::MeshInstance> instances) {
  const gl::GpuMesh::Range range = mesh.submeshes[static_cast<size_t>(submesh)];
  const auto indices = readBuffer<std::uint32_t>(mesh.indices, static_cast<size_t>(range.first),
                                                 static_cast<size_t>(range.count));
  // A submesh without indices leaves no draw behind.
  if (indices.empty()) return;
  // Read once and written once for the whole file, so every lit draw has to share this vertex
  // layout.
  if (attributes_.empty()) readAttributes();
  // The highest index tells how many vertices to read. Reading starts at vertex 0, so the indices
  // fit the copy unchanged.
  std::uint32_t last = 0;
  for (std::uint32_t i : indices) last = std::max(last, i);
  const auto vertices = readBuffer<eng::Vertex>(mesh.vertices, 0, last + 1);
  Draw& d = draws_.emplace_back(Draw{stateNow(recorded::kLit, texture), {}, {}, {}});
  std::uint32_t count = 0;
  for (const gl::MeshInstance& instance : instances) {
    for (const eng::Vertex& v : vertices) {
      append(d.lit, &v, 1);
      append(d.lit, &instance, 1);
    }
    // Each instance has its own copy of the vertices, so its indices move up by those already
    // written: with four vertices, the second instance's index 0 becomes 4.
    for (std::uint32_t i : indices) d.indices.push_back(count + i);
    count += static_cast<std::uint32_t>(vertices.size());
  }
  d.head.vertices = count;
  d.head.indices = static_cast<std::uint32_t>(d.indices.size());
}

void FrameRecorder::flatDraw(std::span<const gl::FlatVertex> triangles, GLuint texture) {
  Draw& d = draws_.emplace_back(Draw{stateNow(recorded::kFlat, texture), {}, {}, {}});
  const glm::mat4 viewProjection = glm::make_mat4(d.head.viewProjection);
  for (const gl::FlatVertex& v : triangles) {
    // Stored in clip space with w undivided, so replaying a flat draw needs no matrix.
    const eng::Vec4 p = viewProjection * eng::Vec4(v.position, 1);
    d.flat.push_back(
        {{p.x, p.y, p.z, p.w}, {v.uv.x, v.uv.y}, {v.color.x, v.color.y, v.color.z, v.color.w}});
  }
  d.head.vertices = static_cast<std::uint32_t>(d.flat.size());
}

bool FrameRecorder::write(const std::filesystem::path& file, const eng::RgbaImage& picture,
                          std::string* error) const {
  std::string out(recorded::kMagic);
  recorded::Header header{};
  header.width = static_cast<std::uint32_t>(picture.width);
  header.height = static_cast<std::uint32_t>(picture.height);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, header.clearColor);
  // Must match what meshDraw appends for each vertex: the vertex, then its instance.
  header.litVertexBytes = sizeof(eng::Vertex) + sizeof(gl::MeshInstance);
  header.attributes = static_cast<std::uint32_t>(attributes_.size());
  header.programs = static_cast<std::uint32_t>(programs_.size());
  header.textures = static_cast<std::uint32_t>(textures_.size());
  header.draws = static_cast<std::uint32_t>(draws_.size());
  // The sections follow in a fixed order: picture, attributes, programs, textures, draws. Their
  // counts stand only in this header, so a change of order or content must be made in the reader
  // too.
  append(out, &header, 1);
  append(out, picture.pixels.data(), picture.pixels.size());
  append(out, attributes_.data(), attributes_.size());
  for (GLuint program : programs_) appendSources(out, program);

  const GLuint program = copyProgram();
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
  // Left on from the frame, any of these could blend, reject or clip the copied texels.
  for (GLenum off : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST}) glDisable(off);
  glActiveTexture(GL_TEXTURE0);
  for (GLuint id : textures_) {
    glBindTexture(GL_TEXTURE_2D, id);
    recorded::Texture t{};
    t.id = id;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &t.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t.wrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &t.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &t.magFilter);
    glUniform1i(glGetUniformLocation(program, "uSize"), 1);
    // OpenGL ES 3.0 has no call to ask a texture's size, so the shader reports it in a single
    // pixel.
    const std::vector<std::uint8_t> size = drawAndRead(1, 1);
    int width = size[0] + 256 * size[1], height = size[2] + 256 * size[3];
    const bool mipmapped = t.minFilter != GL_LINEAR && t.minFilter != GL_NEAREST;
    // Held apart because the texture's head goes into the file first, and its level count is known
    // only after the loop.
    std::string levels;
    glUniform1i(glGetUniformLocation(program, "uSize"), 0);
    // Follows GL's mip sizes, halving and rounding down but not below 1: 8 x 2 gives 4 x 1, 2 x 1
    // and 1 x 1, four levels in all. A texture filtered without mipmaps stops after level 0, and
    // one with a zero side writes none.
    for (int level = 0; width > 0 && height > 0; ++level) {
      glUniform1i(glGetUniformLocation(program, "uLevel"), level);
      const std::vector<std::uint8_t> texels = drawAndRead(width, height);
      const std::uint32_t sides[2] = {static_cast<std::uint32_t>(width),
                                      static_cast<std::uint32_t>(height)};
      append(levels, sides, 2);
      append(levels, texels.data(), texels.size());
      ++t.levels;
      if (!mipmapped || (width == 1 && height == 1)) break;
      width = std::max(1, width / 2);
      height = std::max(1, height / 2);
    }
    append(out, &t, 1);
    out += levels;
  }
  glDeleteProgram(program);
  // drawAndRead left the viewport at the size of the last level read.
  glViewport(0, 0, picture.width, picture.height);

  // Lit draws fill `lit` and `indices`, flat ones only `flat`; the empty arrays add no bytes, and
  // the head's kind and counts tell what follows.
  for (const Draw& d : draws_) {
    append(out, &d.head, 1);
    append(out, d.lit.data(), d.lit.size());
    append(out, d.flat.data(), d.flat.size());
    append(out, d.indices.data(), d.indices.size());
  }
  return eng::writeWholeFile(file, out, error);
}

}  // namespace sdl
