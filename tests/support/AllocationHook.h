#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

// Replaces the global allocation functions of a test binary: every allocation first calls OnAllocation(size),
// which the binary defines (and which may throw std::bad_alloc), then takes memory from malloc. Included by
// exactly one source of a binary.

// The replacements pair malloc with free; the compiler cannot see that through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void OnAllocation(std::size_t size);

void* operator new(std::size_t size)
{
  OnAllocation(size);
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
  return operator new(size);
}
void operator delete(void* p) noexcept
{
  std::free(p);
}
void operator delete[](void* p) noexcept
{
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
  std::free(p);
}
