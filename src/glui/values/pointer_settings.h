#pragma once

#include <optional>

#include "hold_schedule.h"

namespace glui {

// How far a press may wander before it is a drag, and how close in time and place two
// presses are a double click: the desktop's own numbers where it has them, so that a user
// who set a larger threshold or a slower double click meets them here too.
struct PointerSettings {
  // Pixels up or down before a press on an arrow drags: a move of that many drags, as in Qt
  // (GTK waits for one more).
  int dragThreshold = 8;
  Ms doubleClickTime = 500;    // ms between the two presses at most
  int doubleClickDistance = 4; // pixels between them at most, across and down alike

  bool operator==(const PointerSettings &o) const {
    return dragThreshold == o.dragThreshold && doubleClickTime == o.doubleClickTime &&
           doubleClickDistance == o.doubleClickDistance;
  }
};

// The settings from the desktop's numbers: each one absent, or beyond what any user could
// mean (a threshold under a pixel, a negative time, more than a few seconds or a large
// part of a screen), stays at its default.
inline PointerSettings pointerSettingsFrom(std::optional<long long> dragThreshold,
                                           std::optional<long long> doubleClickTime,
                                           std::optional<long long> doubleClickDistance) {
  constexpr long long mostPixels = 400; // a third of a small screen, far beyond a shaky hand
  constexpr long long mostTime = 5000;  // ms: Windows' own ceiling for a double click
  const auto within = [](std::optional<long long> v, long long low, long long high) {
    return v && *v >= low && *v <= high;
  };
  PointerSettings s;
  if (within(dragThreshold, 1, mostPixels)) // 0 would make every press a drag
    s.dragThreshold = static_cast<int>(*dragThreshold);
  if (within(doubleClickTime, 0, mostTime))
    s.doubleClickTime = *doubleClickTime;
  if (within(doubleClickDistance, 0, mostPixels))
    s.doubleClickDistance = static_cast<int>(*doubleClickDistance);
  return s;
}

// From a desktop that speaks of rectangles centred on the first press, their whole width
// and height given, as Windows does: a press drags once the pointer leaves the drag
// rectangle, more than half its height up or down; a second press counts within half the
// double click's rectangle across and down, of which the panel takes the nearer. A size or
// time of 0 or less is none.
inline PointerSettings pointerSettingsFromRectangles(long long dragHeight,
                                                     long long doubleClickTime,
                                                     long long doubleClickWidth,
                                                     long long doubleClickHeight) {
  std::optional<long long> threshold, time, distance;
  if (dragHeight > 0)
    threshold = dragHeight / 2 + 1;
  if (doubleClickTime > 0)
    time = doubleClickTime;
  if (doubleClickWidth > 0 && doubleClickHeight > 0)
    distance = (doubleClickWidth < doubleClickHeight ? doubleClickWidth : doubleClickHeight) / 2;
  return pointerSettingsFrom(threshold, time, distance);
}

} // namespace glui
