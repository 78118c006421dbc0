#include "AudioHeader.h"

#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace vornix::cli
{

namespace
{

constexpr uint32_t kUnknownSize = 0xFFFFFFFF;
constexpr uint16_t kWavFloat = 3;
constexpr uint16_t kWavExtensible = 0xFFFE;

bool ReadAt(int fd, long long offset, void* data, size_t size)
{
  return pread(fd, data, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

uint32_t Little(const unsigned char* p, int bytes)
{
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = (value << 8) | p[i];
  return value;
}

uint32_t Big(const unsigned char* p)
{
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::string ClaimsMore(const char* what, uint64_t claimed, long long holds)
{
  return std::string(what) + " claims " + std::to_string(claimed) + " bytes, but the file holds only " +
         std::to_string(holds < 0 ? 0 : holds) + " after its header";
}

bool CheckFormat(uint32_t channels, uint32_t sampleRate, std::string& problem)
{
  if (channels == 0)
    problem = "its header gives 0 channels";
  else if (sampleRate == 0)
    problem = "its header gives a sample rate of 0";
  return problem.empty();
}

bool CheckWav(int fd, long long fileSize, std::string& problem)
{
  long long offset = 12;
  for (int chunks = 0; chunks < 1000 && offset + 8 <= fileSize; ++chunks)
  {
    unsigned char chunk[8];
    if (!ReadAt(fd, offset, chunk, sizeof(chunk)))
      return true;
    const uint32_t size = Little(chunk + 4, 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16)
    {
      unsigned char fmt[40] = {};
      if (!ReadAt(fd, offset + 8, fmt, size < sizeof(fmt) ? size : sizeof(fmt)))
        return true;
      uint32_t tag = Little(fmt, 2);
      if (tag == kWavExtensible && size >= 40)
        tag = Little(fmt + 24, 2);
      const uint32_t bits = Little(fmt + 14, 2);
      if (!CheckFormat(Little(fmt + 2, 2), Little(fmt + 4, 4), problem))
        return false;
      if (tag == kWavFloat && bits != 32 && bits != 64)
      {
        problem = "its header gives floating-point samples of " + std::to_string(bits) +
                  " bits; they can only have 32 or 64";
        return false;
      }
    }
    else if (std::memcmp(chunk, "data", 4) == 0)
    {
      const long long holds = fileSize - (offset + 8);
      if (size != kUnknownSize && static_cast<long long>(size) > holds)
      {
        problem = ClaimsMore("its data chunk", size, holds);
        return false;
      }
      return true;
    }
    offset += 8 + static_cast<long long>(size) + (size & 1);
  }
  return true;
}

bool CheckAu(int fd, long long fileSize, bool bigEndian, std::string& problem)
{
  unsigned char header[24];
  if (!ReadAt(fd, 0, header, sizeof(header)))
    return true;
  const auto field = [&](int at) { return bigEndian ? Big(header + at) : Little(header + at, 4); };
  if (!CheckFormat(field(20), field(16), problem))
    return false;
  const uint32_t offset = field(4), size = field(8);
  const long long holds = fileSize - offset;
  if (size != kUnknownSize && static_cast<long long>(size) > holds)
  {
    problem = ClaimsMore("its data", size, holds);
    return false;
  }
  return true;
}

} // namespace

bool CheckAudioHeader(int fd, long long fileSize, std::string& problem)
{
  unsigned char magic[12];
  if (fileSize < static_cast<long long>(sizeof(magic)) || !ReadAt(fd, 0, magic, sizeof(magic)))
    return true;
  if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
    return CheckWav(fd, fileSize, problem);
  if (std::memcmp(magic, ".snd", 4) == 0)
    return CheckAu(fd, fileSize, true, problem);
  if (std::memcmp(magic, "dns.", 4) == 0)
    return CheckAu(fd, fileSize, false, problem);
  return true;
}

} // namespace vornix::cli
