#pragma once

/** Module handles and string-named resources, shaped like their Win32 counterparts.
 *
 *  A module is a loaded object (the executable or a shared library); its handle is the object's base
 *  address. Resources are compiled into a module as a table of entries that the module registers with
 *  RegisterModuleResources when it is loaded, and looked up through the Win32-like calls below. */

using HMODULE = void*;
using HINSTANCE = HMODULE;

/** One resource compiled into a module. mData points to mSize bytes that live as long as the module. */
struct ResourceEntry
{
  const char* mType;
  const char* mName;
  const unsigned char* mData;
  int mSize;
};

using HRSRC = const ResourceEntry*;
using HGLOBAL = const void*;

/** Called once per resource name of the asked type; returning false stops the enumeration. */
using ENUMRESNAMEPROCA = bool (*)(HMODULE module, const char* type, const char* name, void* user);

/** The base address of the loaded object that contains address, or nullptr if none does. */
HMODULE ModuleHandleFromAddress(const void* address);

/** Adds count entries to module's resources. The table must stay valid until it is unregistered. */
void RegisterModuleResources(HMODULE module, const ResourceEntry* entries, int count);
/** Removes a table that RegisterModuleResources added (a module unloading). */
void UnregisterModuleResources(HMODULE module, const ResourceEntry* entries);

/** Calls callback with every resource name of the given type (compared ignoring case) in registration order.
 *  Returns true when at least one name was enumerated and the callback never stopped the enumeration. */
bool EnumResourceNamesA(HMODULE module, const char* type, ENUMRESNAMEPROCA callback, void* user);

/** The first resource whose name and type equal the given ones, ignoring case, or nullptr. */
HRSRC FindResourceA(HMODULE module, const char* name, const char* type);

/** The size in bytes of a found resource (0 for nullptr). */
int SizeofResource(HMODULE module, HRSRC resource);

/** The data of a found resource (nullptr for nullptr); LockResource turns it into a byte pointer. */
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL data);
