// The sounds archive "sounds.dat": a zip archive whose members are each one
// zlib stream around one Ogg sound, named by the sound followed by ".ogg".
#pragma once

#include "lorekeep.hpp"
#include "traced_error.hpp"

#include <memory>
#include <string>

namespace shell {

class ArchiveError : public TracedError {
 public:
  using TracedError::TracedError;
};

// Opens the archive for reading for the rest of the run; throws ArchiveError
// when it is missing, unreadable or not a zip archive. Member reads from
// several threads at once are safe.
std::shared_ptr<lorekeep::Archive> open_sounds_archive(const std::string& path);

// The inflated Ogg bytes of one sound; throws ArchiveError for a missing
// member and plain_data::FormatError for content that is not a zlib stream.
std::string read_sound(lorekeep::Archive& archive, const std::string& member);

}  // namespace shell
