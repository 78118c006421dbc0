#pragma once

// Parameter indices; the framework's parameter list is indexed by them.
enum EParams
{
  kDrive = 0,
  kInput,
  kOutput,
  kShape,
  kMix,
  kOversampling,
  kBypass,
  kNumParams
};
