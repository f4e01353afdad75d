/*
 * Tries the opener first, because the record holds its result; with no opener that is false.
 */
#include "session/recording_links.h"

#include "engine/engine.h"

bool RecordingLinks::open(std::string_view url) {
  const long frame = eng::Engine::exists() ? eng::Engine::current().time().frameCount : 0;
  const bool opened = system_ && system_->open(url);
  opened_.push_back({frame, std::string(url), opened});
  return opened;
}
