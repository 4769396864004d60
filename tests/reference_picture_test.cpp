// The renderer's frames 1, 200 and 1000 at the program's starting settings, 800 by 600
// with no panel, against the pictures of them checked in under tests/pictures.
//
// What counts as the same picture. Mesa's two software renderers, llvmpipe and softpipe,
// shade a pixel up to 8 levels apart (softpipe about 0.65 darker on average), and now and
// then cover a pixel on a ball's outline that the other leaves to the wall behind: 0 to 4
// such pixels in a frame, 6 in these three together. Spheres of 40 by 40 facets instead
// of 50 by 50 change nothing but the outlines, where 8 to 21 pixels of a frame, 32 in these
// three, then differ by far more than a few levels. So:
// - a pixel differs when a channel is more than 12 levels off, half again the renderers'
//   largest difference in shading;
// - the three pictures together may hold at most 12 such pixels: twice what the renderers
//   make, under half what the coarser spheres make;
// - and each channel's mean over a picture is within 2 levels of the reference's, three
//   times the renderers' shift, so that a change of lighting too small for any one pixel
//   to pass 12 levels still fails (light 2's linear attenuation at 0.02 instead of 0.01
//   shifts the picture by 5 levels, light 1's red diffuse at 0.6 instead of 0.8 by 17).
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
#include "support/test_window.h"

namespace {

constexpr int levelsOff = 12;       // a pixel with a channel further off differs
constexpr int differingPixels = 12; // at most, over the three pictures together
constexpr double meanShift = 2;     // levels, for each channel's mean over a picture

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
  openTestWindow("reference picture test", 800, 600);
  const char *writeTo = std::getenv("TAVREL_WRITE_PICTURES");
  velocity = 3.5f; // the starting settings, as the program's panel first shows them
  radius = 25;
  initScene();

  int differing = 0;
  testing::Message seen; // each picture's differences, shown if it fails
  std::vector<std::pair<int, Frame>> drawn;
  for (int frame = 1; frame <= 1000; ++frame) {
    // What the program's display callback does, without the swap.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    drawScene();
    if (frame != 1 && frame != 200 && frame != 1000)
      continue;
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
    ASSERT_TRUE(
        readPng(std::string(TAVREL_PICTURES_DIR) + "/" + pictureName(frame), reference, &error))
        << error;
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
