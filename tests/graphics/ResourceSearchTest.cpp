/*
 * Tests how resources are searched. It covers the order of scaled candidate names for a screen
 * scale, matching against the names registered for a module, falling back to files on disk, and
 * the Win32-style lookup and enumeration calls the search builds on. Resource tables are
 * registered per module handle. The fixture registers its own table under a fake handle in SetUp
 * and removes it in TearDown, so each case sees only its own entries.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ResourceSearch.h"

using namespace iplug::igraphics;

namespace
{

TEST(ResourceSearch, CandidateOrderFollowsTheScreenScale)
{
  struct Case
  {
    float mScreenScale;
    std::vector<std::string> mNames;
  };
  // At scale 1, or at an unusable 0, the plain name leads, followed by @3x and then @2x. Above 1
  // the whole scale at or above the screen's goes first: 1.25 and 2 give @2x, @3x, plain; 3 gives
  // @3x, @2x, plain; 4 adds @4x in front.
  const Case cases[] = {
      {1.0f, {"KNOB.png", "KNOB@3x.png", "KNOB@2x.png"}},
      {1.25f, {"KNOB@2x.png", "KNOB@3x.png", "KNOB.png"}},
      {2.0f, {"KNOB@2x.png", "KNOB@3x.png", "KNOB.png"}},
      {3.0f, {"KNOB@3x.png", "KNOB@2x.png", "KNOB.png"}},
      {4.0f, {"KNOB@4x.png", "KNOB@3x.png", "KNOB@2x.png", "KNOB.png"}},
      {0.0f, {"KNOB.png", "KNOB@3x.png", "KNOB@2x.png"}}, // no usable scale counts as 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResourceCandidates("KNOB.png", c.mScreenScale), c.mNames) << "screen scale " << c.mScreenScale;

  // The dot in dir.v2 belongs to the folder, not the file, so a name without an extension gets the
  // suffix at its end.
  EXPECT_EQ(ScaledName("dir.v2/name", 2), "dir.v2/name@2x");
  EXPECT_EQ(ScaledName("a.b.png", 3), "a.b@3x.png");
}

// A module of its own, so the cases see no other resources.
class FakeModuleSearch : public ::testing::Test
{
protected:
  static const ResourceEntry kEntries[];
  static const unsigned char kBytes[16];

  void SetUp() override { RegisterModuleResources(Module(), kEntries, kCount); }
  void TearDown() override { UnregisterModuleResources(Module(), kEntries); }
  // The address of kBytes serves as this fixture's module handle, so its table is looked up apart
  // from any other module's.
  static HMODULE Module() { return const_cast<unsigned char*>(kBytes); }
  static const int kCount;
};

// Every entry points into these 16 bytes with its own size, so a found resource's bytes are the
// first mSize of them.
const unsigned char FakeModuleSearch::kBytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const ResourceEntry FakeModuleSearch::kEntries[] = {
    {"PNG", "\"TINY.PNG\"", kBytes, 7},           // one byte short of a usable resource
    {"PNG", "\"TINY@2X.PNG\"", kBytes, 8},        //
    {"PNG", "PLAIN.PNG", kBytes, 16},             // stored without the quotes
    {"PNG", "\"MiXeD@3x.PnG\"", kBytes, 12},      //
    {"TTF", "\"WRONGTYPE.PNG\"", kBytes, 16},     // a .png name under another type
    {"TTF", "\"FACE@2X.TTF\"", kBytes, 16},       //
    {"TTF", "\"ROBOTO-REGULAR.TTF\"", kBytes, 9}, //
    {"PNG", "'ORDER@2X.PNG'", kBytes, 10},        // any delimiters match, but only double quotes open
};
// The count, 8, is derived from the array, so adding an entry needs no change here.
const int FakeModuleSearch::kCount = static_cast<int>(sizeof(kEntries) / sizeof(kEntries[0]));

TEST_F(FakeModuleSearch, MatchesQuotedNamesIgnoringCaseAndSkipsShortData)
{
  struct Case
  {
    const char* mFileName;
    float mScreenScale;
    bool mWithScale;
    const char* mFoundName; // nullptr: not found
    int mScale;
    int mSize;
  };
  const Case cases[] = {
      {"tiny.png", 1.0f, true, "tiny@2x.png", 2, 8}, // the 7-byte plain picture is passed over
      {"Tiny.PNG", 2.0f, true, "Tiny@2x.PNG", 2, 8},
      {"plain.png", 1.0f, true, nullptr, 0, 0},
      {"mixed.png", 1.0f, true, "mixed@3x.png", 3, 12},
      {"MIXED.PNG", 4.0f, true, "MIXED@3x.PNG", 3, 12},
      {"wrongtype.png", 1.0f, true, nullptr, 0, 0},
      {"order.png", 2.0f, true, nullptr, 0, 0},
      {"Roboto-Regular.ttf", 2.0f, false, "Roboto-Regular.ttf", 1, 9},
      {"face.ttf", 2.0f, false, nullptr, 0, 0}, // fonts are searched without a scale
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mFileName);
    ResourceData found;
    const bool ok = LocateResource(Module(), c.mFileName, c.mScreenScale, c.mWithScale, found);
    // Success must match whether a name is expected; a miss skips the field checks.
    ASSERT_EQ(ok, c.mFoundName != nullptr);
    if (!ok)
      continue;
    EXPECT_EQ(found.mFoundName, c.mFoundName);
    EXPECT_EQ(found.mScale, c.mScale);
    EXPECT_EQ(static_cast<int>(found.mBytes.size()), c.mSize);
    EXPECT_FALSE(found.mFromFile);
    // The found bytes must equal the first mSize bytes of kBytes.
    EXPECT_EQ(found.mBytes, std::vector<unsigned char>(kBytes, kBytes + c.mSize));
  }
}

TEST_F(FakeModuleSearch, FallsBackToFilesAndTheFirstCandidateFoundWins)
{
  namespace fs = std::filesystem;
  // The process id keeps the folders of test runs that happen at the same time apart.
  const fs::path dir = fs::temp_directory_path() / ("vornix-search-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string content = "file bytes";
  for (const char* name : {"pic@3x.png", "tiny.png"})
    std::ofstream(dir / name, std::ios::binary) << content;
  // A relative name such as pic.png is found as a file in the working directory, so the test moves
  // into dir and restores the previous directory at the end.
  const fs::path previous = fs::current_path();
  fs::current_path(dir);

  struct Case
  {
    const char* mFileName;
    float mScreenScale;
    const char* mFoundName;
    int mScale;
    bool mFromFile;
  };
  // With an absolute path, the found name keeps the folder and only the file part gets the suffix.
  const std::string absolute = (dir / "pic.png").string();
  const std::string absoluteFound = (dir / "pic@3x.png").string();
  const Case cases[] = {
      {absolute.c_str(), 1.0f, absoluteFound.c_str(), 3, true},
      {"pic.png", 2.0f, "pic@3x.png", 3, true},
      // A resource that matched but is too short does not fall back to the same name's file.
      {"tiny.png", 1.0f, "tiny@2x.png", 2, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mFileName);
    ResourceData found;
    ASSERT_TRUE(LocateResource(Module(), c.mFileName, c.mScreenScale, true, found));
    EXPECT_EQ(found.mFoundName, c.mFoundName);
    EXPECT_EQ(found.mScale, c.mScale);
    EXPECT_EQ(found.mFromFile, c.mFromFile);
    if (c.mFromFile)
    {
      EXPECT_EQ(std::string(found.mBytes.begin(), found.mBytes.end()), content);
    }
  }
  ResourceData found;
  // A name with neither a resource nor a file fails.
  EXPECT_FALSE(LocateResource(Module(), (dir / "missing.png").string(), 1.0f, true, found));

  // An ASSERT that fails earlier returns before this line, leaving the working directory set to
  // dir.
  fs::current_path(previous);
  fs::remove_all(dir);
}

TEST(Win32Resources, LookupIgnoresCaseAndEnumerationStops)
{
  static const unsigned char bytes[4] = {9, 8, 7, 6};
  static const ResourceEntry entries[] = {
      {"PNG", "\"A.PNG\"", bytes, 4}, {"PNG", "\"B.PNG\"", bytes, 2}, {"TTF", "\"C.TTF\"", bytes, 3}};
  HMODULE module = const_cast<unsigned char*>(bytes);
  RegisterModuleResources(module, entries, 3);

  // Names and types compare without regard to case, so the quoted lowercase b.png under type png
  // finds the B.PNG entry.
  HRSRC found = FindResourceA(module, "\"b.png\"", "png");
  ASSERT_EQ(found, &entries[1]);
  // Size and data come from the entry itself: 2 bytes starting at the registered pointer.
  EXPECT_EQ(SizeofResource(module, found), 2);
  EXPECT_EQ(LockResource(LoadResource(module, found)), bytes);
  // A known name under the wrong type misses, and so does any name under a null module.
  EXPECT_EQ(FindResourceA(module, "\"C.TTF\"", "PNG"), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, "\"A.PNG\"", "PNG"), nullptr);

  std::vector<std::string> names;
  auto collect = [](HMODULE, const char*, const char* name, void* user)
  {
    auto& list = *static_cast<std::vector<std::string>*>(user);
    list.push_back(name);
    // The callback returns false once one name is collected, which stops the enumeration;
    // EnumResourceNamesA then reports false, and only A.PNG is listed.
    return list.size() < 1;
  };
  EXPECT_FALSE(EnumResourceNamesA(module, "PNG", collect, &names));
  EXPECT_EQ(names, std::vector<std::string>{"\"A.PNG\""});

  // Unregistering with the same table removes the module's entries, so later lookups miss.
  UnregisterModuleResources(module, entries);
  EXPECT_EQ(FindResourceA(module, "\"A.PNG\"", "PNG"), nullptr);
}

} // namespace
