// The renderer's frames 1, 200 and 1000 at the program's starting settings, 800 by 600
// with no panel, against the pictures of them checked in under tests/pictures.
//
// Each of Mesa's two software renderers is held to pictures of its own: llvmpipe's in
// tests/pictures (which the web page's check compares with too), softpipe's in
// tests/pictures/softpipe. The test's environment names the renderer (GALLIUM_DRIVER, set
// by tests/CMakeLists.txt), and the test fails if the window's context has another. The two
// shade a pixel up to 8 levels apart (softpipe about 0.65 darker on average), more than a
// ball's colour changed by 0.03 moves it (about 7 levels, or less where the ball is in
// shade), so no one tolerance could hold both to one set of pictures and still see such a
// change.
//
// What counts as the same picture, as measured. Either renderer draws its own pictures
// again to the byte: with one rasterizing thread or many, and llvmpipe with 128-bit vectors
// as well as 256 (LP_NUM_THREADS=1, LP_NATIVE_VECTOR_WIDTH=128). A ball's blue 0.33 instead
// of 0.30 (the fifth ball) moves 1805 pixels of the three pictures by more than 2 levels
// (at most 11), and each picture's mean by 0.014 levels at most; the first ball's red 0.97
// instead of 1.0 moves 2014 pixels (at most 8). So:
// - a pixel differs when a channel is more than 2 levels off, room for rounding on a
//   processor that computes a little differently;
// - the three pictures together may hold at most 12 such pixels, room for a few on the
//   balls' outlines, where a pixel is the ball's or the wall's;
// - and each channel's mean over a picture is within 0.5 levels of the reference's, so
//   that a change of lighting too small for a pixel to pass 2 levels still fails.
//
// TAVREL_WRITE_PICTURES=directory writes the frames there instead of comparing them:
// scripts/reference-pictures.sh remakes the checked-in pictures so.

#include <gtest/gtest.h>

#include <GL/glut.h>

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <string>
#include <utility>
#include <vector>

#include "balls.h"
#include "scene.h"
#include "support/png_file.h"
#include "support/sim_frame.h"
#include "support/test_window.h"

namespace {

constexpr int levelsOff = 2;        // a pixel with a channel further off differs
constexpr int differingPixels = 12; // at most, over the three pictures together
constexpr double meanShift = 0.5;   // levels, for each channel's mean over a picture

// The renderer the test's environment names, and the folder of its pictures.
struct Renderer {
  std::string name, pictures;
};
Renderer namedRenderer() {
  const char *driver = std::getenv("GALLIUM_DRIVER");
  const std::string name = driver ? driver : "";
  const std::string pictures = TAVREL_PICTURES_DIR;
  if (name == "llvmpipe")
    return {name, pictures};
  if (name == "softpipe")
    return {name, pictures + "/softpipe"};
  return {};
}

struct Difference {
  int pixels = 0;    // pixels with a channel more than levelsOff levels off
  int largest = 0;   // levels, in the channel that is furthest off
  double shift[3]{}; // each channel's mean, this picture's less the reference's
};

Difference compare(const Frame &actual, const Frame &reference) {
  Difference d;
  const size_t pixels = actual.rgb.size() / 3;
  for (size_t p = 0; p < pixels; ++p) {
    int furthest = 0;
    for (int c = 0; c < 3; ++c) {
      const int delta = actual.rgb[3 * p + c] - reference.rgb[3 * p + c];
      d.shift[c] += delta;
      furthest = std::max(furthest, std::abs(delta));
    }
    d.largest = std::max(d.largest, furthest);
    d.pixels += furthest > levelsOff;
  }
  for (double &s : d.shift)
    s /= static_cast<double>(pixels);
  return d;
}

std::string pictureName(int frame) { return "frame-" + std::to_string(frame) + ".png"; }

TEST(ReferencePictures, FramesOneTwoHundredAndAThousandLookAsTheCheckedInPictures) {
  const Renderer renderer = namedRenderer();
  ASSERT_FALSE(renderer.name.empty())
      << "GALLIUM_DRIVER names no renderer with pictures: llvmpipe or softpipe";
  openTestWindow("reference picture test", 800, 600);
  const std::string drawnBy = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
  ASSERT_EQ(drawnBy.rfind(renderer.name, 0), 0u) << "the window's renderer is " << drawnBy;
  const char *writeTo = std::getenv("TAVREL_WRITE_PICTURES");
  velocity = 3.5f; // the starting settings, as the program's panel first shows them
  radius = 25;
  initScene();

  int differing = 0;
  testing::Message seen; // each picture's differences, shown if it fails
  std::vector<std::pair<int, Frame>> drawn;
  for (int frame = 1; frame <= 1000; ++frame) {
    // Only the pictured frames are drawn, the others simulated: softpipe takes some 44 ms
    // a frame. A drawn frame advances the balls exactly as a simulated one (render_test).
    if (frame != 1 && frame != 200 && frame != 1000) {
      simulateFrame();
      continue;
    }
    // What the program's display callback does, without the swap.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    drawScene();
    SCOPED_TRACE(pictureName(frame));
    const Frame picture = readBackBuffer();
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    if (writeTo) {
      ASSERT_TRUE(writePng(std::string(writeTo) + "/" + pictureName(frame), picture));
      continue;
    }

    Frame reference;
    std::string error;
    ASSERT_TRUE(readPng(renderer.pictures + "/" + pictureName(frame), reference, &error)) << error;
    ASSERT_EQ(reference.width, 800);
    ASSERT_EQ(reference.height, 600);
    const Difference d = compare(picture, reference);
    differing += d.pixels;
    const double furthestShift =
        std::max({std::abs(d.shift[0]), std::abs(d.shift[1]), std::abs(d.shift[2])});
    seen << pictureName(frame) << ": " << d.pixels << " pixels more than " << levelsOff
         << " levels off, at most " << d.largest << "; mean shifts " << std::fixed
         << std::setprecision(2) << d.shift[0] << " " << d.shift[1] << " " << d.shift[2]
         << " (red, green, blue)\n";
    drawn.emplace_back(frame, picture);
    EXPECT_LE(furthestShift, meanShift) << "the shading changed:\n" << seen;
  }
  if (writeTo)
    GTEST_SKIP() << "wrote the pictures to " << writeTo << " instead of comparing";
  EXPECT_LE(differing, differingPixels) << "pixels differ over the three pictures:\n" << seen;
  if (HasFailure()) // the frames drawn, left in the test's working folder to be looked at
    for (const auto &[frame, picture] : drawn)
      writePng("actual-" + pictureName(frame), picture);
}

} // namespace
