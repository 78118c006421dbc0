#pragma once

#include <string>

// Checks of a sound file's header that give a user's reason where libsndfile would give none or a wrong one.
namespace vornix::cli
{

/** Looks at the header of a sound file open at fd, fileSize bytes long: WAV (with RF64, BW64 and RIFX), AIFF
 *  and AIFC (with 8SVX and 16SV), W64, CAF, FLAC and AU. Returns false with problem set (e.g. "its sample
 *  rate is 0") when the header is one that cannot be read as it stands, when the file ends inside it (naming
 *  the file's size and the size the header needs), or when its data claims more bytes than the file holds
 *  (naming both; a length that means "until the end" passes). Other formats, and headers it does not
 *  understand, pass to libsndfile unchecked. frames is set to the number of frames the header gives apart
 *  from the size of its data (as AIFF does), or to -1. */
bool CheckAudioHeader(int fd, long long fileSize, long long& frames, std::string& problem);

} // namespace vornix::cli
