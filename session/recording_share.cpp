/*
 * Offers the share to the sheet first, because the record holds its answer; without a sheet that
 * is false and told is left untouched.
 */
#include "session/recording_share.h"

#include "engine/engine.h"

bool RecordingShare::share(std::string_view subject, std::string_view text,
                           const std::filesystem::path& file, std::string* told) {
  const long frame = eng::Engine::exists() ? eng::Engine::current().time().frameCount : 0;
  const bool offered = sheet_ && sheet_->share(subject, text, file, told);
  shared_.push_back({frame, std::string(subject), std::string(text), file, offered});
  return offered;
}
