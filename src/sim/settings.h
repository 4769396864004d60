#pragma once

// The live settings' ranges and starting values, in one place for the simulation that
// starts with them, the panels that keep them within their ranges, and the fuzz targets
// that drive those panels' spinners.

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
