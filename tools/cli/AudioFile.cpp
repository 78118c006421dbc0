/*
 * Reads a whole sound file into one interleaved buffer by pulling fixed-size chunks from
 * AudioReader, writes an AudioData as WAV through WavWriter's open, write and finish steps, and
 * rejects channel counts other than 1 or 2.
 */
#include "AudioFile.h"

#include "AudioReader.h"
#include "WavWriter.h"

namespace vornix::cli
{

bool ReadAudioFile(const std::string& path, AudioData& audio, std::string& error)
{
  AudioReader reader;
  if (!reader.Open(path, error))
    return false;
  audio.mChannels = reader.Channels();
  audio.mSampleRate = reader.SampleRate();
  audio.mSamples.clear();
  constexpr long long kChunkFrames = 1 << 16;
  const size_t channels = static_cast<size_t>(reader.Channels());
  for (;;)
  {
    const size_t at = audio.mSamples.size();
    // Grows the buffer by a full chunk before reading into it; the resize after the read trims it
    // back to the frames actually got.
    audio.mSamples.resize(at + static_cast<size_t>(kChunkFrames) * channels);
    const long long got = reader.Read(audio.mSamples.data() + at, kChunkFrames, error);
    if (got < 0)
      return false;
    audio.mSamples.resize(at + static_cast<size_t>(got) * channels);
    // A short read ends the loop, so input of an exact multiple of kChunkFrames takes one more
    // pass that reads zero frames.
    if (got < kChunkFrames)
      break;
  }
  audio.mFrames = reader.FramesRead();
  return true;
}

bool WriteWavFile(const std::string& path, const AudioData& audio, SampleFormat format, std::string& error)
{
  WavWriter writer;
  // The && chain stops at the first failing step, so Finish runs only after Open and WriteFrames
  // both succeed.
  return writer.Open(path, audio.mChannels, audio.mSampleRate, format, audio.mFrames, error) &&
         writer.WriteFrames(audio.mSamples.data(), audio.mFrames, error) && writer.Finish(error);
}

bool CheckChannelCount(const std::string& path, int channels, std::string& error)
{
  if (channels >= 1 && channels <= 2)
    return true;
  error = "'" + path + "' has " + std::to_string(channels) + " channels; 1 or 2 are supported";
  return false;
}

} // namespace vornix::cli
