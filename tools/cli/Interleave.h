#pragma once

// Moving a block between an interleaved file buffer and the channel buffers that processing takes.
namespace vornix::cli
{

/** Copies frames frames of fileChannels interleaved channels into numChannels channel buffers; buffers
 *  beyond the file's channels get silence. */
template <typename Sample>
void Deinterleave(const double* interleaved, int fileChannels, long long frames, Sample* const* channels,
                  int numChannels)
{
  for (int c = 0; c < numChannels; ++c)
    for (long long i = 0; i < frames; ++i)
      channels[c][i] = c < fileChannels ? static_cast<Sample>(interleaved[i * fileChannels + c]) : Sample(0);
}

/** Copies frames frames of the first fileChannels channel buffers into an interleaved file buffer. */
template <typename Sample>
void Interleave(const Sample* const* channels, int fileChannels, long long frames, double* interleaved)
{
  for (int c = 0; c < fileChannels; ++c)
    for (long long i = 0; i < frames; ++i)
      interleaved[i * fileChannels + c] = static_cast<double>(channels[c][i]);
}

} // namespace vornix::cli
