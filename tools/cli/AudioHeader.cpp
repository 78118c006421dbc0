#include "AudioHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace vornix::cli
{

namespace
{

constexpr uint32_t kUnknownSize = 0xFFFFFFFF;
constexpr uint64_t kUnknownSize64 = ~uint64_t{0};
constexpr uint16_t kWavFloat = 3;
constexpr uint16_t kWavExtensible = 0xFFFE;
constexpr int kMaxChunks = 1000;

bool ReadAt(int fd, long long offset, void* data, size_t size)
{
  return pread(fd, data, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

uint64_t Read(const unsigned char* p, int bytes, bool bigEndian)
{
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value = (value << 8) | p[bigEndian ? i : bytes - 1 - i];
  return value;
}

bool Incomplete(long long fileSize, long long needs, std::string& problem)
{
  problem = "its header is incomplete: the file holds " + std::to_string(fileSize) +
            " bytes, but its header needs at least " + std::to_string(needs);
  return false;
}

/** The data a header gives: it starts at start and claims claimed bytes; what names it in the message. */
bool CheckData(long long fileSize, long long start, uint64_t claimed, std::string& problem,
               const char* what = "its data chunk")
{
  if (start > fileSize)
    return Incomplete(fileSize, start, problem);
  const long long holds = fileSize - start;
  if (claimed > static_cast<uint64_t>(holds))
  {
    problem = std::string(what) + " claims " + std::to_string(claimed) + " bytes, but the file holds only " +
              std::to_string(holds) + " after its header";
    return false;
  }
  return true;
}

bool CheckFormat(uint32_t channels, uint32_t sampleRate, std::string& problem)
{
  if (channels == 0)
    problem = "its header gives 0 channels";
  else if (sampleRate == 0)
    problem = "its header gives a sample rate of 0";
  return problem.empty();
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

  bool Is(const char* id) const { return std::memcmp(mId, id, 4) == 0; }
};

/** Calls onChunk(chunk, done) for each chunk in turn until it sets done (at the data chunk) or returns false.
 *  A chunk header cut short, or a chunk before the data that runs past the end of the file, makes the header
 *  incomplete: the data it leads to is not there. A four-letter id that is not printable means the walk has
 *  lost its way (as after a chunk written without its pad byte), and the rest is left to libsndfile, as it is
 *  past kMaxChunks chunks. */
template <typename OnChunk>
bool WalkChunks(int fd, long long fileSize, const ChunkForm& form, std::string& problem, OnChunk onChunk)
{
  const int headerBytes = form.mIdBytes + form.mSizeBytes;
  long long offset = form.mFirst;
  for (int chunks = 0; chunks < kMaxChunks; ++chunks)
  {
    if (offset + headerBytes > fileSize)
      return Incomplete(fileSize, offset + headerBytes, problem);
    unsigned char header[24];
    if (!ReadAt(fd, offset, header, static_cast<size_t>(headerBytes)))
      return true;
    Chunk chunk;
    std::memcpy(chunk.mId, header, static_cast<size_t>(form.mIdBytes));
    if (form.mIdBytes == 4 &&
        !std::all_of(header, header + 4, [](unsigned char c) { return c >= 0x20 && c < 0x7F; }))
      return true;
    chunk.mBody = offset + headerBytes;
    chunk.mSize = Read(header + form.mIdBytes, form.mSizeBytes, form.mBigEndian);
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
    if (chunk.mSize > static_cast<uint64_t>(fileSize - chunk.mBody))
      return Incomplete(fileSize, chunk.mBody + static_cast<long long>(chunk.mSize), problem);
    const long long size = static_cast<long long>(chunk.mSize);
    offset = chunk.mBody + (size + form.mAlign - 1) / form.mAlign * form.mAlign;
  }
  return true;
}

/** WAV, and the RF64 and BW64 forms whose sizes past 4 GB stand in a ds64 chunk. */
bool CheckWav(int fd, long long fileSize, bool bigEndian, std::string& problem)
{
  uint64_t ds64DataSize = kUnknownSize64;
  return WalkChunks(
      fd, fileSize, bigEndian ? kIff : kRiff, problem,
      [&](const Chunk& chunk, bool& done)
      {
        if (chunk.Is("ds64") && chunk.mSize >= 16)
        {
          unsigned char sizes[16];
          if (ReadAt(fd, chunk.mBody, sizes, sizeof(sizes)))
            ds64DataSize = Read(sizes + 8, 8, bigEndian);
        }
        else if (chunk.Is("fmt ") && chunk.mSize >= 16)
        {
          unsigned char fmt[40] = {};
          if (!ReadAt(fd, chunk.mBody, fmt, chunk.mSize < sizeof(fmt) ? chunk.mSize : sizeof(fmt)))
            return true;
          const auto field = [&](int at, int bytes)
          { return static_cast<uint32_t>(Read(fmt + at, bytes, bigEndian)); };
          uint32_t tag = field(0, 2);
          if (tag == kWavExtensible && chunk.mSize >= 40)
            tag = field(24, 2);
          const uint32_t bits = field(14, 2);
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
          const uint64_t size = chunk.mSize == kUnknownSize ? ds64DataSize : chunk.mSize;
          return size == kUnknownSize64 || CheckData(fileSize, chunk.mBody, size, problem);
        }
        return true;
      });
}

/** AIFF and AIFC (data in the SSND chunk, after an offset) and the 8SVX and 16SV forms of IFF (in BODY).
 *  The COMM chunk of AIFF, and of AIFC with samples that are not compressed, gives the number of frames. */
bool CheckIff(int fd, long long fileSize, bool aifc, long long& frames, std::string& problem)
{
  return WalkChunks(fd, fileSize, kIff, problem,
                    [&](const Chunk& chunk, bool& done)
                    {
                      unsigned char comm[22] = {};
                      if (chunk.Is("COMM") && chunk.mSize >= (aifc ? 22 : 18) &&
                          ReadAt(fd, chunk.mBody, comm, aifc ? 22 : 18))
                      {
                        static const char* const kUncompressed[] = {"NONE", "sowt", "twos", "raw ", "in24",
                                                                    "in32", "fl32", "FL32", "fl64", "FL64"};
                        bool counted = !aifc;
                        for (const char* type : kUncompressed)
                          counted = counted || std::memcmp(comm + 18, type, 4) == 0;
                        frames = counted ? static_cast<long long>(Read(comm + 2, 4, true)) : -1;
                      }
                      if (chunk.Is("BODY"))
                      {
                        done = true;
                        return CheckData(fileSize, chunk.mBody, chunk.mSize, problem);
                      }
                      if (!chunk.Is("SSND"))
                        return true;
                      done = true;
                      unsigned char fields[8];
                      if (chunk.mBody + 8 > fileSize)
                        return Incomplete(fileSize, chunk.mBody + 8, problem);
                      if (!ReadAt(fd, chunk.mBody, fields, sizeof(fields)))
                        return true;
                      const uint64_t skip = 8 + Read(fields, 4, true);
                      if (chunk.mSize < skip)
                        return true;
                      return CheckData(fileSize, chunk.mBody + static_cast<long long>(skip),
                                       chunk.mSize - skip, problem);
                    });
}

/** W64: chunks named by GUIDs, their sizes counting their headers, bodies aligned to 8 bytes. */
bool CheckW64(int fd, long long fileSize, std::string& problem)
{
  static const unsigned char kData[16] = {'d',  'a',  't',  'a',  0xF3, 0xAC, 0xD3, 0x11,
                                          0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
  return WalkChunks(fd, fileSize, kW64, problem,
                    [&](const Chunk& chunk, bool& done)
                    {
                      if (std::memcmp(chunk.mId, kData, sizeof(kData)) != 0)
                        return true;
                      done = true;
                      return CheckData(fileSize, chunk.mBody, chunk.mSize, problem);
                    });
}

/** CAF: 64-bit sizes, a data size of -1 for "until the end"; the data chunk starts with an edit count. */
bool CheckCaf(int fd, long long fileSize, std::string& problem)
{
  return WalkChunks(fd, fileSize, kCaf, problem,
                    [&](const Chunk& chunk, bool& done)
                    {
                      if (!chunk.Is("data"))
                        return true;
                      done = true;
                      if (chunk.mSize == kUnknownSize64)
                        return chunk.mBody + 4 <= fileSize || Incomplete(fileSize, chunk.mBody + 4, problem);
                      return chunk.mSize < 4 ||
                             CheckData(fileSize, chunk.mBody + 4, chunk.mSize - 4, problem);
                    });
}

/** FLAC: the metadata blocks before the first frame, each with a 4-byte header, the last one marked. */
bool CheckFlac(int fd, long long fileSize, std::string& problem)
{
  long long offset = 4;
  for (int blocks = 0; blocks < kMaxChunks; ++blocks)
  {
    unsigned char header[4];
    if (offset + 4 > fileSize)
      return Incomplete(fileSize, offset + 4, problem);
    if (!ReadAt(fd, offset, header, sizeof(header)))
      return true;
    offset += 4 + static_cast<long long>(Read(header + 1, 3, true));
    if (offset > fileSize)
      return Incomplete(fileSize, offset, problem);
    if (header[0] & 0x80)
      return true;
  }
  return true;
}

bool CheckAu(int fd, long long fileSize, bool bigEndian, std::string& problem)
{
  unsigned char header[24];
  if (fileSize < static_cast<long long>(sizeof(header)))
    return Incomplete(fileSize, sizeof(header), problem);
  if (!ReadAt(fd, 0, header, sizeof(header)))
    return true;
  const auto field = [&](int at) { return static_cast<uint32_t>(Read(header + at, 4, bigEndian)); };
  if (!CheckFormat(field(20), field(16), problem))
    return false;
  const uint32_t offset = field(4), size = field(8);
  if (size == kUnknownSize)
    return offset <= fileSize || Incomplete(fileSize, offset, problem);
  return CheckData(fileSize, offset, size, problem, "its data");
}

} // namespace

bool CheckAudioHeader(int fd, long long fileSize, long long& frames, std::string& problem)
{
  frames = -1;
  static const unsigned char kW64Riff[16] = {'r',  'i',  'f',  'f',  0x2E, 0x91, 0xCF, 0x11,
                                             0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
  unsigned char magic[16] = {};
  if (fileSize < 4 || !ReadAt(fd, 0, magic, fileSize < 16 ? static_cast<size_t>(fileSize) : sizeof(magic)))
    return true;
  const auto is = [&](const char* text, int at = 0) { return std::memcmp(magic + at, text, 4) == 0; };
  // A file that starts as one of these but stops before its fixed header ends is cut short.
  const struct
  {
    const char* mMagic;
    long long mHeader;
  } fixed[] = {{"RIFF", 12}, {"RIFX", 12}, {"RF64", 12}, {"BW64", 12}, {"FORM", 12},
               {"riff", 40}, {"caff", 8},  {".snd", 24}, {"dns.", 24}, {"fLaC", 42}};
  for (const auto& f : fixed)
    if (is(f.mMagic) && fileSize < f.mHeader)
      return Incomplete(fileSize, f.mHeader, problem);

  if ((is("RIFF") || is("RF64") || is("BW64")) && is("WAVE", 8))
    return CheckWav(fd, fileSize, false, problem);
  if (is("RIFX") && is("WAVE", 8))
    return CheckWav(fd, fileSize, true, problem);
  if (is("FORM") && (is("AIFF", 8) || is("AIFC", 8) || is("8SVX", 8) || is("16SV", 8)))
    return CheckIff(fd, fileSize, is("AIFC", 8), frames, problem);
  if (std::memcmp(magic, kW64Riff, sizeof(kW64Riff)) == 0)
    return CheckW64(fd, fileSize, problem);
  if (is("caff"))
    return CheckCaf(fd, fileSize, problem);
  if (is("fLaC"))
    return CheckFlac(fd, fileSize, problem);
  if (is(".snd"))
    return CheckAu(fd, fileSize, true, problem);
  if (is("dns."))
    return CheckAu(fd, fileSize, false, problem);
  return true;
}

} // namespace vornix::cli
