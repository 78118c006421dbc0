#pragma once

#include <string>
#include <vector>

// WAV reading and writing through libsndfile.
namespace vornix::cli
{

/** Interleaved audio in memory. */
struct AudioData
{
  int mChannels = 0;
  int mSampleRate = 0;
  long long mFrames = 0;
  std::vector<double> mSamples; // mFrames * mChannels, interleaved
};

enum class SampleFormat
{
  kFloat32,
  kFloat64
};

/** Reads any file libsndfile reads; false with error set when it cannot. */
bool ReadAudioFile(const std::string& path, AudioData& audio, std::string& error);

/** Writes a WAV of the given sample format. The file is written beside path under a temporary name and
 * renamed into place, so no partial file is left behind when writing fails. */
bool WriteWavFile(const std::string& path, const AudioData& audio, SampleFormat format, std::string& error);

} // namespace vornix::cli
