/*
 * Draws the scene's meshes with instancing. gather() walks the active renderers, drops what is off
 * screen and splits the rest into opaque and see-through items; draw() then groups one of the two
 * lists into batches, uploads one record per item and issues one instanced call per batch. Items
 * point at matrices, materials and GPU buffers they do not own, so the scene and the mesh cache
 * must stay unchanged from gather() to the last draw(). init() has to come before draw(), and
 * blending and depth state are left to the caller.
 */
#include "platform/sdl/gl_mesh_pass.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <iterator>

#include "engine/engine.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/occlusion_box.h"
#include "engine/node.h"
#include "platform/sdl/gl_mesh_cache.h"
#include "platform/sdl/gl_shaders.h"
#include "platform/sdl/gl_textures.h"

namespace sdl::gl {
namespace {

// Serves renderers with an empty material list; items keep its address, so it has to outlive them.
const eng::Material kPlainMaterial{};

/// Whether the box from `lo` to `hi`, moved by `toClip`, lies wholly beyond one side of the view
/// (left, right, below, above, nearer than the near plane or beyond the far one): then nothing
/// of what it holds can be on screen.
bool outsideView(const eng::Mat4& toClip, eng::Vec3 lo, eng::Vec3 hi) {
  // Counts the corners beyond each side; only a side with all 8 rules the box out. Comparing with
  // w instead of dividing by it keeps corners behind the eye from being misjudged. A box near a
  // corner of the view may be kept though it is off screen, which costs only a draw.
  int beyond[6] = {0, 0, 0, 0, 0, 0};
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of the number choose hi over lo for x, y and z: corner 5 is (hi.x, lo.y,
    // hi.z).
    const eng::Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
    const eng::Vec4 c = toClip * eng::Vec4(p, 1);
    beyond[0] += c.x < -c.w;
    beyond[1] += c.x > c.w;
    beyond[2] += c.y < -c.w;
    beyond[3] += c.y > c.w;
    beyond[4] += c.z < -c.w;
    beyond[5] += c.z > c.w;
  }
  return std::find(std::begin(beyond), std::end(beyond), 8) != std::end(beyond);
}

/// The instance's way into its room: the model-to-room map's rows and the room's half size with
/// its open sides (1 for the top, 2 for the front); all zero without a room.
void placeInRoom(float (&rows)[12], float (&size)[4], const eng::Mat4& model,
                 const eng::OcclusionBox* room) {
  std::memset(rows, 0, sizeof rows);
  std::memset(size, 0, sizeof size);
  if (!room) return;
  const eng::Mat4 toRoom = glm::inverse(room->node().localToWorld()) * model;
  // glm indexes a matrix by column first, so this transposes it into rows. Subtracting the centre
  // from the translation puts the origin in the middle of the box, so a point inside lies within
  // the half size on each axis.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      rows[row * 4 + column] = toRoom[column][row] - (column == 3 ? room->centre[row] : 0);
  const eng::Vec3 half = room->size * 0.5f;
  size[0] = half.x;
  size[1] = half.y;
  size[2] = half.z;
  size[3] = (room->openTop ? 1.0f : 0.0f) + (room->openFront ? 2.0f : 0.0f);
}

}  // namespace

void MeshPass::init() { glGenBuffers(1, &instanceBuffer_); }

void MeshPass::destroy() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  instanceBuffer_ = 0;
}

