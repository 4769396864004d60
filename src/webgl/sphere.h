#pragma once

#include <cstdint>
#include <vector>

// GLUT's solid sphere as freeglut 3.4 builds it, vertex for vertex: a vertex at each
// pole, `slices` vertices on each of the `stacks` - 1 rings, and one triangle strip per
// stack. WebGL gets the strips' triangles as GL defines them, in one list, so that a
// sphere is one draw call and still the very triangles llvmpipe draws for
// glutSolidSphere.
struct Sphere {
  std::vector<float> unit;              // x, y, z on the unit sphere, which are also the normals
  std::vector<std::uint16_t> strips;    // stacks strips of (slices + 1) * 2 indices each
  std::vector<std::uint16_t> triangles; // the strips' triangles, but those with no area
};

Sphere makeSphere(int slices, int stacks);

// The vertices of a sphere of the given radius, each coordinate times the radius in
// float, as freeglut computes them.
void scaleSphere(const Sphere &sphere, float radius, std::vector<float> &vertices);
