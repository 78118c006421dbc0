#pragma once

#include "IEditorDelegate.h"

namespace vornix
{

/** Declares the seven parameters on the delegate's parameter objects, which must number at least seven. */
void DeclareParameters(iplug::IEditorDelegate& delegate);

} // namespace vornix
