// UTF-8 as the settings store and the desktops take it: the program's one reading of it,
// under the layer's names.
#pragma once

#include "platform/utf8.h"

namespace x11 {

using platform::isUtf8;
using platform::utf8SequenceLength;

}  // namespace x11
