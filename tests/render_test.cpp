#include <gtest/gtest.h>

#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "balls.h"
#include "scene.h"
#include "support/ball_colours.h"
#include "support/ball_table.h"
#include "support/sim_frame.h"
#include "support/test_window.h"

namespace {

const double root2 = std::sqrt(2.0);

// Column-major 4x4 matrix times a homogeneous point.
void transform(const GLfloat m[16], const double in[4], double out[4]) {
  for (int row = 0; row < 4; ++row)
    out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

// What the display callback does, without the swap, so the back buffer can be read.
Frame drawFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  drawScene();
  return readBackBuffer();
}

// Keeps the balls where a test puts them, with no motion and no contacts, and puts
// them all behind the eye, out of sight, until a test places them.
void freezeOutOfSight() {
  velocity = 0;
  for (int i = 0; i < numBalls; ++i)
    balls[i] = {-600.0f + 300.0f * static_cast<float>(i), 0, 600, 0, 0, 0};
}

class Scene : public testing::Test {
protected:
  static void SetUpTestSuite() { openTestWindow("scene test", 800, 600); }

  void SetUp() override { // every test starts from the program's starting state
    velocity = 3.5f;
    radius = 25;
    initScene();
  }

  // Window position of a point in box coordinates, as drawScene places it.
  static void project(const Ball &b, double &winX, double &winY) {
    GLdouble modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -500, 1};
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double winZ;
    gluProject(b.x, b.y, b.z, modelview, projection, viewport, &winX, &winY, &winZ);
  }
};

TEST_F(Scene, InitLoadsTheStartingTable) {
  balls[3] = {1, 2, 3, 4, 5, 6};
  initScene();
  EXPECT_EQ(balls[3].x, 100);
  EXPECT_EQ(balls[3].z, -360);
  EXPECT_EQ(balls[3].dx, 0.4f);
}

TEST_F(Scene, InitSetsViewportBackgroundAndMatrixMode) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 0);
  EXPECT_EQ(viewport[1], 0);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);

  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[0], 1);
  EXPECT_EQ(clear[1], 1);
  EXPECT_EQ(clear[2], 1);
  EXPECT_EQ(clear[3], 0);

  GLint mode;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(Scene, ProjectionIsSixtyDegreesSquareFromFiveTo25000) {
  GLfloat p[16];
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  const double f = 1 / std::tan(M_PI / 6);
  EXPECT_NEAR(p[0], f, 1e-5) << "aspect 1: x scaled as y, whatever the window's shape";
  EXPECT_NEAR(p[5], f, 1e-5);
  EXPECT_NEAR(p[10], (25000.0 + 5) / (5 - 25000.0), 1e-5);
  EXPECT_NEAR(p[11], -1, 1e-6);
  EXPECT_NEAR(p[14], 2 * 25000.0 * 5 / (5 - 25000.0), 1e-4);
  EXPECT_NEAR(p[15], 0, 1e-6);
}

TEST_F(Scene, ModelviewLooksFromTheEyeAtTheOriginWithYUp) {
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  const double eye[4] = {-50, 0, -50, 1}, centre[4] = {0, 0, 0, 1}, up[4] = {0, 1, 0, 0};
  double out[4];
  transform(m, eye, out);
  EXPECT_NEAR(out[0], 0, 1e-4);
  EXPECT_NEAR(out[1], 0, 1e-4);
  EXPECT_NEAR(out[2], 0, 1e-4);
  transform(m, centre, out);
  EXPECT_NEAR(out[0], 0, 1e-4);
  EXPECT_NEAR(out[2], -50 * root2, 1e-4);
  transform(m, up, out);
  EXPECT_NEAR(out[1], 1, 1e-6);
}

struct LightCase {
  GLenum light;
  GLfloat ambient[4], diffuse[4], eyePosition[4], attenuation[3];
};

