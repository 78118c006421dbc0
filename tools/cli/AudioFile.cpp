#include "AudioFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sndfile.h>

#include "FileOutput.h"

namespace vornix::cli
{

bool ReadAudioFile(const std::string& path, AudioData& audio, std::string& error)
{
  SF_INFO info;
  std::memset(&info, 0, sizeof(info));
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
  {
    error = "cannot read '" + path + "': " + sf_strerror(nullptr);
    return false;
  }
  audio.mChannels = info.channels;
  audio.mSampleRate = info.samplerate;
  audio.mFrames = static_cast<long long>(info.frames);
  audio.mSamples.assign(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels), 0.0);
  const sf_count_t read = sf_readf_double(file, audio.mSamples.data(), info.frames);
  sf_close(file);
  if (read != info.frames)
  {
    error = "cannot read '" + path + "': the file ends early";
    return false;
  }
  return true;
}

bool WriteWavFile(const std::string& path, const AudioData& audio, SampleFormat format, std::string& error)
{
  SF_INFO info;
  std::memset(&info, 0, sizeof(info));
  info.channels = audio.mChannels;
  info.samplerate = audio.mSampleRate;
  info.format = SF_FORMAT_WAV | (format == SampleFormat::kFloat64 ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT);
  const std::string temporary = TemporaryPathFor(path);
  SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
  if (!file)
  {
    error = "cannot write '" + path + "': " + sf_strerror(nullptr);
    return false;
  }
  // Samples are written as they are; no clipping or normalisation.
  sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_FALSE);
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_FALSE);
  const sf_count_t written = sf_writef_double(file, audio.mSamples.data(), audio.mFrames);
  const int closeResult = sf_close(file);
  if (written != audio.mFrames || closeResult != 0 || std::rename(temporary.c_str(), path.c_str()) != 0)
  {
    std::remove(temporary.c_str());
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

} // namespace vornix::cli
