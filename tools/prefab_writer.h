#pragma once
// Writes a node tree back as a prefab file, in the format the content loader reads (prefab.h),
// compact, one line: the authoring tools edit a loaded closet or basket and save it.
//
// Each node writes its name and whichever of tag, layer, active, position, rotation (Euler
// degrees) and scale differ from a new node's; each component its type and the fields whose
// value differs from a newly made component's. References become child-index paths from the
// root ({"node": "2/0/1"}, with "component" for a component), assets their resource paths.
// Numbers that are floats come out in their shortest form, so a file read and written again
// keeps its numbers.

#include <string>

#include "engine/math.h"

namespace eng {
class Node;
struct FieldValue;
}  // namespace eng

/// The prefab text of the tree under `root`; empty with `error` set when something cannot be
/// written: a reference to a node outside the tree, an asset made in code (it has no path), or a
/// number that is not finite (JSON has no nan or inf).
std::string prefabText(const eng::Node& root, std::string* error);

/// Euler angles as the file writes them: within (-180, 180], to a thousandth of a degree.
eng::Vec3 fileAngles(eng::Vec3 degrees);

/// One field value as the prefab text writes it, references counted from `root`.
std::string fieldText(const eng::FieldValue& value, const eng::Node& root, std::string* error);