void MeshPass::gather(eng::Engine& engine, const eng::Mat4& viewProjection, eng::Vec3 eye,
                      MeshCache& meshes) {
  opaque_.clear();
  seeThrough_.clear();
  const auto add = [&](const GpuMesh* gpu, const eng::Mesh& mesh, const eng::Node& node,
                       const std::vector<eng::Material>& materials, bool blended) {
    if (!gpu) return;
    const eng::Mat4& model = node.localToWorld();
    // Off screen (the basket bar's baskets scrolled away): left out. A blended skinned mesh's
    // vertices may have left its mesh's bounds, so it is always drawn.
    if (!blended && outsideView(viewProjection * model, mesh.boundsMin(), mesh.boundsMax())) return;
    const eng::Vec3 centre =
        eng::Vec3(model * eng::Vec4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1));
    const float distance = glm::distance(centre, eye);
    // A negative determinant, as from a scale of (-1, 1, 1), reverses the triangles' winding, so
    // draw() has to swap the front face.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    const eng::OcclusionBox* room = eng::OcclusionBox::around(node);
    for (int i = 0; i < static_cast<int>(gpu->submeshes.size()); ++i) {
      // As the renderers have it: the last material serves any submesh beyond the list.
      const eng::Material* m = materials.empty()
                                   ? &kPlainMaterial
                                   : &materials[std::min<size_t>(i, materials.size() - 1)];
      // A see-through solid shows its far side through its near one.
      const Item item{gpu,      i, m, &model, room, distance, mesh.doubleSided || m->transparent,
                      mirrored, 0};
      (m->transparent ? seeThrough_ : opaque_).push_back(item);
    }
  };
  // The kind is asked before whether the component is active, which climbs its node's parents.
  for (eng::Component* c : engine.scene().components()) {
    if (auto* renderer = eng::exactly<eng::MeshRenderer>(c)) {
      if (!renderer->isActiveAndEnabled()) continue;
      const auto* filter = renderer->node().getComponent<eng::MeshFilter>();
      if (!filter || !filter->mesh) continue;
      add(meshes.get(filter->mesh), *filter->mesh, renderer->node(), renderer->materials, false);
    } else if (auto* skinned = eng::exactly<eng::SkinnedMeshRenderer>(c)) {
      if (!skinned->isActiveAndEnabled() || !skinned->mesh) continue;
      add(meshes.get(*skinned), *skinned->mesh, skinned->node(), skinned->materials,
          skinned->mesh->blendShapeCount() > 0);
    }
  }
  // Farthest first; equals keep the order they were gathered in (a stable sort would allocate).
  for (size_t i = 0; i < seeThrough_.size(); ++i) seeThrough_[i].order = i;
  // Distances 5, 9, 5 gathered in that order come out as second, first, third.
  std::sort(seeThrough_.begin(), seeThrough_.end(), [](const Item& a, const Item& b) {
    return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
  });
}

bool MeshPass::any(bool textured) const {
  const auto matches = [textured](const Item& i) {
    return static_cast<bool>(i.material->texture) == textured;
  };
  return std::any_of(opaque_.begin(), opaque_.end(), matches) ||
         std::any_of(seeThrough_.begin(), seeThrough_.end(), matches);
}

// Matrix, colour and room are left out because they travel per instance. `textured` is compared
// besides the texture name because it also selects the program.
bool MeshPass::Batch::sameDraw(const Item& item, GLuint itemTexture) const {
  return gpu == item.gpu && submesh == item.submesh && texture == itemTexture &&
         textured == static_cast<bool>(item.material->texture) && bothSides == item.bothSides &&
         mirrored == item.mirrored;
}

// With neighboursOnly an item may join only the batch just before it, which keeps the
// back-to-front order that blending needs; otherwise it may join any batch. Items A A B A make
// three batches with it and two without. The batches point into `items`, which must not change
// until they are drawn.
void MeshPass::batch(const std::vector<Item>& items, bool neighboursOnly, TextureCache& textures) {
  batchCount_ = 0;
  for (const Item& item : items) {
    const bool textured = static_cast<bool>(item.material->texture);
    const GLuint texture = textured ? textures.get(item.material->texture) : 0;
    Batch* into = nullptr;
    if (neighboursOnly) {
      if (batchCount_ && batches_[batchCount_ - 1].sameDraw(item, texture))
        into = &batches_[batchCount_ - 1];
    } else {
      for (size_t b = 0; b < batchCount_ && !into; ++b)
        if (batches_[b].sameDraw(item, texture)) into = &batches_[b];
    }
    if (!into) {
      // batchCount_ is the length in use; batches beyond it stay allocated so that their item
      // lists keep their memory, which is why a reused one is cleared below.
      if (batchCount_ == batches_.size()) batches_.emplace_back();
      into = &batches_[batchCount_++];
      into->gpu = item.gpu;
      into->submesh = item.submesh;
      into->textured = textured;
      into->texture = texture;
      into->bothSides = item.bothSides;
      into->mirrored = item.mirrored;
      into->items.clear();
    }
    into->items.push_back(&item);
  }
}

