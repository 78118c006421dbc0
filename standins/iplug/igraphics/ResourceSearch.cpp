#include "ResourceSearch.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace iplug
{
namespace igraphics
{

namespace
{

std::string Lower(std::string text)
{
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Upper(std::string text)
{
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The position of the extension's dot, or npos when the last path element has none.
size_t ExtensionDot(const std::string& fileName)
{
  // For "dir.v2/logo" the last dot lies before the last slash, so the name has no extension and
  // npos is returned.
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return std::string::npos;
  return dot;
}

struct NameMatch
{
  std::string mCandidate; // lower case
  std::string mMatched;   // the stored name without its first and last character
  bool mFound = false;
};

bool MatchName(HMODULE, const char*, const char* name, void* user)
{
  auto& match = *static_cast<NameMatch*>(user);
  const size_t length = std::strlen(name);
  // Stored names lose their first and last character, so names shorter than two are skipped.
  // Returning true continues the enumeration.
  if (length < 2)
    return true;
  std::string inner(name + 1, length - 2);
  if (Lower(inner) != match.mCandidate)
    return true;
  match.mMatched = std::move(inner);
  match.mFound = true;
  // Returning false stops the enumeration at the first match.
  return false;
}

enum class EFound
{
  kNoMatch,
  kMatchWithoutData,
  kFound
};

EFound FindInModule(HMODULE module, const std::string& candidate, ResourceData& out)
{
  const size_t dot = ExtensionDot(candidate);
  // A candidate without an extension, or ending in a dot, names no resource type to search.
  if (dot == std::string::npos || dot + 1 == candidate.size())
    return EFound::kNoMatch;
  const std::string type = Upper(candidate.substr(dot + 1));

  NameMatch match;
  match.mCandidate = Lower(candidate);
  EnumResourceNamesA(module, type.c_str(), MatchName, &match);
  if (!match.mFound)
    return EFound::kNoMatch;

  const std::string quoted = "\"" + match.mMatched + "\"";
  HRSRC resource = FindResourceA(module, quoted.c_str(), type.c_str());
  const int size = SizeofResource(module, resource);
  const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(module, resource)));
  // A matching resource that cannot be loaded or is under kMinResourceSize bytes reports
  // kMatchWithoutData. That keeps LocateResource from reading a file of the same name.
  if (!data || size < kMinResourceSize)
    return EFound::kMatchWithoutData;
  out.mBytes.assign(data, data + size);
  out.mFromFile = false;
  return EFound::kFound;
}

bool ReadFile(const std::string& path, ResourceData& out)
{
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return false;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  // The extra parentheses keep the iterator pair from being parsed as a function declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    return false;
  out.mBytes = std::move(bytes);
  out.mFromFile = true;
  return true;
}

} // namespace

int TargetScale(float screenScale)
{
  // The negated test sends NaN, zero and negative scales to 1, because every comparison with NaN
  // is false.
  if (!(screenScale > 1.0f))
    return 1;
  if (screenScale > 64.0f)
    return 64;
  // For example, 1.25 rounds up to 2 and 2.0 stays 2.
  return static_cast<int>(std::ceil(screenScale));
}

std::vector<int> CandidateScales(int targetScale)
{
  std::vector<int> scales{targetScale};
  // Target 2 gives {2, 3, 1}, target 4 gives {4, 3, 2, 1} and target 1 gives {1, 3, 2}.
  for (int scale : {3, 2, 1})
  {
    if (scale != targetScale)
      scales.push_back(scale);
  }
  return scales;
}

std::string ScaledName(const std::string& fileName, int scale)
{
  if (scale == 1)
    return fileName;
  const size_t dot = ExtensionDot(fileName);
  const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
  return stem + "@" + std::to_string(scale) + "x" + extension;
}

std::vector<std::string> ResourceCandidates(const std::string& fileName, float screenScale)
{
  std::vector<std::string> names;
  for (int scale : CandidateScales(TargetScale(screenScale)))
    names.push_back(ScaledName(fileName, scale));
  return names;
}

bool LocateResource(HMODULE module, const std::string& fileName, float screenScale, bool withScale,
                    ResourceData& out)
{
  const std::vector<int> scales = withScale ? CandidateScales(TargetScale(screenScale)) : std::vector<int>{1};
  for (int scale : scales)
  {
    const std::string candidate = ScaledName(fileName, scale);
    const EFound found = FindInModule(module, candidate, out);
    // A file is read only when no resource matched at all. mScale and mFoundName are written only
    // on success.
    if (found == EFound::kFound || (found == EFound::kNoMatch && ReadFile(candidate, out)))
    {
      out.mScale = scale;
      out.mFoundName = candidate;
      return true;
    }
  }
  return false;
}

} // namespace igraphics
} // namespace iplug
