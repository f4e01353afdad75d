#pragma once
// Reads RIFF/WAVE sound files: uncompressed PCM, 8 or 16 bits, mono or stereo, any sample rate
// (plain PCM or the extensible header with a PCM sub-format). Chunks other than "fmt " and
// "data" are skipped. Anything else, or a file whose chunks do not add up (cut short, sizes
// that run past the end, no data chunk), is refused with a message naming the file and what is
// wrong; nothing about a broken file can crash the reader.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

/// The clip in `file`, or null with `error` set. The clip's `path` is `resourcePath`, or the
/// file's path when that is empty.
std::shared_ptr<const AudioClip> loadWav(const std::filesystem::path& file, std::string* error,
                                         std::string resourcePath = {});

/// The same from bytes already in memory; `name` is what messages call the file.
std::shared_ptr<const AudioClip> parseWav(std::span<const std::uint8_t> bytes,
                                          const std::string& name, std::string* error);

}  // namespace eng
