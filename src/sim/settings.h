#pragma once

// The live settings' ranges and starting values, in one place for the simulation that
// starts with them, the panels that keep them within their ranges, the fuzz targets that
// drive those panels' spinners and the soaks; the build fills them into the manual page
// and the Windows read-me (cmake/live-settings.cmake reads them here). The tests hold the
// program to them from a table of their own, tests/support/live_settings.json.

struct SettingRange {
  double low, high;
};

// The balls' speed factor.
inline constexpr SettingRange velocityRange = {0.0, 35.0};
inline constexpr float startingVelocity = 3.5f;

// Every ball's radius. At least 1 keeps the contact test from dividing by zero; at most
// 100 keeps each wall's two limits in order.
inline constexpr SettingRange radiusRange = {1.0, 100.0};
inline constexpr int startingRadius = 25;