TEST_F(Scene, LightsSitFixedInEyeSpaceWithTheirValues) {
  const auto z = static_cast<float>(-50 * root2);
  const LightCase lights[] = {
      {GL_LIGHT1, {0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.82f, 0.82f, 1}, {0, 500, z, 1}, {1, 0, 0}},
      {GL_LIGHT2, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, z, 1}, {1.5f, 0.01f, 0}},
  };
  for (const LightCase &l : lights) {
    SCOPED_TRACE(l.light == GL_LIGHT1 ? "light 1" : "light 2");
    EXPECT_TRUE(glIsEnabled(l.light));
    GLfloat ambient[4], diffuse[4], specular[4], position[4];
    glGetLightfv(l.light, GL_AMBIENT, ambient);
    glGetLightfv(l.light, GL_DIFFUSE, diffuse);
    glGetLightfv(l.light, GL_SPECULAR, specular);
    glGetLightfv(l.light, GL_POSITION, position);
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(ambient[k], l.ambient[k]);
      EXPECT_FLOAT_EQ(diffuse[k], l.diffuse[k]);
      EXPECT_NEAR(position[k], l.eyePosition[k], 1e-3);
      EXPECT_EQ(specular[k], k == 3 ? 1 : 0) << "no specular is set";
    }
    const GLenum terms[] = {GL_CONSTANT_ATTENUATION, GL_LINEAR_ATTENUATION,
                            GL_QUADRATIC_ATTENUATION};
    for (int k = 0; k < 3; ++k) {
      GLfloat value;
      glGetLightfv(l.light, terms[k], &value);
      EXPECT_FLOAT_EQ(value, l.attenuation[k]);
    }
  }
}

TEST_F(Scene, InitEnablesExactlyTheListedCapabilities) {
  for (GLenum on : {GL_NORMALIZE, GL_LIGHT1, GL_LIGHT2, GL_LIGHTING, GL_DEPTH_TEST})
    EXPECT_TRUE(glIsEnabled(on)) << on;
  for (GLenum off : {GL_LIGHT0, GL_COLOR_MATERIAL, GL_CULL_FACE, GL_BLEND})
    EXPECT_FALSE(glIsEnabled(off)) << off;
  GLint shading;
  glGetIntegerv(GL_SHADE_MODEL, &shading);
  EXPECT_EQ(shading, GL_SMOOTH);
}

TEST_F(Scene, DrawLeavesMatricesBalancedAndColourMaterialOff) {
  drawFrame();
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(m[k], k % 5 == 0 ? 1 : 0);
  GLint depth;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
  GLint face, parameter;
  glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
  glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parameter);
  EXPECT_EQ(face, GL_FRONT_AND_BACK);
  EXPECT_EQ(parameter, GL_AMBIENT_AND_DIFFUSE);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Scene, EachFrameStepsEveryBallOnce) {
  freezeOutOfSight();
  velocity = 2;
  for (int i = 0; i < numBalls; ++i)
    balls[i].dy = 0.25f * static_cast<float>(i + 1);
  drawFrame();
  for (int i = 0; i < numBalls; ++i)
    EXPECT_FLOAT_EQ(balls[i].y, 0.5f * static_cast<float>(i + 1)) << i;
}

// The tests, the soak and the benchmark simulate the frames the program draws: a frame
// drawn must advance the table exactly as a simulated frame does, contacts and all.
TEST_F(Scene, ADrawnFrameAdvancesTheTableExactlyAsASimulatedOne) {
  radius = 100; // the five overlap on their starting line: every pass rewrites directions
  const int frames = 60;
  for (int frame = 0; frame < frames; ++frame)
    drawFrame();
  Ball drawn[numBalls];
  std::copy(std::begin(balls), std::end(balls), drawn);

  initBalls();
  for (int frame = 0; frame < frames; ++frame)
    simulateFrame();
  EXPECT_TRUE(sameBalls(balls, drawn));
}

