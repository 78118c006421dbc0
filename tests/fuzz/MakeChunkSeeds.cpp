// Writes the fuzzer's seed chunks into a folder: the state of a new instance, typical and extreme states,
// short and long chunks. Each file is named after what it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "AaxInstance.h"

using vornix::testing::AaxInstance;
using vornix::testing::MakeChunk;

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: make-chunk-seeds FOLDER\n");
    return 2;
  }
  GTEST_FLAG_SET(throw_on_failure, true);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<uint8_t> typical = MakeChunk(785, 206, 1.5f, {50, -6, 3, 40, 70, 1, 0});
  const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
      {"new-instance", AaxInstance().GetChunk()},
      {"typical", typical},
      {"limits", MakeChunk(1570, 412, 2.0f, {100, 24, -24, 100, 0, 1, 1})},
      {"out-of-range", MakeChunk(-5, 1 << 30, -1.0f, {1e300, 30, -30, -1, 101, 7, -3})},
      {"not-numbers", MakeChunk(0, 206, std::numeric_limits<float>::infinity(), {nan, inf, -inf, nan, inf, nan, inf})},
      {"half-steps", MakeChunk(785, 206, 0.5f, {0.5, 0.05, -0.05, 99.5, 0.5, 0.5, 0.49})},
      {"short-11", std::vector<uint8_t>(typical.begin(), typical.begin() + 11)},
      {"short-30", std::vector<uint8_t>(typical.begin(), typical.begin() + 30)},
      {"long-80", [&] {
         std::vector<uint8_t> bytes = typical;
         bytes.resize(80, 0xA5);
         return bytes;
       }()},
  };
  for (const auto& [name, bytes] : seeds)
  {
    const std::string path = std::string(argv[1]) + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
    {
      std::fprintf(stderr, "make-chunk-seeds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
