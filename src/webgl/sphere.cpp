#include "sphere.h"

#include <cmath>
#include <cstdlib>

namespace {

// The sines and cosines of n + 1 angles around a circle (half of it, when asked),
// computed as freeglut does: the step in float, each sample through the double sin and cos
// of that float, and the last sample the exact end. A negative n goes round the other
// way.
void circleTable(std::vector<float> &sines, std::vector<float> &cosines, int n, bool half) {
  const int size = std::abs(n);
  const float angle = static_cast<float>(half ? 1 : 2) * static_cast<float>(M_PI) /
                      static_cast<float>(n == 0 ? 1 : n);
  sines.assign(size + 1, 0);
  cosines.assign(size + 1, 0);
  sines[0] = 0;
  cosines[0] = 1;
  for (int i = 1; i < size; ++i) {
    const float a = angle * static_cast<float>(i);
    sines[i] = static_cast<float>(std::sin(static_cast<double>(a)));
    cosines[i] = static_cast<float>(std::cos(static_cast<double>(a)));
  }
  sines[size] = half ? 0 : sines[0];
  cosines[size] = half ? -1 : cosines[0];
}

} // namespace

Sphere makeSphere(int slices, int stacks) {
  Sphere s;
  std::vector<float> sin1, cos1, sin2, cos2;
  circleTable(sin1, cos1, -slices, false);
  circleTable(sin2, cos2, stacks, true);

  const int count = slices * (stacks - 1) + 2;
  s.unit = {0, 0, 1};
  for (int i = 1; i < stacks; ++i)
    for (int j = 0; j < slices; ++j)
      s.unit.insert(s.unit.end(), {cos1[j] * sin2[i], sin1[j] * sin2[i], cos2[i]});
  s.unit.insert(s.unit.end(), {0, 0, -1});

  // Each strip pairs a ring's vertices with the next ring's (or a pole), closing on its
  // first pair again.
  auto index = [](int i) { return static_cast<std::uint16_t>(i); };
  const int bottom = count - 1;
  for (int j = 0; j < slices; ++j)
    s.strips.insert(s.strips.end(), {index(j + 1), 0});
  s.strips.insert(s.strips.end(), {1, 0});
  for (int i = 0; i < stacks - 2; ++i) {
    const int offset = 1 + i * slices;
    for (int j = 0; j < slices; ++j)
      s.strips.insert(s.strips.end(), {index(offset + j + slices), index(offset + j)});
    s.strips.insert(s.strips.end(), {index(offset + slices), index(offset)});
  }
  const int offset = 1 + (stacks - 2) * slices;
  for (int j = 0; j < slices; ++j)
    s.strips.insert(s.strips.end(), {index(bottom), index(offset + j)});
  s.strips.insert(s.strips.end(), {index(bottom), index(offset)});
  // Triangle k of a strip has its vertices k, k + 1, k + 2, the first two swapped in odd
  // triangles, so that all turn the same way. A triangle with a vertex twice (at a pole)
  // covers no pixel.
  const std::size_t length = 2 * (static_cast<std::size_t>(slices) + 1);
  for (std::size_t strip = 0; strip < s.strips.size(); strip += length) {
    const std::uint16_t *v = &s.strips[strip];
    for (std::size_t k = 0; k + 2 < length; ++k) {
      const std::uint16_t a = v[k % 2 ? k + 1 : k], b = v[k % 2 ? k : k + 1], c = v[k + 2];
      if (a != b && b != c && a != c)
        s.triangles.insert(s.triangles.end(), {a, b, c});
    }
  }
  return s;
}

void scaleSphere(const Sphere &sphere, float radius, std::vector<float> &vertices) {
  vertices.resize(sphere.unit.size());
  for (std::size_t k = 0; k < sphere.unit.size(); ++k)
    vertices[k] = sphere.unit[k] * radius;
}