// The walls carry no normals of their own. After the spheres, which are drawn from vertex
// arrays, GL leaves the current normal undefined: whatever it was, the walls must be lit
// with (0, 0, 1), as Mesa, which keeps its initial normal, has always shown them.
TEST_F(Scene, WallsAreLitTheSameWhateverNormalWasCurrent) {
  glNormal3f(0, 0, 1);
  const Frame expected = drawFrame();
  const GLfloat others[][3] = {{0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {0.6f, 0, 0.8f}};
  for (const GLfloat *normal : others) {
    SCOPED_TRACE(testing::Message() << "normal " << normal[0] << " " << normal[1] << " "
                                    << normal[2] << " current before the frame");
    initScene(); // the same table as for the expected frame
    glNormal3fv(normal);
    const Frame frame = drawFrame();
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_NORMAL, current);
    EXPECT_EQ(current[0], 0);
    EXPECT_EQ(current[1], 0);
    EXPECT_EQ(current[2], 1);
    int differing = 0;
    for (size_t k = 0; k < frame.rgb.size(); k += 3)
      differing += !std::equal(&frame.rgb[k], &frame.rgb[k] + 3, &expected.rgb[k]);
    EXPECT_EQ(differing, 0) << "pixels lit otherwise";
  }
}

TEST_F(Scene, BackgroundIsWhiteAndTheBackWallIsTheDarkest) {
  freezeOutOfSight();
  const Frame frame = drawFrame();
  const Rgb white{255, 255, 255};
  EXPECT_EQ(frame.at(3, 3), white);
  EXPECT_EQ(frame.at(796, 596), white);

  // Sample points in normalised device coordinates: the box's front edge is at 0.87,
  // the back wall spans +-0.43.
  auto sample = [&](double ndcX, double ndcY) {
    return frame.at(static_cast<int>((ndcX + 1) * 400), static_cast<int>((ndcY + 1) * 300));
  };
  const Rgb back = sample(0, 0), left = sample(-0.65, 0), right = sample(0.65, 0),
            top = sample(0, 0.65), bottom = sample(0, -0.65);
  for (const Rgb &wall : {back, left, right, bottom}) {
    EXPECT_NEAR(wall.r, wall.g, 12) << "walls are grey";
    EXPECT_NEAR(wall.g, wall.b, 12);
    EXPECT_LT(wall.luminance(), 250) << wall.r << " " << wall.g << " " << wall.b;
  }
  EXPECT_LT(back.luminance(), left.luminance());
  EXPECT_LT(back.luminance(), right.luminance());
  EXPECT_LT(left.luminance(), bottom.luminance());
  EXPECT_LT(right.luminance(), bottom.luminance());
  // Grey 0.9 under both lights saturates: the top wall is as white as the background.
  EXPECT_GE(top.luminance(), bottom.luminance());
}

TEST_F(Scene, EachBallShowsItsColourWhereItsCentreProjects) {
  freezeOutOfSight();
  const float spots[numBalls][3] = {
      {-150, 120, -300}, {0, 120, -300}, {150, 120, -300}, {-80, -120, -300}, {80, -120, -300}};
  for (int i = 0; i < numBalls; ++i)
    balls[i] = {spots[i][0], spots[i][1], spots[i][2], 0, 0, 0};
  const Frame frame = drawFrame();
  for (int i = 0; i < numBalls; ++i) {
    double x, y;
    project(balls[i], x, y);
    const Rgb pixel = frame.at(static_cast<int>(x), static_cast<int>(y));
    EXPECT_EQ(nearestBallColour(pixel.r, pixel.g, pixel.b), i)
        << "ball " << i << " at " << x << "," << y << ": " << pixel.r << " " << pixel.g << " "
        << pixel.b;
  }
}

// Pixels that differ from the frame with every ball out of sight: the one visible disc.
int discArea(int r) {
  radius = r;
  freezeOutOfSight();
  const Frame empty = drawFrame();
  balls[0] = {0, 0, -250, 0, 0, 0};
  const Frame withBall = drawFrame();
  int area = 0;
  for (int y = 0; y < empty.height; ++y)
    for (int x = 0; x < empty.width; ++x)
      area += !(empty.at(x, y) == withBall.at(x, y));
  return area;
}

TEST_F(Scene, ALargerRadiusDrawsLargerDiscs) {
  const int small = discArea(25), large = discArea(50);
  // A sphere of radius 25 at eye depth 750 covers roughly 60 by 45 pixels.
  EXPECT_GT(small, 1000);
  EXPECT_GT(large, 3 * small);
  EXPECT_LT(large, 5 * small);
}

} // namespace
