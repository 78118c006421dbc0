#pragma once

#include <string>
#include <vector>

#include "WavWriter.h"

// Whole sound files in memory, read and written through the streaming AudioReader and WavWriter.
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

/** Reads any file libsndfile reads; false with error set when it cannot. */
bool ReadAudioFile(const std::string& path, AudioData& audio, std::string& error);

/** Writes a WAV of the given sample format as one OutputFile: nothing is left behind when writing fails. */
bool WriteWavFile(const std::string& path, const AudioData& audio, SampleFormat format, std::string& error);

/** False with error set unless channels is 1 or 2, the channel counts the effect runs. */
bool CheckChannelCount(const std::string& path, int channels, std::string& error);

} // namespace vornix::cli
