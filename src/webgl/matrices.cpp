/*
 * Builds and combines 4x4 float matrices stored column by column, with row r of column c at m[4 *
 * c + r]. A product a * b therefore applies b to a point first, then a. translate changes its
 * matrix in place, while multiply returns a new one.
 */
#include "matrices.h"

#include <cmath>

Mat4 identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

Mat4 perspective(double fovyDegrees, double aspect, double zNear, double zFar) {
  // Half the field of view, in radians: 60 degrees gives a cotangent of about 1.732.
  const double radians = fovyDegrees / 2 * 3.14159265358979323846 / 180;
  const double deltaZ = zFar - zNear;
  const double cotangent = std::cos(radians) / std::sin(radians);
  Mat4 p = identity();
  p.m[0] = static_cast<float>(cotangent / aspect);
  p.m[5] = static_cast<float>(cotangent);
  p.m[10] = static_cast<float>(-(zFar + zNear) / deltaZ);
  // Makes the resulting w equal -z, so dividing by w shrinks what is farther from the eye.
  p.m[11] = -1;
  p.m[14] = static_cast<float>(-2 * zNear * zFar / deltaZ);
  p.m[15] = 0;
  return multiply(identity(), p); // glMultMatrixd on the identity
}

namespace {

void normalize(float v[3]) {
  const auto r = static_cast<float>(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
  // A zero vector stays as it is, which avoids dividing by zero.
  if (r == 0)
    return;
  v[0] /= r;
  v[1] /= r;
  v[2] /= r;
}

// out must not be a or b, since its components are written while the inputs are still being read.
void cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

Mat4 lookAt(const double eye[3], const double centre[3], const double up[3]) {
  float forward[3], side[3], u[3];
  for (int k = 0; k < 3; ++k) {
    forward[k] = static_cast<float>(centre[k] - eye[k]);
    u[k] = static_cast<float>(up[k]);
  }
  normalize(forward);
  cross(forward, u, side);
  normalize(side);
  // Replaces the given up, which need not be perpendicular to forward, with one that is.
  cross(side, forward, u);
  Mat4 m = identity();
  for (int k = 0; k < 3; ++k) {
    m.m[4 * k] = side[k];
    m.m[4 * k + 1] = u[k];
    m.m[4 * k + 2] = -forward[k];
  }
  // glMultMatrixf on the identity, which turns its negative zeros positive.
  m = multiply(identity(), m);
  // Applied after the rotation is complete, so points are moved by -eye first and then rotated.
  translate(m, static_cast<float>(-eye[0]), static_cast<float>(-eye[1]),
            static_cast<float>(-eye[2]));
  return m;
}

// Multiplies a on the right by a translation; only the last column changes.
void translate(Mat4 &a, float x, float y, float z) {
  float *m = a.m;
  for (int row = 0; row < 4; ++row)
    m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

Mat4 multiply(const Mat4 &a, const Mat4 &b) {
  Mat4 p;
  for (int i = 0; i < 4; ++i) {
    const float ai0 = a.m[i], ai1 = a.m[4 + i], ai2 = a.m[8 + i], ai3 = a.m[12 + i];
    for (int j = 0; j < 4; ++j)
      p.m[4 * j + i] =
          ai0 * b.m[4 * j] + ai1 * b.m[4 * j + 1] + ai2 * b.m[4 * j + 2] + ai3 * b.m[4 * j + 3];
  }
  return p;
}

void transformPoint(const Mat4 &a, const float in[4], float out[4]) {
  const float *m = a.m;
  for (int row = 0; row < 4; ++row)
    out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}
