#pragma once

// The scene's numbers, in one place for both renderers: the desktop's fixed-function GL
// (scene.cpp) and the web page's WebGL, whose shader does that pipeline's lighting. A
// change to the scene is made here, once. No GL types: the web build reads it too.

namespace scene {

inline constexpr float clearColour[4] = {1, 1, 1, 0}; // white

// The picture's size in pixels, as the window opens.
inline constexpr int viewportWidth = 800, viewportHeight = 600;

// Aspect 1 rather than the window's: the picture stretches to the window's shape.
struct Perspective {
  double fovyDegrees, aspect, zNear, zFar;
};
inline constexpr Perspective perspective = {60, 1.0, 5, 25000};

// The view in force only while the lights are placed: GL keeps light positions in eye
// space, so both lights stay fixed relative to the viewer. Every frame then starts from
// identity and sees the scene from the eye-space origin.
struct LookAt {
  double eye[3], centre[3], up[3];
};
inline constexpr LookAt lightView = {{-50, 0, -50}, {0, 0, 0}, {0, 1, 0}};

// A positional light; the attenuation is 1 / (constant + linear d + quadratic d^2).
struct Light {
  float ambient[4], diffuse[4], position[4];
  float constantAttenuation, linearAttenuation, quadraticAttenuation;
};
// GL's own attenuation, which a light keeps unless it says otherwise.
inline constexpr float defaultConstant = 1, defaultLinear = 0, defaultQuadratic = 0;

inline constexpr int numLights = 2; // GL's lights 1 and 2; light 0 stays off
inline constexpr Light lights[numLights] = {
    {{0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.82f, 0.82f, 1}, {0, 500, 0, 1}, 1, 0, 0},
    {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, 1.5f, 0.01f, 0},
};

// The light model and materials are GL's defaults, which the desktop renderer never
// changes: a global ambient light, no specular anywhere (lights 1 and 2 and the
// material have none), no emission, one-sided lighting with an infinitely far viewer.
// Colour material makes each ball's and wall's colour its ambient and diffuse material.
inline constexpr float lightModelAmbient[4] = {0.2f, 0.2f, 0.2f, 1};

inline constexpr int numBallColours = 5;
inline constexpr float ballColours[numBallColours][3] = {
    {1.0f, 0.5f, 0.5f}, {0.2f, 1.0f, 1.0f}, {0.5f, 0.5f, 1.0f},
    {0.4f, 1.0f, 0.2f}, {0.8f, 0.6f, 0.3f},
};

// GLUT's solid sphere, tessellated this finely.
inline constexpr int sphereSlices = 50, sphereStacks = 50;

// Box coordinates put the open side at z = 0; this shift places it in front of the eye,
// so the box fills eye-space z from -1000 to -500.
inline constexpr float boxShift[3] = {0, 0, -500};

// Each wall is one quad, its corners in this order. A wall's grey g is the colour
// (g, g, g). The side z = 0 has no wall.
struct Wall {
  float grey;
  float corners[4][3];
};
inline constexpr int numWalls = 5;
inline constexpr Wall walls[numWalls] = {
    {0.5f, {{-250, -250, -500}, {250, -250, -500}, {250, 250, -500}, {-250, 250, -500}}}, // back
    {0.6f, {{-250, 250, 0}, {-250, 250, -500}, {-250, -250, -500}, {-250, -250, 0}}},     // left
    {0.6f, {{250, 250, 0}, {250, 250, -500}, {250, -250, -500}, {250, -250, 0}}},         // right
    {0.9f, {{-250, 250, 0}, {-250, 250, -500}, {250, 250, -500}, {250, 250, 0}}},         // top
    {0.9f, {{-250, -250, 0}, {-250, -250, -500}, {250, -250, -500}, {250, -250, 0}}},     // bottom
};
// The walls share this normal: the spheres are drawn from vertex arrays, after which GL
// leaves the current normal undefined, and Mesa keeps its initial (0, 0, 1), which is the
// picture the walls always had there.
inline constexpr float wallNormal[3] = {0, 0, 1};

} // namespace scene
