#pragma once

// The fixed-function pipeline's matrices, computed in float as Mesa and GLU compute them,
// so that WebGL transforms the scene with the numbers llvmpipe transforms it with.
// Column-major, as GL stores them.
struct Mat4 {
  float m[16];
};

Mat4 identity();
// gluPerspective's matrix: worked out in double, then stored as float.
Mat4 perspective(double fovyDegrees, double aspect, double zNear, double zFar);
// gluLookAt's matrix: its vectors in float, then its translation.
Mat4 lookAt(const double eye[3], const double centre[3], const double up[3]);
// glTranslatef applied to a matrix.
void translate(Mat4 &a, float x, float y, float z);
// a times b, as Mesa multiplies a full 4x4 matrix.
Mat4 multiply(const Mat4 &a, const Mat4 &b);
// A homogeneous point through a matrix, as Mesa places a light.
void transformPoint(const Mat4 &a, const float in[4], float out[4]);
