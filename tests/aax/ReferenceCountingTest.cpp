// CACFUnknown: counting from 1, deletion at the last release, the module's live-object count.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "AAX_CEffectParameters.h"
#include "ACFUnknown.h"

namespace
{

// The reference-counting base sits behind an interface, as in the effect-parameters classes, so deletion
// from it has to step back to the start of the object.
class ProbeInterface
{
public:
  virtual ~ProbeInterface() = default;
  virtual int Value() const = 0;
  // A virtual function and the padding give ProbeInterface a size, so CACFUnknown, the second
  // base, cannot start where Probe starts.
  char mPadding[24] = {};
};

class Probe : public ProbeInterface, public CACFUnknown
{
public:
  explicit Probe(int& destroyed)
    : mDestroyed(destroyed)
  {
  }
  // Counting destructor runs lets the tests see the object was deleted once, through Probe's
  // destructor.
  ~Probe() override { ++mDestroyed; }
  int Value() const override { return 7; }

private:
  int& mDestroyed;
};

class CountedEffect : public AAX_CEffectParameters
{
public:
  explicit CountedEffect(int& destroyed)
    : mDestroyed(destroyed)
  {
  }
  ~CountedEffect() override { ++mDestroyed; }

private:
  int& mDestroyed;
};

TEST(CACFUnknownTest, LastReleaseDeletesExactlyOnceThroughTheMostDerivedDestructor)
{
  const int32_t before = CACFUnknown::GetActiveObjectCount();
  int destroyed = 0;
  CACFUnknown* probe = new Probe(destroyed);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before + 1);
  // A new object starts at 1, so the adds give 2 and 3 and the releases walk back down; deletion
  // waits for 0.
  EXPECT_EQ(probe->InternalAddRef(), 2u);
  EXPECT_EQ(probe->InternalAddRef(), 3u);
  EXPECT_EQ(probe->InternalRelease(), 2u);
  EXPECT_EQ(probe->InternalRelease(), 1u);
  EXPECT_EQ(destroyed, 0);
  // The live-object count rises by one while the probe exists and falls back when it is deleted.
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before + 1);
  EXPECT_EQ(probe->InternalRelease(), 0u);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before);
}

TEST(CACFUnknownTest, ReleaseThroughTheHostInterfaceDeletesAnEffect)
{
  int destroyed = 0;
  AAX_IACFEffectParameters_V4* effect = new CountedEffect(destroyed);
  IACFUnknown* unknown = effect;
  // AddRef and Release through either host interface reach the same single count.
  EXPECT_EQ(unknown->AddRef(), 2u);
  EXPECT_EQ(effect->Release(), 1u);
  EXPECT_EQ(unknown->Release(), 0u);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), 0);
}

TEST(CACFUnknownTest, ConcurrentReferencesEndInOneDeletion)
{
  int destroyed = 0;
  Probe* probe = new Probe(destroyed);
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  // Each thread's reference is taken before any thread starts, so the count stays above the
  // running threads' own add-release pairs and cannot reach 0 early.
  for (int i = 0; i < kThreads; ++i)
    probe->InternalAddRef();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back(
        [probe]
        {
          for (int i = 0; i < kRounds; ++i)
          {
            probe->InternalAddRef();
            probe->InternalRelease();
          }
          probe->InternalRelease(); // this thread's own reference
        });
  for (std::thread& thread : threads)
    thread.join();
  // After the joins only the reference from new is left, and its release deletes the probe.
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(probe->InternalRelease(), 0u);
  EXPECT_EQ(destroyed, 1);
}

} // namespace
