#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Checks of a sound file's header that give a user's reason where libsndfile would give none or a wrong one.
namespace vornix::cli
{

/** Where a header check reads: a file through its descriptor, or the first bytes of a stream kept in memory.
 */
class HeaderBytes
{
public:
  virtual ~HeaderBytes() = default;
  /** Reads size bytes at offset; false when they cannot all be read. */
  virtual bool ReadAt(long long offset, void* data, size_t size) const = 0;
};

/** What a header says of the data behind it. */
struct AudioHeader
{
  long long mFrames = -1;    // the frames the header gives apart from the size of its data (as AIFF does)
  long long mDataStart = -1; // where the data starts, when the header shows it
  bool mClaims = false;      // whether the header gives the size of its data ...
  uint64_t mDataBytes = 0;   // ... and that size
  const char* mDataName = "its data chunk";
};

/** How an input is checked: its size, or -1 for a stream longer than the bytes kept of it; a stream is named
 *  so in messages, and the sizes that stream writers put in a header for "until the end" claim nothing. */
struct HeaderInput
{
  const HeaderBytes& mBytes;
  long long mSize;
  bool mStream;
};

/** Looks at the header of a sound file: WAV (with RF64, BW64 and RIFX), AIFF and AIFC (with 8SVX and 16SV),
 *  W64, CAF, FLAC and AU. Returns false with problem set (e.g. "its sample rate is 0") when the header is one
 *  that cannot be read as it stands, when the input ends inside it (naming its size and the size the header
 *  needs), or when its data claims more bytes than the input holds (naming both; a length that means "until
 *  the end" passes). Other formats, and headers it does not understand, pass to libsndfile unchecked. header
 *  tells what it found. */
bool CheckAudioHeader(const HeaderInput& input, AudioHeader& header, std::string& problem);

/** The problem of data that claims claimed bytes where the input holds only holds after its header. */
std::string DataClaimProblem(const AudioHeader& header, bool stream, long long holds);

} // namespace vornix::cli
