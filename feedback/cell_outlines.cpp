#include "feedback/cell_outlines.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "closet/cell_state.h"
#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/primitive_mesh.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/type_info.h"

namespace {

/// Half the edge of the box a held cell's item is taken to fill, as a share of the spacing: a
/// little inside the cell, so that an outline lying on the item below, or at the edge of a
/// neighbour, is not taken as hidden by it.
constexpr float kHeldHalfEdge = 0.45f;
/// Where an outline is looked for besides its centre: its corners, this share of the way out.
constexpr float kCornerReach = 0.8f;

/// Whether the segment from `a` to `b` passes through the box from `lo` to `hi`.
bool segmentHitsBox(eng::Vec3 a, eng::Vec3 b, eng::Vec3 lo, eng::Vec3 hi) {
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    const float d = b[i] - a[i];
    if (std::abs(d) < 1e-9f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    const float u = (lo[i] - a[i]) / d, v = (hi[i] - a[i]) / d;
    t0 = std::max(t0, std::min(u, v));
    t1 = std::min(t1, std::max(u, v));
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

const eng::TypeInfo& CellOutlines::Type() {
  static const eng::TypeInfo type = eng::describe<CellOutlines>("CellOutlines")
                                        .field("color", &CellOutlines::color)
                                        .field("size", &CellOutlines::size)
                                        .field("band", &CellOutlines::band)
                                        .field("lift", &CellOutlines::lift)
                                        .field("upright", &CellOutlines::upright);
  return type;
}

bool CellOutlines::outlined(eng::IVec3 a) const {
  if (a.x < 0 || a.y < 0 || a.z < 0 || a.x >= dims_.x || a.y >= dims_.y || a.z >= dims_.z)
    return false;
  return outlines_[cellIndex(dims_, a)].shown;
}

float CellOutlines::alpha(eng::IVec3 a) const {
  if (a.x < 0 || a.y < 0 || a.z < 0 || a.x >= dims_.x || a.y >= dims_.y || a.z >= dims_.z) return 0;
  return outlines_[cellIndex(dims_, a)].alpha;
}

eng::Vec3 CellOutlines::outlineCentre(eng::IVec3 a) const {
  // As the grid is built: centred in x and z, columns along +x, rows along -z, layers up.
  const eng::Vec3 d(dims_);
  const eng::Vec3 cell(static_cast<float>(a.x) + 0.5f - d.x / 2, static_cast<float>(a.y),
                       d.z / 2 - 0.5f - static_cast<float>(a.z));
  return (cell + lift) * spacing_;
}

void CellOutlines::build(const Storage& storage, const eng::Node& grid) {
  if (root_) eng::Engine::current().destroy(root_.get());
  dims_ = gridDims(grid);
  spacing_ = storage.offset;
  outlines_.assign(static_cast<size_t>(dims_.x * dims_.y * dims_.z), {});
  held_.assign(outlines_.size(), 0);
  free_.assign(outlines_.size(), 0);
  eng::Scene& scene = *node().scene();
  eng::Node* root = scene.createNode("Outlines", &node());
  root_ = root;
  const eng::Vec3 outside(size.x * spacing_, band * spacing_, size.y * spacing_);
  const eng::AssetRef<eng::Mesh> mesh =
      eng::PrimitiveMesh::sharedMesh({eng::PrimitiveShape::Frame, outside, 16, {1, 1, 1, 1}});
  for (size_t i = 0; i < outlines_.size(); ++i) {
    const eng::IVec3 a = cellAddressOf(dims_, static_cast<int>(i));
    if (!cellAt(grid, a)) continue;  // a ragged grid: no cell, no outline
    eng::Node* n = scene.createNode("Outline", root);
    n->setActive(false);
    n->setLocalPosition(outlineCentre(a));
    if (upright) n->setLocalEulerAngles({-90, 0, 0});
    n->addComponent<eng::MeshFilter>()->mesh = mesh;
    eng::Material faded;
    faded.color = {color.x, color.y, color.z, 0};
    faded.transparent = true;
    n->addComponent<eng::MeshRenderer>()->materials = {faded};
    outlines_[i].node = n;
  }
}

void CellOutlines::hideAll() {
  for (Outline& o : outlines_) {
    o.fade.stop();
    o.shown = false;
    setAlpha(o, 0);
  }
  layer_ = -1;
  if (root_ && root_->activeSelf()) root_->setActive(false);
}

void CellOutlines::findFreeCells(const Storage& storage, const eng::Node& grid) {
  std::fill(held_.begin(), held_.end(), 0);
  const auto inGrid = [&](eng::IVec3 a) {
    return a.x >= 0 && a.y >= 0 && a.z >= 0 && a.x < dims_.x && a.y < dims_.y && a.z < dims_.z;
  };
  // The player's items by their records, so a cell taken back counts as free at once, while
  // undo mode still has it tagged until the finger moves on.
  for (const ItemInfo& item : storage.itemInfoList)
    for (eng::IVec3 p : item.points)
      if (inGrid(p)) held_[cellIndex(dims_, p)] = 1;
  for (size_t i = 0; i < outlines_.size(); ++i) {
    if (!outlines_[i].node) continue;
    const eng::Node* cell = cellAt(grid, cellAddressOf(dims_, static_cast<int>(i)));
    if (cell && tagOf(cellState(*cell)) == kPrefilledTag) held_[i] = 1;
  }
  layer_ = -1;
  for (size_t i = 0; i < outlines_.size(); ++i) {
    const eng::IVec3 a = cellAddressOf(dims_, static_cast<int>(i));
    const bool supported = a.y == 0 || held_[cellIndex(dims_, {a.x, a.y - 1, a.z})];
    free_[i] = outlines_[i].node && !held_[i] && supported;
    if (free_[i] && (layer_ < 0 || a.y < layer_)) layer_ = a.y;
  }
}

bool CellOutlines::seen(const eng::Node& grid, eng::Vec3 local) const {
  const eng::Camera* cam = eng::Engine::current().mainCamera();
  if (!cam) return false;
  const eng::Vec3 eye = grid.inverseTransformPoint(cam->node().position());
  const eng::Vec2 screen = cam->screenSize();
  // The outline's centre and its corners: it is seen where any of them is.
  const float half = 0.5f * kCornerReach * spacing_;
  const eng::Vec3 across(size.x * half, 0, 0);
  const eng::Vec3 along = upright ? eng::Vec3(0, size.y * half, 0) : eng::Vec3(0, 0, size.y * half);
  const std::array<eng::Vec3, 5> points{local, local - across - along, local + across - along,
                                        local - across + along, local + across + along};
  const eng::Vec3 reach(kHeldHalfEdge * spacing_);
  for (const eng::Vec3& p : points) {
    const eng::Vec3 s = cam->worldToScreenPoint(grid.transformPoint(p));
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > screen.x || s.y > screen.y) continue;
    bool hidden = false;
    for (size_t j = 0; j < held_.size() && !hidden; ++j) {
      if (!held_[j]) continue;
      const eng::Vec3 c =
          outlineCentre(cellAddressOf(dims_, static_cast<int>(j))) - lift * spacing_;
      hidden = segmentHitsBox(eye, p, c - reach, c + reach);
    }
    if (!hidden) return true;
  }
  return false;
}

void CellOutlines::setAlpha(Outline& outline, float a) {
  outline.alpha = a;
  eng::Node* n = outline.node.get();
  if (!n) return;
  if (auto* renderer = n->getComponent<eng::MeshRenderer>())
    if (eng::Material* m = renderer->materialFor(0)) m->color.w = color.w * a;
  // A faded-out outline is switched off: nothing to draw.
  const bool drawn = outline.shown || a > 0;
  if (n->activeSelf() != drawn) n->setActive(drawn);
}

void CellOutlines::fadeTo(Outline& outline, bool shown) {
  if (outline.shown == shown || !outline.node) return;
  outline.shown = shown;
  outline.fade.stop();
  setAlpha(outline, outline.alpha);  // switched on before it fades in
  const size_t i = static_cast<size_t>(&outline - outlines_.data());
  outline.fade = eng::Tweener::value(*outline.node, outline.alpha, shown ? 1.0f : 0.0f,
                                     shown ? kFadeInSeconds : kFadeOutSeconds)
                     .ease(eng::Ease::InOutSine)
                     .onUpdate(*this, [this, i](float a) { setAlpha(outlines_[i], a); });
}

void CellOutlines::start() { storage_ = node().getComponent<Storage>(); }

void CellOutlines::lateUpdate() {
  const Storage* storage = storage_.get();
  const eng::Node* grid = storage ? storage->gridRoot() : nullptr;
  // Focused: the kinds show the grid root from the move-out to the move-in. Its own flag first:
  // it is off for every storage but the focused one, every frame.
  if (!grid || !grid->activeSelf() || !grid->activeInHierarchy() || grid->childCount() == 0) {
    if (root_ && root_->activeSelf()) hideAll();
    return;
  }
  if (!root_ || gridDims(*grid) != dims_) build(*storage, *grid);
  if (!root_->activeSelf()) root_->setActive(true);
  // In the grid root's frame, whatever the storage's look does with its own children.
  root_->setLocalPosition(grid->localPosition());
  root_->setLocalRotation(grid->localRotation());
  root_->setLocalScale(grid->localScale());
  findFreeCells(*storage, *grid);
  for (size_t i = 0; i < outlines_.size(); ++i) {
    const eng::IVec3 a = cellAddressOf(dims_, static_cast<int>(i));
    const bool shown = free_[i] && a.y == layer_ && seen(*grid, outlineCentre(a));
    fadeTo(outlines_[i], shown);
  }
}
