#pragma once

#include <string>

// The names the tools give their audio outputs. The tools write WAV, and readers such as sox pick a format by
// a name's extension, so a name that another audio format would claim is refused.
namespace vornix::cli
{

/** Checks the extension of path's last component (after its last '.', in any case) against the audio
 *  formats libsndfile reports and those sox knows besides; false with error set when it names one other than
 *  WAV or RF64. No extension, or any other one, passes. Looks at the name only. */
bool CheckOutputName(const std::string& path, std::string& error);

/** What a render checks of its output before it reads the input (which, as a stream, may take time to
 *  arrive): CheckOutputName, then whether the file could be put in place (OutputFile::CheckPlace). */
bool CheckRenderOutput(const std::string& path, std::string& error);

} // namespace vornix::cli
