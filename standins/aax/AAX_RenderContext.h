#pragma once

#include <cstdint>

/** What the host hands a component's render procedure for one instance and one block. */
struct AAX_SRenderContext
{
  float* const* mInputs = nullptr;  // mNumInputChannels buffers of *mNumSamples samples
  float* const* mOutputs = nullptr; // mNumOutputChannels buffers
  int32_t mNumInputChannels = 0;
  int32_t mNumOutputChannels = 0;
  const int32_t* mNumSamples = nullptr;
  const int64_t* mClock = nullptr;
  void* mTransport = nullptr;   // the transport node, for components that ask for one
  void* mPrivateData = nullptr; // the block that ResetFieldData filled with the instance's pointer
};
