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
  Insert,
};

struct Keystroke {
  Key key = Key::Unused;
  char character = 0; // for Key::Character: the character typed, a letter in lower case
                      // when Ctrl was held
  bool shift = false;
  bool ctrl = false;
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

// The same with the modifiers held. Ctrl with a letter arrives as the control character
// 1 to 26 (Ctrl+A as 1), and is given as the letter; Ctrl with Backspace, Tab or Enter
// arrives as their own codes (Ctrl+H alike, which cannot be told from Ctrl+Backspace).
constexpr Keystroke keyFromCharacter(unsigned char c, bool shift, bool ctrl) {
  Keystroke k = keyFromCharacter(c);
  if (ctrl && c >= 1 && c <= 26 && k.key == Key::Unused)
    k = {Key::Character, static_cast<char>('a' + c - 1)};
  else if (ctrl && k.key == Key::Character && k.character >= 'A' && k.character <= 'Z')
    k.character = static_cast<char>(k.character - 'A' + 'a');
  k.shift = shift;
  k.ctrl = ctrl;
  return k;
}

} // namespace glui
