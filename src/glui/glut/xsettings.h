#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "pointer_settings.h"

// The X desktop's settings as its XSETTINGS manager publishes them: the bytes of the
// property _XSETTINGS_SETTINGS on the window that owns the selection _XSETTINGS_S<screen>.
// Plain code over bytes, which come from another program: nothing in them is trusted.

namespace glui::xsettings {

// The integer settings by name, when the bytes are one whole, well-formed list of settings
// (of any types, in either byte order); none when anything in them is cut short or does
// not add up, so that no part of a broken list is taken.
std::optional<std::map<std::string, std::int32_t>> integers(const unsigned char *data,
                                                            std::size_t size);

// The pointer's settings from Net/DndDragThreshold, Net/DoubleClickTime and
// Net/DoubleClickDistance: each that the bytes do not hold as a sound integer stays at its
// default.
PointerSettings pointerSettings(const unsigned char *data, std::size_t size);

} // namespace glui::xsettings
