// plain-gl: the game's own frame drawn plainly, the baseline the window's renderer is measured
// against. It reads a frame the window recorded (closet --record-frame FILE) and draws the same
// geometry and UI quads from static buffers made once, the 3D through the game's own lit shaders
// (recorded with the frame) on the values they read, in the fewest draws the picture allows: the
// opaque 3D in one draw per program, texture and culling, everything after it in the recorded
// order with neighbours in the same state joined; opaque where the game drew opaque. Only the
// GPU's work is left: no scene, no UI tree, nothing uploaded per frame. The window's pacing and
// --report lines are minimal-gl's.
//
//   plain-gl FRAME [--frames N] [--report] [--screenshot FILE] [--difference FILE]
//
// It draws N frames (default 1) and quits. Its first frame is compared with the picture the game
// drew (kept in the recording): the PSNR and how many pixels differ are printed; --screenshot
// writes the first frame as a PNG, --difference the game's picture dimmed with the pixels that
// differ in red.

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "bench/baseline_report.h"
#include "platform/sdl/recorded_frame.h"

namespace rec = sdl::recorded;

namespace {

constexpr const char* kHeader = "#version 300 es\nprecision highp float;\n";

constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec4 aClip;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = aClip;
})";

constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); })";

/// A program of `vertex` and `fragment`, each preceded by `header` (may be empty).
GLuint program(const char* header, const char* vertex, const char* fragment) {
  const GLuint p = glCreateProgram();
  for (auto [kind, body] : {std::pair{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, fragment}}) {
    const GLuint s = glCreateShader(kind);
    const char* parts[] = {header, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    glAttachShader(p, s);
    glDeleteShader(s);
  }
  glLinkProgram(p);
  glUseProgram(p);
  glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
  return p;
}

/// The recorded file, read front to back.
struct Reader {
  std::vector<char> bytes;
  size_t at = 0;
  bool failed = false;

  template <typename T>
  void read(T* out, size_t count = 1) {
    const size_t size = count * sizeof(T);
    if (at + size > bytes.size()) {
      failed = true;
      return;
    }
    std::memcpy(static_cast<void*>(out), bytes.data() + at, size);
    at += size;
  }
  template <typename T>
  std::vector<T> vector(size_t count) {
    std::vector<T> out(count <= bytes.size() ? count : 0);
    read(out.data(), out.size());
    if (out.size() != count) failed = true;
    return out;
  }
};

using FlatVertex = rec::FlatVertex;

/// One draw of the plain frame: a range of the lit indices or of the flat vertices.
struct Draw {
  bool lit, blend, depthTest, depthWrite, cull;
  GLuint program;  ///< lit draws: the game's lit program this one is made from
  GLuint texture;  ///< the plain program's
  GLsizei first = 0, count = 0;
  auto state() const { return std::tie(lit, blend, depthTest, depthWrite, cull, program, texture); }
};

struct Frame {
  int width = 0, height = 0;
  float clearColor[4] = {};
  std::vector<std::uint8_t> picture;  ///< the game's, top row first
  std::vector<std::uint8_t> lit;      ///< litVertexBytes each, as the lit programs read them
  std::uint32_t litVertexBytes = 0;
  std::vector<rec::Attribute> attributes;
  std::vector<GLuint> programs;  ///< the game's lit programs, built here
  float viewProjection[16] = {};
  std::vector<std::uint32_t> indices;
  std::vector<FlatVertex> flat;
  std::vector<Draw> draws;
};

/// Uploads the recorded textures; the recording's names to ours in `names`.
void readTextures(Reader& in, std::uint32_t count, std::map<std::uint32_t, GLuint>& names) {
  for (std::uint32_t i = 0; i < count && !in.failed; ++i) {
    rec::Texture t{};
    in.read(&t);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::uint32_t level = 0; level < t.levels && !in.failed; ++level) {
      std::uint32_t side[2] = {};
      in.read(side, 2);
      const auto texels = in.vector<std::uint8_t>(static_cast<size_t>(side[0]) * side[1] * 4);
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8,
                   static_cast<GLsizei>(side[0]), static_cast<GLsizei>(side[1]), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t.levels) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t.wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.magFilter);
    names[t.id] = id;
  }
}

