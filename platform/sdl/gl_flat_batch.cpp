#include "platform/sdl/gl_flat_batch.h"

#include <cstddef>
#include <glm/common.hpp>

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

bool FlatBatch::Bounds::near(const Bounds& other) const {
  // Within a pixel counts: two rectangles that only meet share no pixel, but the margin keeps
  // rounding from ever deciding it.
  return lo.x < other.hi.x + 1 && other.lo.x < hi.x + 1 && lo.y < other.hi.y + 1 &&
         other.lo.y < hi.y + 1;
}

void FlatBatch::join(const Bounds& screen) {
  joined_.clear();
  order_.clear();
  next_.assign(draws_.size(), -1);
  for (size_t i = 0; i < draws_.size(); ++i) {
    const Draw& d = draws_[i];
    if (d.count == 0) continue;
    Bounds b{eng::Vec2(vertices_[d.first].position), eng::Vec2(vertices_[d.first].position)};
    for (GLsizei v = d.first; v < d.first + d.count; ++v) {
      b.lo = glm::min(b.lo, eng::Vec2(vertices_[v].position));
      b.hi = glm::max(b.hi, eng::Vec2(vertices_[v].position));
    }
    if (b.hi.x <= screen.lo.x || b.lo.x >= screen.hi.x || b.hi.y <= screen.lo.y ||
        b.lo.y >= screen.hi.y)
      continue;  // not a pixel on the screen
    // It must come after every draw it comes near; past the others it may move freely. It joins
    // the first draw in its state beyond the last one it comes near, or else goes out on its
    // own right there, as early as it may, where later runs can still join the draws after it.
    size_t after = 0;
    for (size_t k = order_.size(); k > 0 && !after; --k)
      if (joined_[static_cast<size_t>(order_[k - 1])].bounds.near(b)) after = k;
    size_t k = after;
    while (k < order_.size() && (joined_[static_cast<size_t>(order_[k])].texture != d.texture ||
                                 joined_[static_cast<size_t>(order_[k])].blend != d.blend))
      ++k;
    const int index = static_cast<int>(i);
    if (k < order_.size()) {
      Joined& into = joined_[static_cast<size_t>(order_[k])];
      next_[static_cast<size_t>(into.tail)] = index;
      into.tail = index;
      into.bounds = {glm::min(into.bounds.lo, b.lo), glm::max(into.bounds.hi, b.hi)};
    } else {
      joined_.push_back({d.texture, d.blend, b, index, index});
      order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(after),
                    static_cast<int>(joined_.size() - 1));
    }
  }
  // The vertices again, each joined draw's runs one after another.
  arranged_.clear();
  arrangedDraws_.clear();
  for (int j : order_) {
    const Joined& group = joined_[static_cast<size_t>(j)];
    const auto first = static_cast<GLsizei>(arranged_.size());
    for (int m = group.head; m >= 0; m = next_[static_cast<size_t>(m)]) {
      const Draw& run = draws_[static_cast<size_t>(m)];
      arranged_.insert(arranged_.end(), vertices_.begin() + run.first,
                       vertices_.begin() + run.first + run.count);
    }
    arrangedDraws_.push_back(
        {group.texture, group.blend, first, static_cast<GLsizei>(arranged_.size()) - first});
  }
  vertices_.swap(arranged_);
  draws_.swap(arrangedDraws_);
}

void FlatBatch::flushOnScreen(eng::Vec2 screen) {
  join({eng::Vec2(0), screen});
  flush();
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
