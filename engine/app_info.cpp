/*
 * Keeps the one AppInfo in a function-local static, built on first use.
 */
#include "engine/app_info.h"

namespace eng {
namespace {
AppInfo& stored() {
  static AppInfo info;
  return info;
}
}  // namespace

const AppInfo& AppInfo::get() { return stored(); }
void AppInfo::set(AppInfo info) { stored() = std::move(info); }

}  // namespace eng
