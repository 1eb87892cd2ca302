// The system colours a form can name, as this layer paints them.
#pragma once

#include <cstdint>

#include "platform/main_form.h"

namespace x11 {

// The colour (0x00RRGGBB) of the standard Windows scheme.
constexpr std::uint32_t systemRgb(form::SystemColor color) {
  switch (color) {
    case form::SystemColor::ButtonFace:
      return 0xF0F0F0;
  }
  return 0;
}

}  // namespace x11
