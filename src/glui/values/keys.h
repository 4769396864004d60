#pragma once

// The keys a panel understands, by the toolkit's own names. The window system's codes are
// turned into these once, where its events arrive; everything past that point sees only
// these names.

namespace glui {

enum class Key {
  Unused, // a key the panel does not use
  Character,
  Backspace,
  Delete,
  Escape,
  Enter,
  Tab,
  Left,
  Right,
  Home,
  End,
  Up,
  Down,
  PageUp,
  PageDown,
};

struct Keystroke {
  Key key = Key::Unused;
  char character = 0; // for Key::Character: the character typed
};

// A key that arrives as a character code (ASCII, as GLUT's keyboard callback reports it):
// the control characters that edit, or a printable character.
constexpr Keystroke keyFromCharacter(unsigned char c) {
  switch (c) {
  case '\r':
  case '\n':
    return {Key::Enter};
  case '\t':
    return {Key::Tab};
  case 8:
    return {Key::Backspace};
  case 27:
    return {Key::Escape};
  case 127:
    return {Key::Delete};
  default:
    return c >= ' ' && c < 127 ? Keystroke{Key::Character, static_cast<char>(c)} : Keystroke{};
  }
}

} // namespace glui
