// minimal-gl: the floor the game's window is measured against. The least an SDL2 + GL ES 3.0
// program can do and still look like the game on screen: a few hundred lit triangles (a ball)
// and a textured quad, depth tested, vsync on, drawn every frame while it moves and only on
// expose or resize once it stands still, waiting on events in between.
//
//   minimal-gl [--size WxH] [--frames N] [--stay] [--report]
//
// It turns the ball for N frames (default 1), then quits, or with --stay waits for events until
// the window is closed (SIGTERM too). --report prints the lines the game's --report prints: the
// first frame shown, and at the end the frames drawn, CPU (whole process, main thread) and memory.

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/baseline_report.h"

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uTransform;
uniform float uTurn;
out vec3 vNormal;
out vec2 vUv;
void main() {
  float c = cos(uTurn), s = sin(uTurn);
  mat3 turn = mat3(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c);
  vNormal = turn * aNormal;
  vUv = aUv;
  gl_Position = uTransform * vec4(turn * aPosition, 1.0);
})";

const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uLit;
out vec4 outColor;
void main() {
  if (uLit) {
    float n = max(dot(normalize(vNormal), normalize(vec3(0.3, 1.0, -0.6))), 0.0);
    outColor = vec4(vec3(0.9, 0.5, 0.4) * (0.45 + 0.6 * n), 1.0);
  } else {
    outColor = texture(uTexture, vUv);
  }
})";

GLuint program() {
  const GLuint p = glCreateProgram();
  for (auto [kind, text] :
       {std::pair{GL_VERTEX_SHADER, kVertex}, {GL_FRAGMENT_SHADER, kFragment}}) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    glAttachShader(p, s);
    glDeleteShader(s);
  }
  glLinkProgram(p);
  return p;
}

/// Position, normal, uv per vertex: a ball of 24 x 12 quads, then the quad behind it.
std::vector<float> vertices(int& ballCount) {
  std::vector<float> v;
  const auto add = [&](float x, float y, float z, float nx, float ny, float nz, float u, float t) {
    v.insert(v.end(), {x, y, z, nx, ny, nz, u, t});
  };
  const float pi = 3.14159265f;
  const auto point = [&](int i, int j) {
    const float a = 2 * pi * i / 24, b = pi * j / 12;
    const float x = std::sin(b) * std::cos(a), y = std::cos(b), z = std::sin(b) * std::sin(a);
    add(0.5f * x, 0.5f * y, 0.5f * z, x, y, z, 0, 0);
  };
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 24; ++i)
      for (auto [di, dj] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}})
        point(i + di, j + dj);
  ballCount = static_cast<int>(v.size() / 8);
  for (auto [u, t] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}})
    add(u * 0.9f - 0.45f, t * 0.9f - 0.45f, 0.9f, 0, 0, -1, static_cast<float>(u), t);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 540, height = 960, frames = 1;
  bool stay = false, report = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      std::sscanf(argv[++i], "%dx%d", &width, &height);
    } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else {
      stay = stay || !std::strcmp(argv[i], "--stay");
      report = report || !std::strcmp(argv[i], "--report");
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "%s\n", SDL_GetError()), 2;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window =
      SDL_CreateWindow("minimal-gl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!window || !SDL_GL_CreateContext(window))
    return std::fprintf(stderr, "%s\n", SDL_GetError()), 2;
  SDL_GL_SetSwapInterval(1);

  const GLuint shader = program();
  glUseProgram(shader);
  int ballCount = 0;
  const std::vector<float> data = vertices(ballCount);
  GLuint vao = 0, buffer = 0, texture = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  for (GLuint a = 0; a < 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(static_cast<size_t>(a) * 3 * sizeof(float)));
  }
  std::vector<unsigned char> checker(64 * 64 * 4);
  for (size_t i = 0; i < checker.size(); ++i)
    checker[i] = ((i / 4 % 64 / 8 + i / 4 / 64 / 8) % 2) ? 230 : 90;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, checker.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  const float aspect = static_cast<float>(height) / static_cast<float>(width);
  const float transform[16] = {aspect, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
  glUniformMatrix4fv(glGetUniformLocation(shader, "uTransform"), 1, GL_FALSE, transform);
  glEnable(GL_DEPTH_TEST);

  int drawn = 0;
  const auto draw = [&] {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUniform1f(glGetUniformLocation(shader, "uTurn"), 0.02f * static_cast<float>(drawn));
    glUniform1i(glGetUniformLocation(shader, "uLit"), 1);
    glDrawArrays(GL_TRIANGLES, 0, ballCount);
    glUniform1i(glGetUniformLocation(shader, "uLit"), 0);
    glDrawArrays(GL_TRIANGLES, ballCount, 6);
    SDL_GL_SwapWindow(window);
    if (drawn++ == 0 && report) std::fprintf(stderr, "minimal-gl: first frame shown\n");
  };

  bool quit = false;
  SDL_Event e;
  for (; drawn < frames && !quit;) {
    const Uint64 start = SDL_GetTicks64();
    while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
    draw();
    // Without vsync (Xvfb) the swap returns at once: keep to 60 frames a second all the same.
    if (const Uint64 took = SDL_GetTicks64() - start; took < 16) SDL_Delay(16 - took);
  }
  while (stay && !quit && SDL_WaitEvent(&e)) {
    quit = e.type == SDL_QUIT;
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                      e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      draw();
  }
  if (report) baseline::printReport("minimal-gl", drawn);
  SDL_Quit();
  return 0;
}