/// Reads the recording and lays its draws out plainly: the leading opaque 3D (depth tested and
/// written, unblended, so its order cannot show) gathered into one draw per state, mirrored
/// triangles turned round so that one winding serves all; every later draw in its order,
/// joined with the one before it when their states are the same.
bool readFrame(const char* file, Frame& frame) {
  std::ifstream stream(file, std::ios::binary);
  Reader in{{std::istreambuf_iterator<char>(stream), {}}};
  const size_t magic = std::strlen(rec::kMagic);
  if (in.bytes.size() < magic || std::memcmp(in.bytes.data(), rec::kMagic, magic) != 0) {
    std::fprintf(stderr, "plain-gl: %s is not a recorded frame (closet --record-frame)\n", file);
    return false;
  }
  in.at = magic;
  rec::Header header{};
  in.read(&header);
  frame.width = static_cast<int>(header.width);
  frame.height = static_cast<int>(header.height);
  std::memcpy(frame.clearColor, header.clearColor, sizeof frame.clearColor);
  frame.picture = in.vector<std::uint8_t>(static_cast<size_t>(header.width) * header.height * 4);
  frame.litVertexBytes = header.litVertexBytes;
  frame.attributes = in.vector<rec::Attribute>(header.attributes);
  for (std::uint32_t i = 0; i < header.programs && !in.failed; ++i) {
    std::uint32_t lengths[2] = {};
    in.read(lengths, 2);
    const auto vertex = in.vector<char>(lengths[0]), fragment = in.vector<char>(lengths[1]);
    frame.programs.push_back(program("", std::string(vertex.begin(), vertex.end()).c_str(),
                                     std::string(fragment.begin(), fragment.end()).c_str()));
  }
  std::map<std::uint32_t, GLuint> names;
  readTextures(in, header.textures, names);

  // The opaque 3D by state, drawn before everything after it.
  std::map<std::tuple<bool, GLuint, GLuint>, std::vector<std::uint32_t>> opaque;
  const auto drawOpaque = [&] {
    for (auto& [state, list] : opaque) {
      frame.draws.push_back({true, false, true, true, std::get<0>(state), std::get<1>(state),
                             std::get<2>(state), static_cast<GLsizei>(frame.indices.size()),
                             static_cast<GLsizei>(list.size())});
      frame.indices.insert(frame.indices.end(), list.begin(), list.end());
    }
    opaque.clear();
  };
  bool leading = true;
  for (std::uint32_t i = 0; i < header.draws && !in.failed; ++i) {
    rec::Draw d{};
    in.read(&d);
    const bool lit = d.kind == rec::kLit;
    const GLuint litProgram =
        lit && d.program < frame.programs.size() ? frame.programs[d.program] : 0;
    Draw draw{lit,
              d.blend != 0,
              d.depthTest != 0,
              d.depthWrite != 0,
              lit && d.cull != 0,
              litProgram,
              d.texture ? names[d.texture] : 0};
    std::vector<std::uint32_t> indices;
    if (lit) {
      // Every lit draw of a frame is seen through the one camera.
      std::memcpy(frame.viewProjection, d.viewProjection, sizeof frame.viewProjection);
      const auto base = static_cast<std::uint32_t>(
          frame.lit.size() / std::max<std::uint32_t>(header.litVertexBytes, 1));
      const auto bytes =
          in.vector<std::uint8_t>(static_cast<size_t>(d.vertices) * header.litVertexBytes);
      frame.lit.insert(frame.lit.end(), bytes.begin(), bytes.end());
      indices = in.vector<std::uint32_t>(d.indices);
      for (size_t t = 0; t + 2 < indices.size(); t += 3)
        if (d.frontFace == GL_CCW) std::swap(indices[t + 1], indices[t + 2]);
      for (std::uint32_t& index : indices) index += base;
      leading = leading && !draw.blend && draw.depthTest && draw.depthWrite;
      if (leading) {
        auto& into = opaque[{draw.cull, draw.program, draw.texture}];
        into.insert(into.end(), indices.begin(), indices.end());
        continue;
      }
    }
    leading = false;
    drawOpaque();
    if (lit) {
      draw.first = static_cast<GLsizei>(frame.indices.size());
      draw.count = static_cast<GLsizei>(indices.size());
      frame.indices.insert(frame.indices.end(), indices.begin(), indices.end());
    } else {
      draw.first = static_cast<GLsizei>(frame.flat.size());
      draw.count = static_cast<GLsizei>(d.vertices);
      for (const FlatVertex& v : in.vector<FlatVertex>(d.vertices)) frame.flat.push_back(v);
    }
    // Ranges follow on from each other, so a draw in the state of the one before it joins it.
    if (!frame.draws.empty() && frame.draws.back().state() == draw.state() &&
        frame.draws.back().first + frame.draws.back().count == draw.first)
      frame.draws.back().count += draw.count;
    else
      frame.draws.push_back(draw);
  }
  drawOpaque();
  if (in.failed) {
    std::fprintf(stderr, "plain-gl: %s ends before its last draw\n", file);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* file = nullptr;
  const char* screenshot = nullptr;
  const char* difference = nullptr;
  int frames = 1;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
      screenshot = argv[++i];
    else if (!std::strcmp(argv[i], "--difference") && i + 1 < argc)
      difference = argv[++i];
    else if (!std::strcmp(argv[i], "--report"))
      report = true;
    else
      file = argv[i];
  }
  if (!file) return std::fprintf(stderr, "usage: plain-gl FRAME [--frames N] [--report]\n"), 2;
  // The recording is read before the window opens only to learn its size.
  std::ifstream sizeProbe(file, std::ios::binary);
  char head[sizeof rec::kMagic - 1 + sizeof(rec::Header)] = {};
  sizeProbe.read(head, sizeof head);
  rec::Header header{};
  std::memcpy(&header, head + sizeof rec::kMagic - 1, sizeof header);

  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "%s\n", SDL_GetError()), 2;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window =
      SDL_CreateWindow("plain-gl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       header.width ? static_cast<int>(header.width) : 540,
                       header.height ? static_cast<int>(header.height) : 960, SDL_WINDOW_OPENGL);
  if (!window || !SDL_GL_CreateContext(window))
    return std::fprintf(stderr, "%s\n", SDL_GetError()), 2;
  SDL_GL_SetSwapInterval(1);

  Frame frame;
  if (!readFrame(file, frame)) return 2;
  const GLuint flat = program(kHeader, kFlatVertex, kFlatFragment);
  for (GLuint lit : frame.programs) {
    glUseProgram(lit);
    glUniformMatrix4fv(glGetUniformLocation(lit, "uViewProjection"), 1, GL_FALSE,
                       frame.viewProjection);
    glUniform1i(glGetUniformLocation(lit, "uTexture"), 0);
  }

  GLuint arrays[2] = {}, buffers[3] = {};
  glGenVertexArrays(2, arrays);
  glGenBuffers(3, buffers);
  const auto attribute = [](GLuint at, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  glBindVertexArray(arrays[0]);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.lit.size()), frame.lit.data(),
               GL_STATIC_DRAW);
  for (const rec::Attribute& a : frame.attributes)
    attribute(a.location, static_cast<GLint>(a.components),
              static_cast<GLsizei>(frame.litVertexBytes), a.offset);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(frame.indices.size() * sizeof(std::uint32_t)),
               frame.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(arrays[1]);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.flat.size() * sizeof(FlatVertex)),
               frame.flat.data(), GL_STATIC_DRAW);
  attribute(0, 4, sizeof(FlatVertex), offsetof(FlatVertex, clip));
  attribute(2, 2, sizeof(FlatVertex), offsetof(FlatVertex, uv));
  attribute(3, 4, sizeof(FlatVertex), offsetof(FlatVertex, color));
  glBindVertexArray(0);
  glFrontFace(GL_CW);
  glDepthFunc(GL_LEQUAL);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  size_t litTriangles = 0;
  for (const Draw& d : frame.draws) litTriangles += d.lit ? static_cast<size_t>(d.count) / 3 : 0;
  std::fprintf(stderr, "plain-gl: %zu draws, %zu lit triangles, %zu flat ones\n",
               frame.draws.size(), litTriangles, frame.flat.size() / 3);

  int drawn = 0;
  const auto draw = [&] {
    glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor[0], frame.clearColor[1], frame.clearColor[2],
                 frame.clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    for (const Draw& d : frame.draws) {
      (d.blend ? glEnable : glDisable)(GL_BLEND);
      (d.depthTest ? glEnable : glDisable)(GL_DEPTH_TEST);
      (d.cull ? glEnable : glDisable)(GL_CULL_FACE);
      glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
      glUseProgram(d.lit ? d.program : flat);
      if (d.texture) glBindTexture(GL_TEXTURE_2D, d.texture);
      glBindVertexArray(arrays[d.lit ? 0 : 1]);
      if (d.lit)
        glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(d.first) * 4));
      else
        glDrawArrays(GL_TRIANGLES, d.first, d.count);
    }
    if (drawn == 0) {
      // The first frame against the game's.
      const size_t row = static_cast<size_t>(frame.width) * 4;
      std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(frame.height)), mine(bottomUp);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
      for (int y = 0; y < frame.height; ++y)
        std::memcpy(&mine[row * static_cast<size_t>(y)],
                    &bottomUp[row * static_cast<size_t>(frame.height - 1 - y)], row);
      double sum = 0;
      long differ = 0;
      int most = 0;
      std::vector<std::uint8_t> shown(mine.size(), 255);
      for (size_t p = 0; p + 3 < mine.size(); p += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
          const int d = std::abs(int(mine[p + c]) - int(frame.picture[p + c]));
          sum += d * d;
          worst = std::max(worst, d);
          shown[p + c] = static_cast<std::uint8_t>(frame.picture[p + c] / 4);
        }
        differ += worst > 0;
        most = std::max(most, worst);
        if (worst > 0) shown[p] = 255, shown[p + 1] = shown[p + 2] = 0;
      }
      const double mse = sum / (static_cast<double>(mine.size()) * 3 / 4);
      std::fprintf(stderr,
                   "plain-gl: against the game's picture: PSNR %.1f dB, %ld of %d pixels differ "
                   "(by at most %d)\n",
                   mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse), differ,
                   frame.width * frame.height, most);
      if (screenshot && !stbi_write_png(screenshot, frame.width, frame.height, 4, mine.data(),
                                        static_cast<int>(row)))
        std::fprintf(stderr, "plain-gl: cannot write %s\n", screenshot);
      if (difference && !stbi_write_png(difference, frame.width, frame.height, 4, shown.data(),
                                        static_cast<int>(row)))
        std::fprintf(stderr, "plain-gl: cannot write %s\n", difference);
    }
    SDL_GL_SwapWindow(window);
    if (drawn++ == 0 && report) std::fprintf(stderr, "plain-gl: first frame shown\n");
  };

  bool quit = false;
  SDL_Event e;
  while (drawn < frames && !quit) {
    const Uint64 start = SDL_GetTicks64();
    while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
    draw();
    // Without vsync (Xvfb) the swap returns at once: keep to 60 frames a second all the same.
    if (const Uint64 took = SDL_GetTicks64() - start; took < 16) SDL_Delay(16 - took);
  }
  if (report) baseline::printReport("plain-gl", drawn);
  SDL_Quit();
  return 0;
}
