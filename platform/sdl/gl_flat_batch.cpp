#include "platform/sdl/gl_flat_batch.h"

#include <cstddef>

#include "platform/sdl/gl_shaders.h"

namespace sdl::gl {

void FlatBatch::init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto attribute = [](Attribute at, GLint size, size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(kPosition, 3, offsetof(FlatVertex, position));
  attribute(kUv, 2, offsetof(FlatVertex, uv));
  attribute(kColor, 4, offsetof(FlatVertex, color));
  // The flat program has no normals; a fixed one keeps the unused slot well defined.
  glVertexAttrib3f(kNormal, 0, 0, -1);
  glBindVertexArray(0);
}

void FlatBatch::destroy() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  vao_ = buffer_ = 0;
  vertices_.clear();
  draws_.clear();
}

void FlatBatch::use(GLuint texture, bool blend) {
  texture_ = texture;
  blend_ = blend;
}

FlatBatch::Draw& FlatBatch::current() {
  if (draws_.empty() || draws_.back().texture != texture_ || draws_.back().blend != blend_) {
    const auto first = static_cast<GLsizei>(vertices_.size());
    if (!draws_.empty() && draws_.back().count == 0)
      draws_.back() = {texture_, blend_, first, 0};
    else
      draws_.push_back({texture_, blend_, first, 0});
  }
  return draws_.back();
}

void FlatBatch::triangle(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c) {
  current().count += 3;
  vertices_.insert(vertices_.end(), {a, b, c});
}

void FlatBatch::quad(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c,
                     const FlatVertex& d) {
  current().count += 6;
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void FlatBatch::flush() {
  if (!vertices_.empty()) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Orphaning the old storage lets the driver keep drawing from it while we fill the new one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(FlatVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    bool blending = true;
    glEnable(GL_BLEND);
    for (const Draw& d : draws_) {
      if (d.count == 0) continue;
      if (d.blend != blending) {
        blending = d.blend;
        if (blending)
          glEnable(GL_BLEND);
        else
          glDisable(GL_BLEND);
      }
      glBindTexture(GL_TEXTURE_2D, d.texture);
      if (log_) log_->flatDraw(std::span(vertices_).subspan(d.first, d.count), d.texture);
      glDrawArrays(GL_TRIANGLES, d.first, d.count);
      ++counts_.draws;
      if (blending) ++counts_.blended;
    }
    glEnable(GL_BLEND);
  }
  vertices_.clear();
  draws_.clear();
}

}  // namespace sdl::gl
