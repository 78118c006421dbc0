// The 4 GB that a WAV file's data holds, which a stream of unknown length is checked against as it is
// written.
#include <gtest/gtest.h>

#include "WavWriter.h"

namespace
{

using vornix::cli::SampleFormat;
using vornix::cli::WavWriter;

TEST(WavWriterTest, FramesFitUpToTheLastWholeFrameBelow4Gb)
{
  // 0xFFFFFFFF less the header's 50 bytes after the RIFF size: 4,294,967,245 bytes of samples.
  const struct
  {
    long long mFrames;
    int mChannels;
    SampleFormat mFormat;
    bool mFits;
  } cases[] = {
      {268435452, 2, SampleFormat::kFloat64, true}, // 4,294,967,232 bytes
      {268435453, 2, SampleFormat::kFloat64, false},
      {536870905, 1, SampleFormat::kFloat64, true},
      {536870906, 1, SampleFormat::kFloat64, false},
      {1073741811, 1, SampleFormat::kFloat32, true}, // 4,294,967,244 bytes
      {1073741812, 1, SampleFormat::kFloat32, false},
      {536870906, 2, SampleFormat::kFloat32, false},
      {1LL << 62, 2, SampleFormat::kFloat64, false}, // a product that would overflow 64 bits
      {-1, 2, SampleFormat::kFloat64, true},         // not known yet
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mFrames);
    EXPECT_EQ(WavWriter::Fits(c.mFrames, c.mChannels, c.mFormat), c.mFits);
  }
}

} // namespace
