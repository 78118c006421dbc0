/*
 * Writes the editor block and then the parameter block; reading keeps that order, and each block
 * starts where the previous one ended.
 */
#include "Vornix.h"

bool Vornix::WriteState(iplug::IByteChunk& chunk) const
{
  SerializeEditorState(chunk);
  SerializeParams(chunk);
  return true;
}

int Vornix::ReadState(const iplug::IByteChunk& chunk, int startPos)
{
  const int pos = UnserializeEditorState(chunk, startPos);
  return UnserializeParams(chunk, pos);
}
