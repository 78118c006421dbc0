#pragma once

#include <string>

// Checks of a sound file's header that give a user's reason where libsndfile would give none or a wrong one.
namespace vornix::cli
{

/** Looks at the header of a WAV or AU file open at fd, fileSize bytes long. Returns false with problem set
 *  (e.g. "its sample rate is 0") when the header is one that cannot be read as it stands, or when its data
 *  claims more bytes than the file holds (a length of 0xFFFFFFFF means "until the end" and passes). Other
 *  formats, and headers it does not understand, pass to libsndfile unchecked. */
bool CheckAudioHeader(int fd, long long fileSize, std::string& problem);

} // namespace vornix::cli
