#pragma once
// The 3D meshes of a frame: gathered from the scene's mesh renderers, then drawn opaque first and
// see-through after, farthest first so nearer ones blend over what lies behind them.
//
// Every draw of the same submesh in the same state (program, texture, sides drawn, winding) is
// one instanced draw; each instance's model matrix, normal matrix and colour come from a buffer
// filled once per pass. Under Mesa's software renderer a draw call costs as much as a few
// hundred small triangles, and a closet is mostly the same few shapes many times over.
// Opaque instances keep the order they were gathered in within their draw; see-through ones keep
// the back-to-front order across draws, so only neighbours share a draw.
//
// Back faces are culled: triangles face the side they run clockwise on (engine/media/mesh.h),
// on screen too, as the camera only turns and moves; a mirroring transform turns that round.
// Double-sided meshes and see-through materials are drawn from both sides.
//
// GL objects belong to the context current at init(); destroy() with it current.

#include <vector>

#include "engine/math.h"
#include "platform/sdl/gl_api.h"
#include "platform/sdl/gl_draw_log.h"

namespace eng {
class Engine;
struct Material;
class OcclusionBox;
}  // namespace eng

namespace sdl::gl {

struct GpuMesh;
struct LitProgram;
class MeshCache;
class TextureCache;

class MeshPass {
 public:
  void init();
  void destroy();

  /// This frame's meshes in view of a camera at `eye` with `viewProjection`; meshes wholly off
  /// screen are left out. Uploads new meshes to `meshes`.
  void gather(eng::Engine& engine, const eng::Mat4& viewProjection, eng::Vec3 eye,
              MeshCache& meshes);
  /// Some gathered material has a texture (`textured`), or has none.
  bool any(bool textured) const;
  /// Draws the opaque meshes or the see-through ones with the current depth and blend state.
  /// `plain` serves materials without a texture, `textured` those with one.
  void draw(bool seeThrough, const eng::Mat4& viewProjection, const LitProgram& plain,
            const LitProgram& textured, TextureCache& textures);
  /// Tells `log` (none: nobody) of every draw from now on.
  void setLog(DrawLog* log) { log_ = log; }

 private:
  /// One submesh on one node.
  struct Item {
    const GpuMesh* gpu;
    int submesh;
    const eng::Material* material;
    const eng::Mat4* model;
    const eng::OcclusionBox* room;  ///< whose creases darken it; null for none
    float distance;                 ///< from the eye to the mesh's centre
    bool bothSides;
    bool mirrored;
    size_t order;  ///< where it was gathered, among the see-through ones
  };
  /// What one instanced draw shares.
  struct Batch {
    const GpuMesh* gpu;
    int submesh;
    bool textured;
    GLuint texture;  ///< 0 without one
    bool bothSides;
    bool mirrored;
    std::vector<const Item*> items;
    bool sameDraw(const Item& item, GLuint itemTexture) const;
  };
  using Instance = MeshInstance;

  void batch(const std::vector<Item>& items, bool neighboursOnly, TextureCache& textures);

  GLuint instanceBuffer_ = 0;
  std::vector<Item> opaque_, seeThrough_;
  std::vector<Batch> batches_;  ///< kept between frames for their memory
  size_t batchCount_ = 0;
  std::vector<Instance> instances_;
  DrawLog* log_ = nullptr;
};

}  // namespace sdl::gl
