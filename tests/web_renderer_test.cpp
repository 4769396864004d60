// What the web page's renderer (src/webgl) takes from the desktop's GL, checked against a
// real GL context: its matrices equal to the last bit to the ones Mesa and GLU compute,
// so that WebGL transforms the scene with llvmpipe's numbers, and the fixed-function state
// its shader's lighting leaves out (no specular, no emission, one-sided, infinite viewer,
// no spot lights, light 0 off) really is the desktop's.

#include <gtest/gtest.h>

#include <GL/glut.h>

#include <cstdint>
#include <cstring>

#include "matrices.h"
#include "scene.h"
#include "scene_description.h"
#include "support/test_window.h"

namespace {

std::uint32_t bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

void expectBitwiseEqual(const float *gl, const float *ours, int count) {
  for (int k = 0; k < count; ++k)
    EXPECT_EQ(bits(gl[k]), bits(ours[k]))
        << "element " << k << ": GL " << gl[k] << ", ours " << ours[k];
}

class WebRenderer : public testing::Test {
protected:
  static void SetUpTestSuite() { openTestWindow("web matrices test", 800, 600); }
  void SetUp() override { initScene(); }
};

TEST_F(WebRenderer, ProjectionAndLightViewAreGlus) {
  const scene::Perspective &p = scene::perspective;
  const scene::LookAt &v = scene::lightView;
  GLfloat projection[16], view[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, view); // initScene leaves the light view in force
  expectBitwiseEqual(projection, perspective(p.fovyDegrees, p.aspect, p.zNear, p.zFar).m, 16);
  expectBitwiseEqual(view, lookAt(v.eye, v.centre, v.up).m, 16);
}

TEST_F(WebRenderer, LightsArePlacedAsGlPlacesThem) {
  const scene::LookAt &v = scene::lightView;
  const Mat4 view = lookAt(v.eye, v.centre, v.up);
  for (int k = 0; k < scene::numLights; ++k) {
    GLfloat gl[4];
    float ours[4];
    glGetLightfv(GL_LIGHT1 + k, GL_POSITION, gl);
    transformPoint(view, scene::lights[k].position, ours);
    SCOPED_TRACE(k);
    expectBitwiseEqual(gl, ours, 4);
  }
}

TEST_F(WebRenderer, TranslationsAreGls) {
  const float shifts[][3] = {{0, 0, -500}, {123.456f, -78.9f, -321.25f}, {1e-3f, 250, -0.1f}};
  Mat4 ours = identity();
  glLoadIdentity();
  for (const float *s : shifts) {
    glTranslatef(s[0], s[1], s[2]);
    translate(ours, s[0], s[1], s[2]);
    GLfloat gl[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, gl);
    expectBitwiseEqual(gl, ours.m, 16);
  }
  // And on top of a full matrix, the light view.
  const scene::LookAt &v = scene::lightView;
  ours = lookAt(v.eye, v.centre, v.up);
  glLoadIdentity();
  gluLookAt(v.eye[0], v.eye[1], v.eye[2], v.centre[0], v.centre[1], v.centre[2], v.up[0], v.up[1],
            v.up[2]);
  glTranslatef(17.5f, -3.25f, -480.125f);
  translate(ours, 17.5f, -3.25f, -480.125f);
  GLfloat gl[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, gl);
  expectBitwiseEqual(gl, ours.m, 16);
}

// Mesa multiplies as it does glMultMatrixf: a product read back from GL.
TEST_F(WebRenderer, ProductsAreMesas) {
  const scene::Perspective &p = scene::perspective;
  const Mat4 projection = perspective(p.fovyDegrees, p.aspect, p.zNear, p.zFar);
  Mat4 modelview = identity();
  translate(modelview, 0, 0, -500);
  translate(modelview, 101.37f, -42.5f, -233.71f);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection.m);
  glMultMatrixf(modelview.m);
  GLfloat gl[16];
  glGetFloatv(GL_PROJECTION_MATRIX, gl);
  glMatrixMode(GL_MODELVIEW);
  expectBitwiseEqual(gl, multiply(projection, modelview).m, 16);
}

TEST_F(WebRenderer, LightingLeftOutOfTheShaderIsOff) {
  drawScene(); // leaves colour material off again, and the material as it set it
  GLfloat v[4];
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, v);
  expectBitwiseEqual(v, scene::lightModelAmbient, 4);
  GLint flag;
  glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &flag);
  EXPECT_EQ(flag, GL_FALSE);
  glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &flag);
  EXPECT_EQ(flag, GL_FALSE);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  for (GLenum face : {GL_FRONT, GL_BACK}) {
    for (GLenum part : {GL_SPECULAR, GL_EMISSION}) {
      glGetMaterialfv(face, part, v);
      EXPECT_EQ(v[0] + v[1] + v[2], 0) << "material " << part;
    }
  }
  for (int k = 0; k < scene::numLights; ++k) {
    glGetLightfv(GL_LIGHT1 + k, GL_SPECULAR, v);
    EXPECT_EQ(v[0] + v[1] + v[2], 0) << "light " << k + 1;
    glGetLightfv(GL_LIGHT1 + k, GL_SPOT_CUTOFF, v);
    EXPECT_EQ(v[0], 180) << "light " << k + 1 << " shines all round";
  }
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

} // namespace
