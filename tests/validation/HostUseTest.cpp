// What a host relies on besides the sound: a saved state that comes back the same, input buffers left alone,
// in-place buffers, the editor opened and closed while the audio runs, and the mono configuration sounding
// like the left channel of the stereo one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "HostEditor.h"
#include "HostWindow.h"
#include "ValidationHost.h"

namespace vornix::validation
{
namespace
{

// The sample rate every instance in this file is opened at.
constexpr double kRate = 48000.0;

// Lays out a state chunk by hand in the machine's own byte order. The two integers and the float
// fill the first 12 bytes, then each double takes 8 bytes. Seven values give 12 + 7 * 8 = 68
// bytes, and two values give 28.
std::vector<unsigned char> ChunkOf(int32_t width, int32_t height, float scale,
                                   const std::vector<double>& values)
{
  std::vector<unsigned char> chunk(12 + 8 * values.size());
  std::memcpy(&chunk[0], &width, 4);
  std::memcpy(&chunk[4], &height, 4);
  std::memcpy(&chunk[8], &scale, 4);
  for (size_t i = 0; i < values.size(); ++i)
    std::memcpy(&chunk[12 + 8 * i], &values[i], 8);
  return chunk;
}

/** An editor of an insert in a window without a screen, taken down before the insert. */
class OpenEditor
{
public:
  // mWindow must be built before mContainer because the container is handed the window. A failed
  // Create or OpenView is recorded with ADD_FAILURE instead of ending the test, so the remaining
  // checks still run and report.
  explicit OpenEditor(Insert& insert)
    : mWindow(1.0f, false)
    , mContainer(mWindow)
  {
    std::string error;
    mEditor = host::HostEditor::Create(insert.Module().Effect(), insert.Host(), mContainer, error);
    if (!mEditor || !mEditor->OpenView(error))
      ADD_FAILURE() << error;
  }
  // Closes the editor explicitly before the members go. They are then destroyed in reverse
  // declaration order: the editor first, the container next, the window last.
  ~OpenEditor()
  {
    std::string error;
    if (mEditor && !mEditor->Close(error))
      ADD_FAILURE() << error;
  }
  host::HostEditor& Editor() { return *mEditor; }
  const host::HostNativeWindow& Window() const { return mWindow; }

private:
  // The declaration order of these three is their construction order, which the constructor relies
  // on.
  host::HostNativeWindow mWindow;
  host::HostViewContainer mContainer;
  std::unique_ptr<host::HostEditor> mEditor;
};

// Each case saves the first instance's state, restores it into a fresh instance and saves again.
// The two chunks must match byte for byte, whether the state came from settings, an open editor or
// a hand-made chunk.
TEST(StateValidation, SavedRestoredAndSavedAgainGivesTheSameBytes)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct
  {
    const char* mName;
    std::vector<Setting> mSettings;
    std::vector<unsigned char> mRestored; // restored into the first instance before its save, if any
    bool mEditorOpen;
  } cases[] = {
      {"new instance", {}, {}, false},
      {"every parameter set",
       {{"Vyre", "37"},
        {"Input", "-3.3"},
        {"Output", "7.1"},
        {"Shape", "55"},
        {"Mix", "12"},
        {"Oversampling", "1"},
        {"Bypass", "1"}},
       {},
       false},
      {"editor open", {{"Mix", "40"}}, {}, true},
      {"odd values restored", {}, ChunkOf(3000, -5, 7.5f, {3.14159, 30, -99, 1e300, -1, 0.5, 7.3}), false},
      {"not-a-number restored",
       {},
       ChunkOf(785, 206, std::nanf(""), {nan, nan, nan, nan, nan, nan, nan}),
       false},
      {"short chunk restored", {{"Vyre", "20"}}, ChunkOf(785, 206, 1.5f, {50, 12}), true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mName);
    Insert first(2, kRate, c.mSettings);
    std::vector<unsigned char> saved;
    {
      // This inner scope closes the editor before the second instance exists and before the first
      // instance is destroyed.
      std::unique_ptr<OpenEditor> editor;
      if (c.mEditorOpen)
        editor = std::make_unique<OpenEditor>(first);
      // An empty mRestored means the save reflects only mSettings. Otherwise the chunk goes in
      // after the settings were applied and the editor opened.
      if (!c.mRestored.empty())
        first.RestoreChunk(c.mRestored);
      saved = first.SaveChunk();
    }
    // The second instance starts from its defaults, so anything the saved chunk fails to carry
    // shows up as a difference in its own save.
    Insert second(2, kRate);
    second.RestoreChunk(saved);
    EXPECT_EQ(second.SaveChunk(), saved);
  }
}

// One buffer layout: the channel count, the Oversampling value set as text, and the frames handed
// to each RenderBlock call.
struct BufferCase
{
  int mNumChannels;
  int mOversampling;
  int32_t mBlockSize;
};

class BufferValidation : public ::testing::TestWithParam<BufferCase>
{
protected:
  // Both instances of a test come from here, so they differ only in how their buffers are passed.
  Insert Make() const
  {
    return Insert(
        GetParam().mNumChannels, kRate,
        {{"Oversampling", std::to_string(GetParam().mOversampling)}, {"Vyre", "50"}, {"Mix", "70"}});
  }
};

TEST_P(BufferValidation, InputIsLeftAloneAndInPlaceGivesTheSameOutput)
{
  const BufferCase& c = GetParam();
  const Channels input = Noise(c.mNumChannels, 20000, 1.0f, 31);

  // separate reads from in and writes to out. inPlace is given the same pointers for both, over
  // its own copy of the input.
  Insert separate = Make();
  Channels in = input, out = Silence(c.mNumChannels, 20000);
  Insert inPlace = Make();
  Channels shared = input;
  std::vector<float*> inPointers(input.size()), outPointers(input.size()), sharedPointers(input.size());
  // Walks the 20000 frames in steps of mBlockSize, and the last block is cut to what is left. A
  // size of 64 gives 312 blocks of 64 and one of 32; 16384 gives one block of 16384 and then one
  // of 3616.
  for (size_t frame = 0; frame < 20000; frame += static_cast<size_t>(c.mBlockSize))
  {
    const int32_t size = std::min<int32_t>(c.mBlockSize, static_cast<int32_t>(20000 - frame));
    for (size_t ch = 0; ch < input.size(); ++ch)
    {
      inPointers[ch] = in[ch].data() + frame;
      outPointers[ch] = out[ch].data() + frame;
      sharedPointers[ch] = shared[ch].data() + frame;
    }
    separate.RenderBlock(inPointers.data(), outPointers.data(), size);
    inPlace.RenderBlock(sharedPointers.data(), sharedPointers.data(), size);
  }
  // in was only ever handed over as input, so any change from input means the module wrote to it.
  // shared must equal separate's output bit for bit.
  EXPECT_EQ(FirstDifference(in, input), "") << "the input buffers were written to";
  EXPECT_EQ(FirstDifference(shared, out), "") << "in-place buffers";
}

// Names each case from its fields; for example {2, 1, 64} becomes Stereo_Oversampling1_Block64.
INSTANTIATE_TEST_SUITE_P(Layouts, BufferValidation,
                         ::testing::Values(BufferCase{1, 0, 64}, BufferCase{1, 1, 5000},
                                           BufferCase{2, 0, 5000}, BufferCase{2, 1, 64},
                                           BufferCase{2, 1, 16384}),
                         [](const ::testing::TestParamInfo<BufferCase>& info)
                         {
                           return std::string(info.param.mNumChannels == 1 ? "Mono" : "Stereo") +
                                  "_Oversampling" + std::to_string(info.param.mOversampling) + "_Block" +
                                  std::to_string(info.param.mBlockSize);
                         });

// Opening, drawing and closing the editor between blocks, in its two ways (the view taken away and given
// back, the whole editor made and released), leaves the audio as it is without an editor.
TEST(EditorValidation, OpenedDrawnAndClosedBetweenBlocksTheOutputStaysTheSame)
{
  constexpr size_t kBlocks = 8;
  constexpr int32_t kBlockSize = 512;
  const std::vector<Setting> settings = {{"Oversampling", "1"}, {"Vyre", "65"}, {"Shape", "40"}};
  const Channels input = Noise(2, kBlocks * kBlockSize, 0.9f, 41);
  Insert plain(2, kRate, settings);
  // The reference output comes from an instance that never had an editor, rendered in the same
  // 512-frame blocks.
  const Channels reference = plain.Render(input, {kBlockSize});

  Insert viewed(2, kRate, settings);
  Channels output = Silence(2, kBlocks * kBlockSize), copy = input;
  // The OpenEditor constructor already opened the view. The first half therefore toggles it:
  // closed after block 0, open after 1, closed after 2, open after 3.
  std::unique_ptr<OpenEditor> kept = std::make_unique<OpenEditor>(viewed);
  for (size_t block = 0; block < kBlocks; ++block)
  {
    const size_t frame = block * kBlockSize;
    float* in[2] = {copy[0].data() + frame, copy[1].data() + frame};
    float* out[2] = {output[0].data() + frame, output[1].data() + frame};
    // Each block renders before the editor is touched. Every block after the first therefore runs
    // with the previous block's editor change in place.
    viewed.RenderBlock(in, out, kBlockSize);
    if (block < kBlocks / 2)
    {
      std::string error;
      if (kept->Editor().IsViewOpen())
        kept->Editor().CloseView();
      else
        EXPECT_TRUE(kept->Editor().OpenView(error)) << error;
      // A timer tick, as a host sends it. The window must have a frame exactly while the view is
      // open.
      kept->Editor().TimerWakeup();
      EXPECT_EQ(kept->Window().HasFrame(), kept->Editor().IsViewOpen()) << "block " << block;
    }
    else
    {
      // From block 4 on, the kept editor is released; resetting it again once it is empty does
      // nothing. A whole new editor is then made, ticked and destroyed within the block.
      kept.reset();
      OpenEditor editor(viewed);
      editor.Editor().TimerWakeup();
      EXPECT_TRUE(editor.Window().HasFrame()) << "block " << block;
    }
  }
  EXPECT_EQ(FirstDifference(output, reference), "");
}

TEST(ChannelValidation, MonoAgreesWithTheLeftChannelOfStereo)
{
  const std::vector<std::vector<Setting>> cases = {
      {},
      {{"Oversampling", "1"}},
      {{"Vyre", "100"}, {"Shape", "100"}, {"Input", "12"}, {"Output", "-6"}, {"Mix", "50"}},
      {{"Oversampling", "1"}, {"Vyre", "40"}, {"Shape", "30"}, {"Mix", "0"}},
  };
  const Channels stereoInput = Noise(2, 12000, 1.0f, 51);
  // monoInput is the stereo input's left channel alone, so the mono output must match the stereo
  // left output bit for bit. The 12000 frames in blocks of 300 make 40 blocks.
  const Channels monoInput = {stereoInput[0]};
  for (size_t i = 0; i < cases.size(); ++i)
  {
    SCOPED_TRACE("case " + std::to_string(i));
    Insert mono(1, kRate, cases[i]);
    Insert stereo(2, kRate, cases[i]);
    const Channels stereoOutput = stereo.Render(stereoInput, {300});
    EXPECT_EQ(FirstDifference(mono.Render(monoInput, {300}), {stereoOutput[0]}), "");
  }
}

} // namespace
} // namespace vornix::validation
