#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace iplug
{

/** A growable byte buffer that values are appended to and read back from, little-endian as the host machine.
 */
class IByteChunk
{
public:
  /** Appends the bytes of a trivially copyable value; returns the new size. */
  template <class T>
  int Put(const T* pValue)
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return PutBytes(pValue, static_cast<int>(sizeof(T)));
  }

  /** Reads a value at startPos; returns the position after it, or -1 (leaving *pValue alone) when the
   *  data runs short or startPos is negative. */
  template <class T>
  int Get(T* pValue, int startPos) const
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return GetBytes(pValue, static_cast<int>(sizeof(T)), startPos);
  }

  int PutBytes(const void* pData, int size)
  {
    const auto* bytes = static_cast<const uint8_t*>(pData);
    mBytes.insert(mBytes.end(), bytes, bytes + size);
    return Size();
  }

  int GetBytes(void* pData, int size, int startPos) const
  {
    if (startPos < 0 || size < 0 || static_cast<int64_t>(startPos) + size > Size())
      return -1;
    std::memcpy(pData, mBytes.data() + startPos, static_cast<size_t>(size));
    return startPos + size;
  }

  int Size() const { return static_cast<int>(mBytes.size()); }
  void Resize(int size) { mBytes.resize(static_cast<size_t>(size < 0 ? 0 : size)); }
  void Clear() { mBytes.clear(); }
  uint8_t* GetData() { return mBytes.data(); }
  const uint8_t* GetData() const { return mBytes.data(); }

private:
  std::vector<uint8_t> mBytes;
};

} // namespace iplug
