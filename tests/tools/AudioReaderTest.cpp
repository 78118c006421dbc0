// AudioReader on a stream longer than its header can give.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "AudioReader.h"

namespace
{

// Writes the value low byte first: 16 over 4 bytes gives 0x10, 0, 0, 0.
void Put(std::string& out, uint32_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out += static_cast<char>(value >> (8 * i));
}

TEST(AudioReaderTest, AStreamPastItsPlaceholderSizeIsAnErrorNotCutSilently)
{
  // An 8-bit mono WAV as sox streams it, with its placeholder data size of 0x7ffff000 bytes, and more after.
  constexpr uint32_t kPlaceholder = 0x7ffff000;
  std::string header = "RIFF";
  // The RIFF size counts everything after its own field: 4 bytes of "WAVE", 24 of the fmt chunk
  // and 8 of the data header make 36, plus the data.
  Put(header, kPlaceholder + 36, 4);
  header += "WAVEfmt ";
  // fmt fields: chunk size 16, PCM format 1, one channel, 8000 Hz, 8000 bytes per second, block
  // align 1, 8 bits per sample.
  for (const auto& [value, bytes] :
       std::vector<std::pair<uint32_t, int>>{{16, 4}, {1, 2}, {1, 2}, {8000, 4}, {8000, 4}, {1, 2}, {8, 2}})
    Put(header, value, bytes);
  header += "data";
  Put(header, kPlaceholder, 4);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer(
      [&]
      {
        // 0x80 is silence in unsigned 8-bit PCM.
        std::vector<char> silence(1 << 20, static_cast<char>(0x80));
        bool open = write(fds[1], header.data(), header.size()) == static_cast<ssize_t>(header.size());
        // 4096 bytes more than the header declares, so the data runs past the placeholder size.
        for (long long left = kPlaceholder + 4096ll; open && left > 0;)
        {
          const ssize_t n = write(fds[1], silence.data(), std::min<size_t>(silence.size(), left));
          // A failed write, after the reader has closed its end, ends the loop.
          open = n > 0;
          left -= n;
        }
        close(fds[1]);
      });
  vornix::cli::AudioReader reader;
  std::string error;
  const bool opened = reader.Open("/dev/fd/" + std::to_string(fds[0]), error);
  EXPECT_TRUE(opened) << error;
  std::vector<double> block(1 << 20);
  long long got = 0;
  // Full blocks are read until one comes back short or as an error.
  while (opened && (got = reader.Read(block.data(), 1 << 20, error)) == 1 << 20)
    ;
  close(fds[0]);
  writer.join();
  EXPECT_EQ(got, -1);
  // 2147479552 / 1048576 is 2047 whole blocks; the block that would cross the declared size fails
  // instead of being cut short.
  EXPECT_EQ(reader.FramesRead(), kPlaceholder / (1 << 20) * (1 << 20)); // the blocks before the last
  EXPECT_NE(error.find("its data goes on past the 2147479552 bytes its header can give"), std::string::npos)
      << error;
}

} // namespace
