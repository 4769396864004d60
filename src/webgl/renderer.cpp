#include "renderer.h"

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "balls.h"
#include "matrices.h"
#include "scene_description.h"
#include "sphere.h"

namespace {

// OpenGL's lighting for this scene, per vertex, in the order Mesa's fixed-function vertex
// program works it out: the light model's ambient times the colour, then for each
// positional light its attenuation times its ambient and its diffuse share (normal
// against the direction to the light) of the colour, which colour material makes the
// ambient and diffuse material. No light or material has a specular part and nothing is
// emitted; one-sided, with an infinitely far viewer, clamped, and interpolated across
// each triangle. Whether a light is attenuated is known when the shader is compiled
// (ATTENUATED0 and ATTENUATED1, defined before this source): each light is worked out
// without a loop or a branch per vertex, which a software GPU runs far faster.
const char *const vertexShader = R"(
attribute vec3 position;
attribute vec3 normal;
uniform mat4 modelview;
uniform mat4 modelviewProjection;
uniform vec3 colour;
uniform vec3 modelAmbient;
uniform vec3 lightAmbient[2];
uniform vec3 lightDiffuse[2];
uniform vec3 lightPosition[2];
uniform vec3 attenuation[2];
varying vec4 shade;
vec3 addLight(vec3 sum, vec3 eye, vec3 n, vec3 lightAt, vec3 ambient, vec3 diffuseColour,
              vec3 factors, bool attenuated) {
  vec3 toLight = lightAt - eye;
  float inverseDistance = inversesqrt(dot(toLight, toLight));
  vec3 l = toLight * inverseDistance;
  float a = 1.0;
  if (attenuated) {
    float d = 1.0 / inverseDistance;
    a = 1.0 / dot(factors, vec3(1.0, d, d * d));
  }
  float diffuse = max(dot(n, l), 0.0);
  sum = a * (ambient * colour) + sum;
  return (diffuse * a) * (diffuseColour * colour) + sum;
}
void main() {
  vec3 eye = (modelview * vec4(position, 1.0)).xyz;
  vec3 n = normalize(normal); // the modelview is a translation: normals keep their way
  vec3 sum = modelAmbient * colour;
  sum = addLight(sum, eye, n, lightPosition[0], lightAmbient[0], lightDiffuse[0], attenuation[0], ATTENUATED0);
  sum = addLight(sum, eye, n, lightPosition[1], lightAmbient[1], lightDiffuse[1], attenuation[1], ATTENUATED1);
  shade = vec4(clamp(sum, 0.0, 1.0), 1.0);
  gl_Position = modelviewProjection * vec4(position, 1.0);
}
)";

// High precision where the device has it, so that the interpolated colour rounds to the
// framebuffer's levels as the desktop's does.
const char *const fragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 shade;
void main() { gl_FragColor = shade; }
)";

enum Attribute : GLuint { positionAttribute = 0, normalAttribute = 1 };

struct Uniforms {
  GLint modelview, modelviewProjection, colour;
};

GLuint program;
Uniforms uniforms;
Mat4 projection;
Sphere sphere;
GLuint sphereVertices, sphereNormals, sphereTriangles, wallVertices;
std::vector<float> scaled;
int scaledRadius = -1; // the radius the sphere's vertex buffer holds

GLuint compile(GLenum type, const std::string &defines, const char *source) {
  const GLuint shader = glCreateShader(type);
  const char *const parts[] = {defines.c_str(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  return ok ? shader : 0;
}

GLuint buffer(GLenum target, GLsizeiptr size, const void *data) {
  GLuint b;
  glGenBuffers(1, &b);
  glBindBuffer(target, b);
  glBufferData(target, size, data, GL_STATIC_DRAW);
  return b;
}

// The lights' eye-space positions: GL transforms a light's position by the modelview in
// force when it is given, the light view.
void setLights() {
  const scene::LookAt &v = scene::lightView;
  const Mat4 view = lookAt(v.eye, v.centre, v.up);
  GLfloat ambient[6], diffuse[6], position[6], attenuation[6];
  for (int k = 0; k < scene::numLights; ++k) {
    const scene::Light &l = scene::lights[k];
    float eye[4];
    transformPoint(view, l.position, eye);
    for (int c = 0; c < 3; ++c) {
      ambient[3 * k + c] = l.ambient[c];
      diffuse[3 * k + c] = l.diffuse[c];
      position[3 * k + c] = eye[c];
    }
    attenuation[3 * k] = l.constantAttenuation;
    attenuation[3 * k + 1] = l.linearAttenuation;
    attenuation[3 * k + 2] = l.quadraticAttenuation;
  }
  glUniform3fv(glGetUniformLocation(program, "lightAmbient"), 2, ambient);
  glUniform3fv(glGetUniformLocation(program, "lightDiffuse"), 2, diffuse);
  glUniform3fv(glGetUniformLocation(program, "lightPosition"), 2, position);
  glUniform3fv(glGetUniformLocation(program, "attenuation"), 2, attenuation);
  glUniform3fv(glGetUniformLocation(program, "modelAmbient"), 1, scene::lightModelAmbient);
}

// ATTENUATED0 and ATTENUATED1 for the vertex shader: as in Mesa, GL's own attenuation (none)
// is not worked out at all.
std::string lightDefines() {
  std::string defines;
  for (int k = 0; k < scene::numLights; ++k) {
    const scene::Light &l = scene::lights[k];
    const bool attenuated = l.constantAttenuation != scene::defaultConstant ||
                            l.linearAttenuation != scene::defaultLinear ||
                            l.quadraticAttenuation != scene::defaultQuadratic;
    defines += "#define ATTENUATED" + std::to_string(k) + (attenuated ? " true\n" : " false\n");
  }
  return defines;
}

// Each quad as the two triangles (0, 1, 2) and (0, 2, 3), as Mesa splits GL_QUADS.
void fillWalls() {
  std::vector<float> corners;
  for (const scene::Wall &wall : scene::walls)
    for (int k : {0, 1, 2, 0, 2, 3})
      corners.insert(corners.end(), wall.corners[k], wall.corners[k] + 3);
  wallVertices = buffer(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)),
                        corners.data());
}

