#pragma once

#include <gtest/gtest.h>
#include <string>

#include "AudioFile.h"

namespace vornix::testing
{

/** Reads a sound file the tools wrote; a failure to read it fails the test. */
inline vornix::cli::AudioData ReadAudio(const std::string& path)
{
  vornix::cli::AudioData audio;
  std::string error;
  EXPECT_TRUE(vornix::cli::ReadAudioFile(path, audio, error)) << error;
  return audio;
}

} // namespace vornix::testing
