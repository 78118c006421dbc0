// The 68-byte state chunk through the host's chunk calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "AaxInstance.h"
#include "ParamIds.h"

namespace
{

using vornix::testing::AaxInstance;
using vornix::testing::ChunkRecord;
using vornix::testing::MakeChunk;

// Reads each parameter's value in index order, so that two instances can be compared as one
// vector.
std::vector<double> Values(Vornix& plugin)
{
  std::vector<double> values;
  for (int i = 0; i < kNumParams; ++i)
    values.push_back(plugin.GetParam(i)->Value());
  return values;
}

TEST(StateTest, ANewInstanceWritesZeroEditorFieldsAndTheDefaults)
{
  AaxInstance instance;
  uint32_t size = 0;
  // 68 bytes is the 12-byte editor block (two int32 fields and a float) plus seven doubles of 8
  // bytes each: 12 + 56 = 68.
  EXPECT_EQ(instance.Parameters().GetChunkSize(AAX_FourCC("VRX1"), &size), AAX_SUCCESS);
  EXPECT_EQ(size, 68u);
  const auto bytes = instance.GetChunk();
  // The defaults are all zero except the fifth value, 100.
  EXPECT_EQ(bytes, MakeChunk(0, 0, 0.0f, {0, 0, 0, 0, 100, 0, 0}));
  // The fifth value starts at 12 + 4 × 8 = 44. Checking its eight bytes one by one fixes the byte
  // layout independently of MakeChunk, which copies values in the test machine's own byte order.
  const std::vector<uint8_t> mix(bytes.begin() + 44, bytes.begin() + 52);
  EXPECT_EQ(mix, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0x59, 0x40}));
}

TEST(StateTest, ARestoreRoundTripsAndTellsTheHostEveryValue)
{
  AaxInstance source;
  source.Plugin().SetParameterValuePlain(kDrive, 37);
  source.Plugin().SetParameterValuePlain(kInput, 3.14159);
  source.Plugin().SetParameterValuePlain(kOversampling, 1);
  const auto bytes = source.GetChunk();

  AaxInstance target;
  // Drains the events posted while the target was built, so the count below covers only the
  // restore.
  target.mController.Delegate().TakeEvents();
  EXPECT_EQ(target.SetChunk(bytes), AAX_SUCCESS);
  EXPECT_EQ(Values(target.Plugin()), Values(source.Plugin()));
  // Saving again gives back the same bytes, so the restore loses nothing.
  EXPECT_EQ(target.GetChunk(), bytes);
  // Id "2" is the parameter at index 1, Input. Its range of -24 to 24 maps linearly onto 0 to 1,
  // so 3.14159 posts (3.14159 + 24) / 48.
  EXPECT_EQ(target.mController.Delegate().HostValue("2"), (3.14159 + 24.0) / 48.0);
  // Seven events, one value post per parameter, including the ones the restore left at their
  // defaults.
  EXPECT_EQ(target.mController.Delegate().TakeEvents().size(), 7u);
  int32_t changes = 0;
  target.Parameters().GetNumberOfChanges(&changes);
  // The whole restore counts as a single change, not one per parameter.
  EXPECT_EQ(changes, 1);
  // The signal path follows: oversampling on, and the next block reports 64.
  std::vector<std::vector<float>> in(2, std::vector<float>(16)), out(2, std::vector<float>(16));
  target.Render(in, out);
  // Oversampling came back on through the restore, and the first block after it reports a latency
  // of 64, once.
  EXPECT_EQ(target.mController.TakeLatencyReports(), (std::vector<int32_t>{64}));
}

// Oversampling 0.5 rounds up to 1 and 0.49 down to 0, out-of-range values clamp to the ends (7 to
// 1, -3 to 0, Input 30 to 24), and continuous Input keeps 3.14159 unrounded.
TEST(StateTest, RestoredValuesAreConstrainedLikeTheirDeclarations)
{
  struct Case
  {
    int mIndex;
    double mStored, mRestored;
  } const cases[] = {
      {kOversampling, 0.5, 1}, {kOversampling, 0.49, 0}, {kOversampling, 7, 1}, {kOversampling, -3, 0},
      {kBypass, 0.5, 1},       {kInput, 30, 24},         {kMix, -1, 0},         {kInput, 3.14159, 3.14159},
  };
  for (const Case& c : cases)
  {
    AaxInstance instance;
    // The defaults, so that only the value under test differs from a fresh instance.
    std::vector<double> values = {0, 0, 0, 0, 100, 0, 0};
    values[c.mIndex] = c.mStored;
    instance.SetChunk(MakeChunk(0, 0, 0, values));
    EXPECT_EQ(instance.Plugin().GetParam(c.mIndex)->Value(), c.mRestored) << c.mIndex << " " << c.mStored;
  }
}

