#pragma once

#include <string>
#include <vector>

#include "Win32Resources.h"

namespace iplug
{
namespace igraphics
{

/** What a resource search found: the bytes, the scale of the candidate that matched (1 for a plain name),
 *  the candidate's name, and whether it came from a file rather than from the module. */
struct ResourceData
{
  std::vector<unsigned char> mBytes;
  int mScale = 1;
  std::string mFoundName;
  bool mFromFile = false;
};

/** Resources shorter than this are taken as damaged and skipped. */
constexpr int kMinResourceSize = 8;

/** The screen's scale rounded up, at least 1 (also for a zero, negative or NaN scale) and at most 64. */
int TargetScale(float screenScale);

/** The scale of each candidate in search order: the target first, then 3 unless the target is 3, then 2 and
 *  then 1, leaving the target out. */
std::vector<int> CandidateScales(int targetScale);

/** fileName at the given scale: the name itself at scale 1, else "%s@%dx%s" from the name without its
 *  extension, the scale and the extension with its dot. */
std::string ScaledName(const std::string& fileName, int scale);

/** The names tried, in order, for fileName on a screen of the given scale. */
std::vector<std::string> ResourceCandidates(const std::string& fileName, float screenScale);

/** Searches module's resources and then the file system for fileName: the scaled candidates when
 *  withScale is set (pictures), else the plain name alone (fonts). Each candidate is matched against the
 *  stored names of the resource type given by its extension in upper case, ignoring the first and the last
 *  character of every stored name and the case; the match is opened by its text in double quotes and taken
 *  if it holds at least kMinResourceSize bytes. A candidate matching no resource is read as a file path if
 *  that file exists. The first candidate found ends the search. */
bool LocateResource(HMODULE module, const std::string& fileName, float screenScale, bool withScale,
                    ResourceData& out);

} // namespace igraphics
} // namespace iplug
