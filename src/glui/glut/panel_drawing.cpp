#include "panel_drawing.h"

#include "primitives.h"

namespace glui {

namespace {

// The characters of the box's text that show through it, drawn from the first one that
// shows at least in part: a string started left of the window would not be drawn at all.
void drawVisibleText(const Spinner &s, int baseline) {
  const std::string &text = s.model().text();
  const Font &font = s.font();
  std::size_t first = 0;
  int left = 0; // of text[first], from the start of the text
  while (first < text.size() && left + font.width(text[first]) <= s.scroll())
    left += font.width(text[first++]);
  std::size_t last = first;
  const int right = s.scroll() + Spinner::boxWidth - Spinner::padding;
  for (int x = left; last < text.size() && x < right; ++last)
    x += font.width(text[last]);
  draw::text(s.textX(), baseline, left - s.scroll(), text, first, last, draw::ink);
}

// In an inactive window the focused box shows no caret, and its selection grey.
void drawSpinner(const Spinner &s, bool focused, bool active, Spinner::Part pressed,
                 int windowHeight) {
  const int baseline = s.baseline();
  draw::text(s.x(), baseline, 0, s.label(), 0, s.label().size(), draw::ink);

  const int bx = s.boxX(), by = s.boxY();
  const int bw = Spinner::boxWidth, bh = Spinner::boxHeight;
  draw::fill(bx, by, bw, bh, draw::paper);
  draw::outline(bx, by, bw, bh, focused && active ? draw::focus : draw::shadow);

  draw::clip(bx + 1, by + 1, bw - 2, bh - 2, windowHeight); // inside the box's border
  const SpinnerModel &m = s.model();
  const Font &font = s.font();
  const std::string &text = m.text();
  const int tx = s.textX() - s.scroll();
  if (focused && m.hasSelection())
    draw::fill(tx + font.width(text, 0, m.selectionStart()), by + 3,
               font.width(text, m.selectionStart(), m.selectionEnd()), bh - 6,
               active ? draw::selection : draw::inactiveSelection);
  drawVisibleText(s, baseline);
  if (focused && active)
    draw::fill(tx + font.width(text, 0, m.caret()), by + 3, 1, bh - 6, draw::ink);
  draw::unclip();

  const int ax = s.arrowX(), half = bh / 2;
  draw::raised(ax, by, Spinner::arrowWidth, half, pressed == Spinner::Part::Up);
  draw::arrow(ax, by, Spinner::arrowWidth, half, true);
  draw::raised(ax, by + half, Spinner::arrowWidth, half, pressed == Spinner::Part::Down);
  draw::arrow(ax, by + half, Spinner::arrowWidth, half, false);
}

} // namespace

void drawPanel(const PanelBehaviour &panel, int width) {
  const int height = panel.height();
  draw::begin(width, height);
  for (int x : panel.bars()) {
    const int m = PanelBehaviour::margin;
    draw::fill(x - 1, m, 1, height - 2 * m, draw::shadow);
    draw::fill(x, m, 1, height - 2 * m, draw::highlight);
  }
  for (const auto &s : panel.spinners())
    drawSpinner(*s, s.get() == panel.focused(), panel.windowActive(), panel.pressed(*s), height);
}

} // namespace glui
