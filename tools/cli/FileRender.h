#pragma once

#include <string>
#include <vector>

#include "AudioReader.h"
#include "BlockGrid.h"
#include "Progress.h"
#include "WavWriter.h"

// A render from file to file, block by block: memory stays bounded by the block, not the file.
namespace vornix::cli
{

/** Reads reader in parts on the block grid of blockSize frames (split at timed changes, which must be in
 * frame order), calls apply(change) before the part a change falls in and process(frame, end, in, out) for
 * each part, where in holds the part's interleaved input frames and out takes as many output frames, writes
 * out to writer and shows progress. A stream of unknown length has its timed frames checked once its end is
 *  known. After the last part, finish() has the last word before the output is put in place. Returns false
 *  with error set on the first failure; writer is then discarded, and on success it is finished as the run's
 *  result: from then on a stop signal ends nothing. */
template <typename TimedChange, typename Apply, typename Process, typename Finish>
bool RenderFile(AudioReader& reader, WavWriter& writer, long long blockSize,
                const std::vector<TimedChange>& timed, Progress& progress, Apply&& apply, Process&& process,
                Finish&& finish, std::string& error)
{
  const size_t samples = static_cast<size_t>(blockSize) * static_cast<size_t>(reader.Channels());
  std::vector<double> in(samples), out(samples);
  const auto read = [&](long long frame, long long end)
  { return reader.Read(in.data(), end - frame, error); };
  const auto render = [&](long long frame, long long end)
  {
    if (!process(frame, end, in.data(), out.data()))
      return false;
    progress.Update(end);
    return writer.WriteFrames(out.data(), end - frame, error);
  };
  const bool rendered = StreamInBlocks(blockSize, timed, read, apply, render);
  progress.Clear();
  if (rendered && TimedFramesInFile(timed, reader.FramesRead(), error) && finish() &&
      writer.Finish(error, ECommit::kRunEnds))
    return true;
  writer.Discard();
  return false;
}

/** RenderFile with nothing to do before the output is put in place. */
template <typename TimedChange, typename Apply, typename Process>
bool RenderFile(AudioReader& reader, WavWriter& writer, long long blockSize,
                const std::vector<TimedChange>& timed, Progress& progress, Apply&& apply, Process&& process,
                std::string& error)
{
  return RenderFile(
      reader, writer, blockSize, timed, progress, apply, process, [] { return true; }, error);
}

} // namespace vornix::cli
