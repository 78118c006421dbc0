#include "AudioHeader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vornix::cli
{

namespace
{

constexpr uint32_t kUnknownSize = 0xFFFFFFFF;
constexpr uint64_t kUnknownSize64 = ~uint64_t{0};
constexpr uint16_t kWavFloat = 3;
constexpr uint16_t kWavExtensible = 0xFFFE;
constexpr int kMaxChunks = 1000;
// sox writes these data sizes, rounded down to whole frames, when it cannot come back to fix its header.
constexpr uint64_t kSoxWavSize = 0x7ffff000;
constexpr uint64_t kSoxAiffSize = 0x7f000000;
// libsndfile reads an AIFF sample rate of 2^30 or more as 800000000.
constexpr double kMaxAiffRate = 1073741823.0;

/** The input being checked, with the reads and words the checks use. */
struct Input : HeaderInput
{
  bool ReadAt(long long offset, void* data, size_t size) const { return mBytes.ReadAt(offset, data, size); }
  /** Whether the input is known to end before end. */
  bool EndsBefore(long long end) const { return mSize >= 0 && end > mSize; }
  const char* Noun() const { return mStream ? "stream" : "file"; }
};

uint64_t Read(const unsigned char* p, int bytes, bool bigEndian)
{
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value = (value << 8) | p[bigEndian ? i : bytes - 1 - i];
  return value;
}

bool Incomplete(const Input& in, long long needs, std::string& problem)
{
  problem = std::string("its header is incomplete: the ") + in.Noun() + " holds " + std::to_string(in.mSize) +
            " bytes, but its header needs at least " + std::to_string(needs);
  return false;
}

/** The data a header gives: it starts at start and claims claimed bytes, or nothing when claims is false (a
 *  stream writer's size for "until the end" claims nothing in a stream; claimed is then the size as written,
 *  as far as libsndfile reads); what names it in the message. */
bool CheckData(const Input& in, long long start, bool claims, uint64_t claimed, AudioHeader& header,
               std::string& problem, const char* what = "its data chunk")
{
  if (in.EndsBefore(start))
    return Incomplete(in, start, problem);
  header.mDataStart = start;
  header.mClaims = claims;
  header.mDataBytes = claimed;
  header.mDataName = what;
  if (!claims || in.mSize < 0 || claimed <= static_cast<uint64_t>(in.mSize - start))
    return true;
  problem = DataClaimProblem(header, in.mStream, in.mSize - start);
  return false;
}

bool CheckFormat(uint32_t channels, uint32_t sampleRate, std::string& problem)
{
  if (channels == 0)
    problem = "its header gives 0 channels";
  else if (sampleRate == 0)
    problem = "its header gives a sample rate of 0";
  return problem.empty();
}

/** AIFF's sample rate, an 80-bit extended float (sign, 15-bit exponent, 64-bit mantissa with its integer
 * bit): it must be finite and round to a whole rate from 1 to kMaxAiffRate. */
bool CheckAiffRate(const unsigned char* bytes, std::string& problem)
{
  const int exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
  const uint64_t mantissa = Read(bytes + 2, 8, true);
  double rate = exponent == 0x7FFF ? ((mantissa << 1) == 0 ? INFINITY : NAN)
                                   : std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  if (bytes[0] & 0x80)
    rate = -rate;
  const double rounded = std::round(rate);
  if (rounded >= 1 && rounded <= kMaxAiffRate)
    return true;
  char text[32];
  std::snprintf(text, sizeof(text), "%g", rate);
  problem = std::string("its header gives a sample rate of ") + text;
  return false;
}

/** How a container lays out its chunks: an id, a size, a body padded to a multiple of mAlign. */
struct ChunkForm
{
  long long mFirst; // the offset of the first chunk
  int mIdBytes;     // 16 for the GUIDs of W64
  int mSizeBytes;
  bool mBigEndian;
  bool mSizeHasHeader; // W64 counts a chunk's header in its size
  long long mAlign;
};

constexpr ChunkForm kRiff{12, 4, 4, false, false, 2};
constexpr ChunkForm kIff{12, 4, 4, true, false, 2}; // and RIFX, the big-endian RIFF
constexpr ChunkForm kW64{40, 16, 8, false, true, 8};
constexpr ChunkForm kCaf{8, 4, 8, true, false, 1};

/** One chunk as WalkChunks finds it. */
struct Chunk
{
  unsigned char mId[16] = {};
  long long mBody = 0; // the offset of its body
  uint64_t mSize = 0;  // the size of its body as the header gives it
  uint64_t mField = 0; // its size field as written

  bool Is(const char* id) const { return std::memcmp(mId, id, 4) == 0; }
};

/** Calls onChunk(chunk, done) for each chunk in turn until it sets done (at the data chunk) or returns false.
 *  A chunk header cut short, or a chunk before the data that runs past the end of the input, makes the header
 *  incomplete: the data it leads to is not there. A four-letter id that is not printable means the walk has
 *  lost its way (as after a chunk written without its pad byte), and the rest is left to libsndfile, as it is
 *  past kMaxChunks chunks, or past the bytes kept of a stream. */
template <typename OnChunk>
bool WalkChunks(const Input& in, const ChunkForm& form, std::string& problem, OnChunk onChunk)
{
  const int headerBytes = form.mIdBytes + form.mSizeBytes;
  long long offset = form.mFirst;
  for (int chunks = 0; chunks < kMaxChunks; ++chunks)
  {
    if (in.EndsBefore(offset + headerBytes))
      return Incomplete(in, offset + headerBytes, problem);
    unsigned char header[24];
    if (!in.ReadAt(offset, header, static_cast<size_t>(headerBytes)))
      return true;
    Chunk chunk;
    std::memcpy(chunk.mId, header, static_cast<size_t>(form.mIdBytes));
    if (form.mIdBytes == 4 &&
        !std::all_of(header, header + 4, [](unsigned char c) { return c >= 0x20 && c < 0x7F; }))
      return true;
    chunk.mBody = offset + headerBytes;
    chunk.mSize = chunk.mField = Read(header + form.mIdBytes, form.mSizeBytes, form.mBigEndian);
    if (form.mSizeHasHeader)
    {
      if (chunk.mSize < static_cast<uint64_t>(headerBytes))
        return true;
      chunk.mSize -= static_cast<uint64_t>(headerBytes);
    }
    bool done = false;
    if (!onChunk(chunk, done))
      return false;
    if (done)
      return true;
    if (in.mSize < 0 && chunk.mSize > static_cast<uint64_t>(kUnknownSize64 / 4))
      return true;
    if (in.mSize >= 0 && chunk.mSize > static_cast<uint64_t>(in.mSize - chunk.mBody))
      return Incomplete(in, chunk.mBody + static_cast<long long>(chunk.mSize), problem);
    const long long size = static_cast<long long>(chunk.mSize);
    offset = chunk.mBody + (size + form.mAlign - 1) / form.mAlign * form.mAlign;
  }
  return true;
}

/** WAV, and the RF64 and BW64 forms whose sizes past 4 GB stand in a ds64 chunk. */
bool CheckWav(const Input& in, bool bigEndian, AudioHeader& header, std::string& problem)
{
  uint64_t ds64DataSize = kUnknownSize64;
  bool ds64 = false;
  uint64_t blockAlign = 0;
  return WalkChunks(
      in, bigEndian ? kIff : kRiff, problem,
      [&](const Chunk& chunk, bool& done)
      {
        if (chunk.Is("ds64") && chunk.mSize >= 16)
        {
          unsigned char sizes[16];
          ds64 = in.ReadAt(chunk.mBody, sizes, sizeof(sizes));
          if (ds64)
            ds64DataSize = Read(sizes + 8, 8, bigEndian);
        }
        else if (chunk.Is("fmt ") && chunk.mSize >= 16)
        {
          unsigned char fmt[40] = {};
          if (!in.ReadAt(chunk.mBody, fmt, chunk.mSize < sizeof(fmt) ? chunk.mSize : sizeof(fmt)))
            return true;
          const auto field = [&](int at, int bytes)
          { return static_cast<uint32_t>(Read(fmt + at, bytes, bigEndian)); };
          uint32_t tag = field(0, 2);
          if (tag == kWavExtensible && chunk.mSize >= 40)
            tag = field(24, 2);
          const uint32_t bits = field(14, 2);
          blockAlign = field(12, 2);
          if (!CheckFormat(field(2, 2), field(4, 4), problem))
            return false;
          if (tag == kWavFloat && bits != 32 && bits != 64)
          {
            problem = "its header gives floating-point samples of " + std::to_string(bits) +
                      " bits; they can only have 32 or 64";
            return false;
          }
        }
        else if (chunk.Is("data"))
        {
          done = true;
          const bool large = chunk.mSize == kUnknownSize;
          const uint64_t size = large && ds64 ? ds64DataSize : chunk.mSize;
          const bool sox = in.mStream && blockAlign > 0 && size == kSoxWavSize / blockAlign * blockAlign;
          const bool claims = !(large && !ds64) && size != kUnknownSize64 && !sox;
          return CheckData(in, chunk.mBody, claims, size, header, problem);
        }
        return true;
      });
}

/** AIFF and AIFC (data in the SSND chunk, after an offset) and the 8SVX and 16SV forms of IFF (in BODY).
 *  The COMM chunk of AIFF, and of AIFC with samples that are not compressed, gives the number of frames. */
bool CheckIff(const Input& in, bool aifc, AudioHeader& header, std::string& problem)
{
  uint64_t blockAlign = 0;
  return WalkChunks(
      in, kIff, problem,
      [&](const Chunk& chunk, bool& done)
      {
        unsigned char comm[22] = {};
        if (chunk.Is("COMM") && chunk.mSize >= (aifc ? 22 : 18) &&
            in.ReadAt(chunk.mBody, comm, aifc ? 22 : 18))
        {
          static const char* const kUncompressed[] = {"NONE", "sowt", "twos", "raw ", "in24",
                                                      "in32", "fl32", "FL32", "fl64", "FL64"};
          bool counted = !aifc;
          for (const char* type : kUncompressed)
            counted = counted || std::memcmp(comm + 18, type, 4) == 0;
          header.mFrames = counted ? static_cast<long long>(Read(comm + 2, 4, true)) : -1;
          blockAlign = counted ? Read(comm, 2, true) * ((Read(comm + 6, 2, true) + 7) / 8) : 0;
          if (!CheckAiffRate(comm + 8, problem))
            return false;
        }
        if (chunk.Is("BODY"))
        {
          done = true;
          return CheckData(in, chunk.mBody, true, chunk.mSize, header, problem);
        }
        if (!chunk.Is("SSND"))
          return true;
        done = true;
        unsigned char fields[8];
        if (in.EndsBefore(chunk.mBody + 8))
          return Incomplete(in, chunk.mBody + 8, problem);
        if (!in.ReadAt(chunk.mBody, fields, sizeof(fields)))
          return true;
        const uint64_t skip = 8 + Read(fields, 4, true);
        if (chunk.mSize < skip)
          return true;
        const uint64_t size = chunk.mSize - skip;
        const bool sox = in.mStream && blockAlign > 0 && size == kSoxAiffSize / blockAlign * blockAlign;
        if (sox)
          header.mFrames = -1;
        return CheckData(in, chunk.mBody + static_cast<long long>(skip), !sox, size, header, problem);
      });
}

/** W64: chunks named by GUIDs, their sizes counting their headers, bodies aligned to 8 bytes; a stream's data
 *  size of -1 runs to its end. */
bool CheckW64(const Input& in, AudioHeader& header, std::string& problem)
{
  static const unsigned char kData[16] = {'d',  'a',  't',  'a',  0xF3, 0xAC, 0xD3, 0x11,
                                          0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
  return WalkChunks(in, kW64, problem,
                    [&](const Chunk& chunk, bool& done)
                    {
                      if (std::memcmp(chunk.mId, kData, sizeof(kData)) != 0)
                        return true;
                      done = true;
                      const bool claims = !in.mStream || chunk.mField != kUnknownSize64;
                      return CheckData(in, chunk.mBody, claims, chunk.mSize, header, problem);
                    });
}

/** CAF: 64-bit sizes, a data size of -1 for "until the end"; the data chunk starts with an edit count. */
bool CheckCaf(const Input& in, AudioHeader& header, std::string& problem)
{
  return WalkChunks(in, kCaf, problem,
                    [&](const Chunk& chunk, bool& done)
                    {
                      if (!chunk.Is("data"))
                        return true;
                      done = true;
                      if (chunk.mSize == kUnknownSize64)
                        return CheckData(in, chunk.mBody + 4, false, kUnknownSize64, header, problem);
                      return chunk.mSize < 4 ||
                             CheckData(in, chunk.mBody + 4, true, chunk.mSize - 4, header, problem);
                    });
}

/** FLAC: the metadata blocks before the first frame, each with a 4-byte header, the last one marked. */
bool CheckFlac(const Input& in, std::string& problem)
{
  long long offset = 4;
  for (int blocks = 0; blocks < kMaxChunks; ++blocks)
  {
    unsigned char header[4];
    if (in.EndsBefore(offset + 4))
      return Incomplete(in, offset + 4, problem);
    if (!in.ReadAt(offset, header, sizeof(header)))
      return true;
    offset += 4 + static_cast<long long>(Read(header + 1, 3, true));
    if (in.EndsBefore(offset))
      return Incomplete(in, offset, problem);
    if (header[0] & 0x80)
      return true;
  }
  return true;
}

bool CheckAu(const Input& in, bool bigEndian, AudioHeader& header, std::string& problem)
{
  unsigned char fields[24];
  if (in.EndsBefore(sizeof(fields)))
    return Incomplete(in, sizeof(fields), problem);
  if (!in.ReadAt(0, fields, sizeof(fields)))
    return true;
  const auto field = [&](int at) { return static_cast<uint32_t>(Read(fields + at, 4, bigEndian)); };
  if (!CheckFormat(field(20), field(16), problem))
    return false;
  const uint32_t offset = field(4), size = field(8);
  return CheckData(in, offset, size != kUnknownSize, size, header, problem, "its data");
}

} // namespace

std::string DataClaimProblem(const AudioHeader& header, bool stream, long long holds)
{
  return std::string(header.mDataName) + " claims " + std::to_string(header.mDataBytes) + " bytes, but the " +
         (stream ? "stream" : "file") + " holds only " + std::to_string(holds) + " after its header";
}

bool CheckAudioHeader(const HeaderInput& input, AudioHeader& header, std::string& problem)
{
  header = AudioHeader();
  const Input in{input};
  static const unsigned char kW64Riff[16] = {'r',  'i',  'f',  'f',  0x2E, 0x91, 0xCF, 0x11,
                                             0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
  unsigned char magic[16] = {};
  const long long known = in.mSize < 0 ? 16 : in.mSize;
  if (known < 4 || !in.ReadAt(0, magic, known < 16 ? static_cast<size_t>(known) : sizeof(magic)))
    return true;
  const auto is = [&](const char* text, int at = 0) { return std::memcmp(magic + at, text, 4) == 0; };
  // An input that starts as one of these but stops before its fixed header ends is cut short.
  const struct
  {
    const char* mMagic;
    long long mHeader;
  } fixed[] = {{"RIFF", 12}, {"RIFX", 12}, {"RF64", 12}, {"BW64", 12}, {"FORM", 12},
               {"riff", 40}, {"caff", 8},  {".snd", 24}, {"dns.", 24}, {"fLaC", 42}};
  for (const auto& f : fixed)
    if (is(f.mMagic) && in.EndsBefore(f.mHeader))
      return Incomplete(in, f.mHeader, problem);

  if ((is("RIFF") || is("RF64") || is("BW64")) && is("WAVE", 8))
    return CheckWav(in, false, header, problem);
  if (is("RIFX") && is("WAVE", 8))
    return CheckWav(in, true, header, problem);
  if (is("FORM") && (is("AIFF", 8) || is("AIFC", 8) || is("8SVX", 8) || is("16SV", 8)))
    return CheckIff(in, is("AIFC", 8), header, problem);
  if (std::memcmp(magic, kW64Riff, sizeof(kW64Riff)) == 0)
    return CheckW64(in, header, problem);
  if (is("caff"))
    return CheckCaf(in, header, problem);
  if (is("fLaC"))
    return CheckFlac(in, problem);
  if (is(".snd"))
    return CheckAu(in, true, header, problem);
  if (is("dns."))
    return CheckAu(in, false, header, problem);
  return true;
}

} // namespace vornix::cli
