#include "platform/web/debug_hook.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/json_writer.h"
#include "engine/ui/ui_lookup.h"
#include "platform/sdl/simulated_ad_network.h"
#include "session/game_session.h"
#include "session/replay_targets.h"
#include "session/state_dump.h"

namespace {

GameSession* g_session = nullptr;
std::string g_answer;  ///< the last answer, alive until the next call

}  // namespace

namespace web {

void exposeToDebugHook(GameSession& session, const sdl::SimulatedAdNetwork& ads) {
  g_session = &session;
  replay::Targets::add("button", [](std::string_view name, std::string* why) {
    return eng::buttonPressPoint(name, why);
  });
  replay::Targets::add("ad", [&ads](std::string_view part, std::string* why) {
    const eng::Engine& engine = g_session->engine();
    const sdl::AdOverlay::Layout at = ads.overlay().layout(engine.screenSize(), engine.safeArea());
    const eng::Rect* rect = part == "close" ? &at.close : part == "banner" ? &at.banner : nullptr;
    if (!rect) *why = "the ads' targets are @ad:close and @ad:banner";
    return rect ? std::optional(rect->center()) : std::nullopt;
  });
}

}  // namespace web

/// The state dump as JSON text; "null" before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* closet_state() {
  g_answer = g_session ? replay::StateDump::write(g_session->engine()) : "null";
  return g_answer.c_str();
}

/// {"x": X, "y": Y} in screen pixels (origin bottom-left), or {"error": WHY}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* closet_target(const char* name) {
  std::string why = "the game has not started";
  eng::JsonWriter out;
  out.beginObject();
  std::optional<eng::Vec2> point;
  if (g_session) point = replay::Targets::resolve(name, &why);
  if (point) {
    out.key("x").value(point->x).key("y").value(point->y);
  } else {
    out.key("error").value(why);
  }
  out.endObject();
  g_answer = out.str();
  return g_answer.c_str();
}