void MeshPass::draw(bool seeThrough, const eng::Mat4& viewProjection, const LitProgram& plain,
                    const LitProgram& textured, TextureCache& textures) {
  const std::vector<Item>& items = seeThrough ? seeThrough_ : opaque_;
  if (items.empty()) return;
  batch(items, seeThrough, textures);

  instances_.clear();
  // Records are written in batch order, so each batch is one unbroken run of instances_.
  for (size_t b = 0; b < batchCount_; ++b)
    for (const Item* item : batches_[b].items) {
      Instance& in = instances_.emplace_back();
      const eng::Mat4& model = *item->model;
      // The inverse transpose keeps normals perpendicular to their surface under uneven scale: for
      // a scale of (2, 1, 1) it scales by (0.5, 1, 1).
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
      std::memcpy(in.model, glm::value_ptr(model), sizeof in.model);
      std::memcpy(in.normalMatrix, glm::value_ptr(normalMatrix), sizeof in.normalMatrix);
      std::memcpy(in.color, glm::value_ptr(item->material->color), sizeof in.color);
      placeInRoom(in.roomRows, in.room, model, item->room);
    }
  // Has to stay bound through the loop: the per-instance pointers set there refer to the buffer
  // bound to GL_ARRAY_BUFFER, and binding a vertex array does not change that.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Orphaning the old storage lets the driver keep drawing from it while we fill the new one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);

  // These remember the state set during this call and start out unset, so the first batch sets
  // what it needs whatever was drawn before.
  const LitProgram* program = nullptr;
  bool viewSet[2] = {false, false};  // per program: plain, textured
  int culling = -1, frontFace = -1;  // -1: not set yet
  GLuint texture = 0;
  size_t first = 0;
  glActiveTexture(GL_TEXTURE0);
  for (size_t b = 0; b < batchCount_; ++b) {
    const Batch& batch = batches_[b];
    const size_t count = batch.items.size();
    if (const LitProgram* wanted = batch.textured ? &textured : &plain; wanted != program) {
      program = wanted;
      glUseProgram(program->id);
      // Uniform values belong to a program, so each program needs the matrix just once per call,
      // even if batches switch back and forth.
      if (bool& set = viewSet[program->textured]; !set) {
        glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        set = true;
      }
    }
    if (const int cull = !batch.bothSides; cull != culling) {
      (cull ? glEnable : glDisable)(GL_CULL_FACE);
      culling = cull;
    }
    if (const int front = batch.mirrored ? GL_CCW : GL_CW; front != frontFace) {
      glFrontFace(static_cast<GLenum>(front));
      frontFace = front;
    }
    if (batch.texture && batch.texture != texture) {
      glBindTexture(GL_TEXTURE_2D, batch.texture);
      texture = batch.texture;
    }
    glBindVertexArray(batch.gpu->vao);
    // The draw call takes no first instance, so the pointers are moved instead: with 3 instances
    // before this batch they start at 3 * sizeof(Instance). The mesh's vertex array stores them,
    // so they are set again for each batch, as one mesh may serve several.
    const auto attribute = [&](GLuint at, GLint size, size_t offset) {
      glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(first * sizeof(Instance) + offset));
    };
    // A matrix attribute takes one location per column, here 16 bytes apart.
    for (GLuint column = 0; column < 4; ++column)
      attribute(kModel + column, 4, offsetof(Instance, model) + column * 4 * sizeof(float));
    for (GLuint column = 0; column < 3; ++column)
      attribute(kNormalMatrix + column, 3,
                offsetof(Instance, normalMatrix) + column * 3 * sizeof(float));
    attribute(kMaterialColor, 4, offsetof(Instance, color));
    for (GLuint row = 0; row < 3; ++row)
      attribute(kRoomRows + row, 4, offsetof(Instance, roomRows) + row * 4 * sizeof(float));
    attribute(kRoom, 4, offsetof(Instance, room));
    if (log_)
      log_->meshDraw(*batch.gpu, batch.submesh, batch.textured ? batch.texture : 0,
                     std::span(instances_).subspan(first, count));
    batch.gpu->draw(batch.submesh, static_cast<GLsizei>(count));
    first += count;
  }
  // Unbinding keeps later index buffer bindings out of the last mesh's vertex array; culling and
  // front face go back to OpenGL's defaults.
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

}  // namespace sdl::gl
