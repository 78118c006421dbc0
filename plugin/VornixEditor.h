#pragma once

#include "IGraphics.h"

// The editor: a 785 by 206 point bitmap panel with five film-strip knobs, two switches (their table is
// EditorLayout.h), a value bubble and a corner handle that rescales it.

namespace iplug::igraphics
{
class IGEditorDelegate;
}

namespace vornix
{

/** Makes the editor's graphics object for delegate, with this module's handle. The framework owns the result.
 */
iplug::igraphics::IGraphics* CreateEditorGraphics(iplug::igraphics::IGEditorDelegate& delegate);

/** Fills a new graphics object with the background, the controls bound to the parameters, the bubble and the
 *  corner handle. */
void BuildEditorLayout(iplug::igraphics::IGraphics* pGraphics);

} // namespace vornix