TEST(StateTest, ShortChunksRestoreWhatIsThereAndZeroTheFirstIncompleteValue)
{
  AaxInstance instance;
  // Non-default values make visible which parameters the short chunk leaves alone.
  instance.Plugin().SetParameterValuePlain(kShape, 55);
  instance.Plugin().SetParameterValuePlain(kMix, 40);
  instance.Plugin().SetParameterValuePlain(kOutput, -6);
  // 30 bytes: the editor block, Vyre, Input and two bytes of Output.
  auto bytes = MakeChunk(785, 206, 1.0f, {12, -3});
  bytes.push_back(0x11);
  bytes.push_back(0x22);
  ASSERT_EQ(bytes.size(), 30u);
  EXPECT_EQ(instance.SetChunk(bytes), AAX_SUCCESS);
  // Vyre and Input come from the chunk, Output's two stray bytes give 0 rather than the earlier
  // -6, and Shape and Mix keep 55 and 40.
  EXPECT_EQ(Values(instance.Plugin()), (std::vector<double>{12, -3, 0, 55, 40, 0, 0}));

  iplug::IByteChunk state;
  state.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  // Read directly, the incomplete state reports failure (-1), although the host's set chunk above
  // answered success.
  EXPECT_EQ(instance.Plugin().ReadState(state, 0), -1);
  const auto full = MakeChunk(0, 0, 0, {1, 2, 3, 4, 5, 1, 0});
  iplug::IByteChunk longer;
  longer.PutBytes(full.data(), 68);
  longer.PutBytes("extra", 5);
  // ReadState returns the position just past its 68 bytes and does not read the trailing "extra".
  EXPECT_EQ(instance.Plugin().ReadState(longer, 0), 68);

  // Under 12 bytes: nothing but the editor fields present is taken, and the closed editor remembers them.
  auto six = MakeChunk(500, 300, 2.0f, {});
  // Six bytes: all of the width and two bytes of the height.
  six.resize(6);
  EXPECT_EQ(instance.SetChunk(six), AAX_SUCCESS);
  // No parameter value is present, so all keep what the 68-byte read set.
  EXPECT_EQ(Values(instance.Plugin()), (std::vector<double>{1, 2, 3, 4, 5, 1, 0}));
  const auto written = instance.GetChunk();
  // Only the complete width (500) is taken; the incomplete height and the absent scale are written
  // back as 0.
  EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 12), MakeChunk(500, 0, 0.0f, {}));
}

TEST(StateTest, AClosedEditorKeepsTheRestoredEditorFieldsAsRead)
{
  AaxInstance instance;
  const auto bytes = MakeChunk(100, 500, 7.5f, {0, 0, 0, 0, 100, 0, 0});
  instance.SetChunk(bytes);
  // With no editor open, the width, height and scale read (100, 500, 7.5) are written back
  // unchanged.
  EXPECT_EQ(instance.GetChunk(), bytes);
}

