#pragma once
// Reads Ogg Vorbis sound files (the game's sounds are compressed so at content build). The
// stream is kept encoded: its header gives the channels (mono or stereo) and the sample rate,
// and its last page the length in sample frames, without decoding a sample; a player decodes
// it when it first plays it. A file that is not an Ogg Vorbis stream, is cut short, or has more
// than two channels is refused with a message naming the file and what is wrong.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

/// The clip in `file`, or null with `error` set. The clip's `path` is `resourcePath`, or the
/// file's path when that is empty.
std::shared_ptr<const AudioClip> loadOgg(const std::filesystem::path& file, std::string* error,
                                         std::string resourcePath = {});

/// The same from bytes already in memory; `name` is what messages call the file.
std::shared_ptr<const AudioClip> parseOgg(std::span<const std::uint8_t> bytes,
                                          const std::string& name, std::string* error);

/// The samples of an encoded clip (encoded()), interleaved, for a player that cannot decode Ogg
/// Vorbis itself (the browser's); false with `error` naming the clip when its stream does not
/// decode. The decoder (stb_vorbis) is not safe on hostile streams: it is given only the sounds
/// the game ships, while loading reads the headers itself and never runs it.
bool decodeOgg(const AudioClip& clip, std::vector<std::int16_t>& interleaved, std::string* error);

}  // namespace eng
