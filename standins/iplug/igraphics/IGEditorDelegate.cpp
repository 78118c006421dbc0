#include "IGEditorDelegate.h"

namespace iplug
{
namespace igraphics
{

IGEditorDelegate::IGEditorDelegate(int nParams)
  : IEditorDelegate(nParams)
{
}

IGEditorDelegate::~IGEditorDelegate() = default;

bool IGEditorDelegate::SerializeEditorState(IByteChunk& chunk) const
{
  const int width = mRememberedWidth;
  const int height = mRememberedHeight;
  const float scale = mRememberedScale;
  chunk.Put(&width);
  chunk.Put(&height);
  chunk.Put(&scale);
  return true;
}

int IGEditorDelegate::UnserializeEditorState(const IByteChunk& chunk, int startPos)
{
  int width = 0;
  int height = 0;
  float scale = 0.0f;
  int pos = chunk.Get(&width, startPos);
  pos = chunk.Get(&height, pos);
  pos = chunk.Get(&scale, pos);
  mRememberedWidth = width;
  mRememberedHeight = height;
  mRememberedScale = scale;
  return pos;
}

} // namespace igraphics
} // namespace iplug
