#pragma once
// Faint outlines of the cells a player can fill next, so a storage shows how many items fit and
// where they go. A component beside the storage kind on a storage node.
//
// While the storage is focused (its grid root shown, from the move-out to the move-in), every
// free cell of the layer being filled has an outline in the storage's colour: a thin rounded
// rectangle on the surface an item stands on there (upright, facing the camera, on a rail). The
// layer being filled is the lowest one with a free cell. A cell is free here when nothing holds
// it (no pre-filled item, no item of the player's records) and something supports it (it is on
// the bottom layer, or the cell under it is held); that is the placing configuration's free, and
// it stays so in undo mode, where free cells only lose their colliders, so an item taken back
// shows its outlines again at once. An outline is shown only where the camera sees it: in front
// of the camera, on the screen, and not behind a held cell of the storage.
//
// Each outline fades in and out with a value tween (the game's tween layer) and is switched off
// once faded out, so a storage in the closet view, or a full one, draws none. Outlines are plain
// see-through meshes under a node of their own, the storage's last child, kept in the grid root's
// frame; the renderer draws them with its other see-through meshes, every outline of a storage
// the same shared mesh, so they go in one instanced draw.

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tweener.h"

namespace eng {
class Node;
}
class Storage;

class CellOutlines : public eng::ComponentOf<CellOutlines> {
 public:
  static const eng::TypeInfo& Type();

  /// The storage's colour; its alpha is that of a fully shown outline (faint: well under 1).
  eng::Color color{1, 1, 1, 0.5f};
  /// Outside width and depth of an outline (its height, upright), as shares of the cell spacing.
  eng::Vec2 size{0.86f, 0.86f};
  /// Width of the outline's band, as a share of the cell spacing.
  float band = 0.05f;
  /// From a cell's centre to its outline's centre, as shares of the cell spacing: down to the
  /// floor for things set down, to the hanging space under the rail for hangers.
  eng::Vec3 lift{0, -0.49f, 0};
  /// Faces the camera (-z) instead of lying flat, facing up.
  bool upright = false;

  /// How long an outline takes to fade out (its cell taken) and in (free again), in seconds.
  static constexpr float kFadeOutSeconds = 0.25f;
  static constexpr float kFadeInSeconds = 0.4f;

  /// The lowest layer with a free cell, while focused; -1 when not focused or full.
  int layerBeingFilled() const { return layer_; }
  /// Whether the cell at `address` is outlined now (its outline shows or is fading in).
  bool outlined(eng::IVec3 address) const;
  /// How strongly the cell's outline shows, 0 (none) to 1 (fully, at `color`'s alpha).
  float alpha(eng::IVec3 address) const;
  /// Grid dimensions the outlines were built for (0 until the storage is first focused).
  eng::IVec3 dims() const { return dims_; }

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  struct Outline {
    eng::Handle<eng::Node> node;
    bool shown = false;  ///< the fade's target
    float alpha = 0;
    eng::TweenHandle fade;
  };

  void build(const Storage& storage, const eng::Node& grid);
  void hideAll();
  /// Works out which cells are free and the layer being filled, into free_ and layer_.
  void findFreeCells(const Storage& storage, const eng::Node& grid);
  /// Whether the main camera sees some of the outline centred at `local` (grid root space): its
  /// centre or a corner in front of it, on the screen, behind no held cell.
  bool seen(const eng::Node& grid, eng::Vec3 local) const;
  void fadeTo(Outline& outline, bool shown);
  void setAlpha(Outline& outline, float alpha);
  eng::Vec3 outlineCentre(eng::IVec3 address) const;

  eng::Handle<Storage> storage_;  ///< the storage kind beside it
  eng::Handle<eng::Node> root_;
  eng::IVec3 dims_{0};
  float spacing_ = 1;
  int layer_ = -1;
  std::vector<Outline> outlines_;  ///< by cellIndex
  std::vector<unsigned char> held_, free_;
};