void setMatrices(const Mat4 &modelview) {
  const Mat4 mvp = multiply(projection, modelview);
  glUniformMatrix4fv(uniforms.modelview, 1, GL_FALSE, modelview.m);
  glUniformMatrix4fv(uniforms.modelviewProjection, 1, GL_FALSE, mvp.m);
}

Mat4 inBox() {
  Mat4 m = identity();
  translate(m, scene::boxShift[0], scene::boxShift[1], scene::boxShift[2]);
  return m;
}

void drawBall(int i) {
  if (radius != scaledRadius) { // GLUT builds the sphere afresh at each call; so must we
    scaleSphere(sphere, static_cast<float>(static_cast<double>(radius)), scaled);
    glBindBuffer(GL_ARRAY_BUFFER, sphereVertices);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(scaled.size() * sizeof(float)),
                    scaled.data());
    scaledRadius = radius;
  }
  Mat4 m = inBox();
  translate(m, balls[i].x, balls[i].y, balls[i].z);
  setMatrices(m);
  glUniform3fv(uniforms.colour, 1, scene::ballColours[i]);
  glBindBuffer(GL_ARRAY_BUFFER, sphereVertices);
  glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, sphereNormals);
  glEnableVertexAttribArray(normalAttribute);
  glVertexAttribPointer(normalAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sphere.triangles.size()), GL_UNSIGNED_SHORT,
                 nullptr);
}

void drawBox() {
  setMatrices(inBox());
  glBindBuffer(GL_ARRAY_BUFFER, wallVertices);
  glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glDisableVertexAttribArray(normalAttribute);
  glVertexAttrib3fv(normalAttribute, scene::wallNormal);
  for (int k = 0; k < scene::numWalls; ++k) {
    const float g = scene::walls[k].grey;
    glUniform3f(uniforms.colour, g, g, g);
    glDrawArrays(GL_TRIANGLES, 6 * k, 6);
  }
}

} // namespace

bool buildRenderer() {
  const GLuint vertex = compile(GL_VERTEX_SHADER, lightDefines(), vertexShader);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, "", fragmentShader);
  if (!vertex || !fragment)
    return false;
  program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glBindAttribLocation(program, positionAttribute, "position");
  glBindAttribLocation(program, normalAttribute, "normal");
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked)
    return false;
  glUseProgram(program);
  uniforms = {glGetUniformLocation(program, "modelview"),
              glGetUniformLocation(program, "modelviewProjection"),
              glGetUniformLocation(program, "colour")};

  const float *clear = scene::clearColour;
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glEnable(GL_DEPTH_TEST);
  const scene::Perspective &p = scene::perspective;
  projection = perspective(p.fovyDegrees, p.aspect, p.zNear, p.zFar);
  setLights();

  if (sphere.unit.empty())
    sphere = makeSphere(scene::sphereSlices, scene::sphereStacks);
  scaledRadius = -1; // a new vertex buffer, to be filled
  scaled.assign(sphere.unit.size(), 0);
  sphereVertices = buffer(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scaled.size() * sizeof(float)),
                          scaled.data());
  sphereNormals =
      buffer(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sphere.unit.size() * sizeof(float)),
             sphere.unit.data());
  sphereTriangles = buffer(GL_ELEMENT_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(sphere.triangles.size() * sizeof(std::uint16_t)),
                           sphere.triangles.data());
  fillWalls();
  glEnableVertexAttribArray(positionAttribute);
  return true;
}

bool startRenderer() {
  initBalls();
  return buildRenderer();
}

void resizeRenderer(int width, int height) { glViewport(0, 0, width, height); }

void advanceFrame() {
  for (int i = 0; i < numBalls; ++i)
    advanceBall(i);
}

void drawFrame(bool advance) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A sphere's far side is always behind its near side (the eye is never inside a ball:
  // the balls stay hundreds of units beyond the near plane), so leaving out its
  // triangles that face away changes no pixel and halves what is filled. The desktop
  // draws them all. The walls, seen from inside the box, are drawn whichever way they face.
  glEnable(GL_CULL_FACE);
  // As on the desktop, each ball is advanced just before it is drawn (see drawScene).
  for (int i = 0; i < numBalls; ++i) {
    if (advance)
      advanceBall(i);
    drawBall(i);
  }
  glDisable(GL_CULL_FACE);
  drawBox();
}
