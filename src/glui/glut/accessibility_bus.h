#pragma once

// Whether assistive technology can listen on this desktop, as GTK and Qt decide it: never
// with NO_AT_BRIDGE=1; with AT_SPI_BUS_ADDRESS set, when that bus answers; otherwise when
// the session bus answers and has an owner for the accessibility bus (asked without
// starting its launcher). Nothing is printed and no thread started; with no session bus
// at all no library is even loaded.

namespace glui::accessibility {

bool busListening();

} // namespace glui::accessibility
