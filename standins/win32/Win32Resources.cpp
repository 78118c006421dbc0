/*
 * Keeps a process-wide list of resource tables, each tied to a module handle, and answers
 * Win32-shaped resource calls from it. Registering and unregistering change the list under its
 * mutex. EnumResourceNamesA and FindResourceA first copy the matching table records out through
 * TablesOf, then walk the entries with no lock held. A found HRSRC points into the module's own
 * entry array. LoadResource and LockResource only pass its data pointer on, so both stay usable
 * only while that table is registered.
 */
#include "Win32Resources.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

namespace
{

struct ModuleTable
{
  HMODULE mModule;
  const ResourceEntry* mEntries;
  int mCount;
};

// Tables are registered by static initialisers (possibly of a shared library being loaded on another
// thread) and read by the editor, so the list is guarded. Lookups copy the few table records out and walk
// them unlocked, which lets an enumeration callback call FindResourceA.
struct Registry
{
  std::mutex mMutex;
  std::vector<ModuleTable> mTables;
};

// A function-local static is built on first use, so a static initialiser in any module can
// register before or after this file's own statics are set up.
Registry& GetRegistry()
{
  static Registry registry;
  return registry;
}

std::vector<ModuleTable> TablesOf(HMODULE module)
{
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> lock(registry.mMutex);
  std::vector<ModuleTable> tables;
  for (const ModuleTable& table : registry.mTables)
  {
    if (table.mModule == module)
      tables.push_back(table);
  }
  return tables;
}

// A null on either side never matches, so entries without a name are never found. The final test
// needs both strings to end together: "ab" against "abc" stops with 0 against 'c' and fails.
bool EqualsIgnoringCase(const char* a, const char* b)
{
  if (!a || !b)
    return false;
  for (; *a && *b; ++a, ++b)
  {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  return *a == *b;
}

} // namespace

HMODULE ModuleHandleFromAddress(const void* address)
{
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0)
    return nullptr;
  return info.dli_fbase;
}

// A table with no entries is ignored, and registering the same table twice lists its names twice.
void RegisterModuleResources(HMODULE module, const ResourceEntry* entries, int count)
{
  if (!entries || count <= 0)
    return;
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> lock(registry.mMutex);
  registry.mTables.push_back({module, entries, count});
}

void UnregisterModuleResources(HMODULE module, const ResourceEntry* entries)
{
  Registry& registry = GetRegistry();
  std::lock_guard<std::mutex> lock(registry.mMutex);
  auto& tables = registry.mTables;
  tables.erase(std::remove_if(tables.begin(), tables.end(),
                              [&](const ModuleTable& table)
                              { return table.mModule == module && table.mEntries == entries; }),
               tables.end());
}

bool EnumResourceNamesA(HMODULE module, const char* type, ENUMRESNAMEPROCA callback, void* user)
{
  if (!type || !callback)
    return false;
  bool any = false;
  for (const ModuleTable& table : TablesOf(module))
  {
    for (int i = 0; i < table.mCount; ++i)
    {
      const ResourceEntry& entry = table.mEntries[i];
      if (!EqualsIgnoringCase(entry.mType, type) || !entry.mName)
        continue;
      any = true;
      if (!callback(module, entry.mType, entry.mName, user))
        return false;
    }
  }
  return any;
}

HRSRC FindResourceA(HMODULE module, const char* name, const char* type)
{
  for (const ModuleTable& table : TablesOf(module))
  {
    for (int i = 0; i < table.mCount; ++i)
    {
      const ResourceEntry& entry = table.mEntries[i];
      if (EqualsIgnoringCase(entry.mType, type) && EqualsIgnoringCase(entry.mName, name))
        return &entry;
    }
  }
  return nullptr;
}

int SizeofResource(HMODULE, HRSRC resource)
{
  return resource ? std::max(resource->mSize, 0) : 0;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
  return resource ? resource->mData : nullptr;
}

const void* LockResource(HGLOBAL data)
{
  return data;
}
