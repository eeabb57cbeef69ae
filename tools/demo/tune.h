// The continue tune: four patterns over the chords Am F C G at 125 beats a
// minute (speed 6), about 31 seconds before it starts again. Channel 0
// carries the bass, 1 the lead, 2 the pad chords, 3 the drums.
#pragma once

#include "tools/lib/module_writer.h"

namespace demo {

tools::Module ComposeTune();

}  // namespace demo