TEST(StateTest, EveryHookRunsInIndexOrderBeforeTheHostIsTold)
{
  // Logs the hook's calls together with what the instance tells the host, so that their order shows.
  struct Recorder : Vornix
  {
    using Vornix::OnParamChange;
    using Vornix::Vornix;
    void OnParamChange(int paramIdx, iplug::EParamSource source, int offset) override
    {
      // What the host was told so far comes first, so that the log keeps the order of the two.
      Log();
      // The " preset" suffix marks a hook whose source is kPresetRecall.
      mLog.push_back("hook " + std::to_string(paramIdx) + (source == iplug::kPresetRecall ? " preset" : ""));
      Vornix::OnParamChange(paramIdx, source, offset);
    }
    /** Moves what the instance told the host since the last call into the log. */
    void Log()
    {
      for (const std::string& event : mController->Delegate().TakeEvents())
        mLog.push_back(event);
    }
    vornix::host::HostController* mController = nullptr;
    std::vector<std::string> mLog;
  };
  vornix::host::HostController controller(48000);
  auto* plugin = new Recorder(iplug::InstanceInfo{});
  // Set before Initialize because any hook run there calls Log, which dereferences mController.
  plugin->mController = &controller;
  plugin->Initialize(&controller);
  plugin->Log();
  // Drops what setup logged, so the list holds only what the restore does.
  plugin->mLog.clear();
  ChunkRecord record(MakeChunk(0, 0, 0, {1, 2, 3, 4, 5, 0, 1}));
  AAX_SPlugInChunk* chunk = record.Chunk();
  ASSERT_EQ(plugin->SetChunk(AAX_FourCC("VRX1"), chunk), AAX_SUCCESS);
  plugin->Log();
  // All seven hooks run first, with the preset source and in index order, before any value is
  // posted; ids are 1-based, so index 0 posts "value 1". A post between two hooks would show
  // between them, since Log runs at the start of each hook.
  const std::vector<std::string> expected = {
      "hook 0 preset", "hook 1 preset", "hook 2 preset", "hook 3 preset", "hook 4 preset",
      "hook 5 preset", "hook 6 preset", "value 1",       "value 2",       "value 3",
      "value 4",       "value 5",       "value 6",       "value 7"};
  EXPECT_EQ(plugin->mLog, expected);

  // Another id changes nothing and runs no hook.
  plugin->mLog.clear();
  // The same record under another id is refused before any hook runs.
  EXPECT_EQ(plugin->SetChunk(AAX_FourCC("XXXX"), chunk), AAX_ERROR_INVALID_CHUNK_ID);
  plugin->Log();
  EXPECT_TRUE(plugin->mLog.empty());
  static_cast<iplug::AAX_CIPlugParameters*>(plugin)->Release();
}

TEST(StateTest, ChunkIdsAndIndicesOtherThanTheOneAreRefused)
{
  AaxInstance instance;
  int32_t count = 0;
  EXPECT_EQ(instance.Parameters().GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 1);
  // A nonzero start shows that the lookups below really write the id.
  AAX_CTypeID id = 123;
  EXPECT_EQ(instance.Parameters().GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, AAX_FourCC("VRX1"));
  EXPECT_EQ(instance.Parameters().GetChunkIDFromIndex(1, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
  // A refused index also clears the id to 0.
  EXPECT_EQ(id, 0u);
  uint32_t size = 99;
  EXPECT_EQ(instance.Parameters().GetChunkSize(AAX_FourCC("VRX2"), &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);
  // Filling with 0xAB makes any byte a refused get writes visible.
  std::vector<uint8_t> record(sizeof(AAX_SPlugInChunkHeader) + 68, 0xAB);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
  EXPECT_EQ(instance.Parameters().GetChunk(AAX_FourCC("VRX2"), chunk), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_TRUE(std::all_of(record.begin(), record.end(), [](uint8_t b) { return b == 0xAB; }));
  // A get writes the size and the data, and no other field of the record.
  EXPECT_EQ(instance.Parameters().GetChunk(AAX_FourCC("VRX1"), chunk), AAX_SUCCESS);
  EXPECT_EQ(chunk->fSize, 68);
  // The version field keeps the fill pattern, so a get sets only fSize and the data.
  EXPECT_EQ(chunk->fVersion, static_cast<int32_t>(0xABABABAB));
  EXPECT_EQ(instance.SetChunk(MakeChunk(1, 2, 3, {50, 0, 0, 0, 100, 0, 0}), AAX_FourCC("VRX2")),
            AAX_ERROR_INVALID_CHUNK_ID);
  // Drive stays at its default 0, so the refused set changed nothing.
  EXPECT_EQ(instance.Plugin().GetParam(kDrive)->Value(), 0.0);
}

TEST(StateTest, ACompareLooksAtTheParameterValuesOnly)
{
  AaxInstance instance;
  ChunkRecord record(MakeChunk(785, 206, 1.0f, {0, 0, 0, 0, 100, 0, 0}));
  AAX_SPlugInChunk* chunk = record.Chunk();
  AAX_CBoolean equal = 0;
  EXPECT_EQ(instance.Parameters().CompareActiveChunk(chunk, &equal), AAX_SUCCESS);
  // The editor fields differ from this instance's zeros, yet the compare reports equal.
  EXPECT_EQ(equal, 1);
  instance.Plugin().SetParameterValuePlain(kMix, 99);
  instance.Parameters().CompareActiveChunk(chunk, &equal);
  EXPECT_EQ(equal, 0);
}

} // namespace
