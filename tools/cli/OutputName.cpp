#include "OutputName.h"

#include <sndfile.h>

#include "OutputFile.h"

namespace vornix::cli
{

namespace
{

// sox's audio formats that libsndfile does not report as a major format's extension: those of `sox --help`,
// and mp2, mp3 and opus, which sox knows where it is built with their libraries. wav and wavpcm are WAV, and
// sndfile hands the file to libsndfile, which reads a WAV whatever its name.
constexpr const char* kSoxExtensions[] = {
    "8svx", "aif",  "aifc", "aiffc", "al",   "amb",   "amr-nb", "amr-wb", "anb",   "awb", "cdda",
    "cdr",  "cvs",  "cvsd", "cvu",   "dat",  "dvms",  "f32",    "f4",     "f64",   "f8",  "fap",
    "fssd", "gsm",  "gsrt", "hcom",  "ima",  "ircam", "la",     "lpc",    "lpc10", "lu",  "mat4",
    "mat5", "maud", "mp2",  "mp3",   "nist", "ogg",   "opus",   "prc",    "s1",    "s16", "s2",
    "s24",  "s3",   "s32",  "s4",    "s8",   "sb",    "sl",     "sln",    "smp",   "snd", "sndr",
    "sndt", "sou",  "sox",  "sph",   "sw",   "txw",   "u1",     "u16",    "u2",    "u24", "u3",
    "u32",  "u4",   "u8",   "ub",    "ul",   "uw",    "vms",    "vorbis", "vox",   "wv",  "xa"};

std::string AsciiLower(std::string text)
{
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

/** Whether extension (in lower case) is that of an audio format the tools do not write. */
bool IsOtherAudioExtension(const std::string& extension)
{
  if (extension == "wav" || extension == "rf64")
    return false;
  for (const char* sox : kSoxExtensions)
    if (extension == sox)
      return true;
  int count = 0;
  if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof(count)) != 0)
    return false;
  for (int i = 0; i < count; ++i)
  {
    SF_FORMAT_INFO info{};
    info.format = i;
    if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof(info)) == 0 && info.extension &&
        extension == info.extension)
      return true;
  }
  return false;
}

} // namespace

bool CheckOutputName(const std::string& path, std::string& error)
{
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos)
    return true;
  const std::string extension = name.substr(dot + 1);
  if (!IsOtherAudioExtension(AsciiLower(extension)))
    return true;
  error = "cannot write '" + path + "': ." + extension +
          " names another audio format, and the output is a WAV file (name it .wav)";
  return false;
}

bool CheckRenderOutput(const std::string& path, std::string& error)
{
  return CheckOutputName(path, error) && OutputFile::CheckPlace(path, error);
}

} // namespace vornix::cli
