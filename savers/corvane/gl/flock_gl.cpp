/*
 * Fixes the camera and additive blending, uploads the ribbon texture and turns drawing data into
 * immediate-mode OpenGL calls. A frame goes from the scene into the scratch drawing and from there
 * to the context. Submission binds no texture and sets no blending itself, so the view and texture
 * must be set up first.
 */
#include "flock_gl.h"

#include "core/director.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glu.h>

namespace corvane {
namespace {

void vertex(const Vec3& v) { glVertex3f(v.x, v.y, v.z); }

}  // namespace

void setUpFlockView() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The aspect ratio stays 1 whatever the window's shape: the picture is stretched.
  gluPerspective(40.0, 1.0, 1.0, 2000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0.0, 0.0, 500.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  // Source and destination simply add up, so overlapping strips brighten each other and need no
  // depth sorting.
  glBlendFunc(GL_ONE, GL_ONE);
}

unsigned int uploadRibbonTexture(const RibbonImage& image) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Matches the image's padded rows; the zeroes make OpenGL take the row length from the width and
  // skip nothing.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  // An empty image uploads nothing, yet the texture name is still created, bound and returned.
  if (image.width > 0 && image.height > 0 && !image.bgr.empty()) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width, image.height, GL_BGR_EXT, GL_UNSIGNED_BYTE, image.bgr.data());
  }
  return name;
}

void submitFlockDrawing(const FlockDrawing& drawing) {
  glDisable(GL_TEXTURE_2D);
  // The last ribbon of the previous frame may have left culling on.
  glDisable(GL_CULL_FACE);
  for (const HeadStrip& head : drawing.heads) {
    glColor4f(head.colour.x, head.colour.y, head.colour.z, 1.0f);
    glBegin(GL_TRIANGLE_STRIP);
    for (const Vec3& v : head.vertices) vertex(v);
    glEnd();
  }

  glEnable(GL_TEXTURE_2D);
  for (const RibbonStrip& strip : drawing.ribbons) {
    if (strip.culling == FaceCulling::On) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glBegin(strip.primitive == RibbonPrimitive::LineStrip ? GL_LINE_STRIP : GL_TRIANGLE_STRIP);
    const RibbonStep* step = drawing.steps.data() + strip.firstStep;
    for (int n = 0; n < strip.stepCount; ++n, ++step) {
      glTexCoord2f(0.0f, 0.0f);
      glColor4f(step->colour.x, step->colour.y, step->colour.z, 1.0f);
      vertex(step->point0);
      // The second point keeps the step's colour and moves t from 0 to 1, laying the image once
      // across the ribbon.
      if (strip.twoPointSteps) {
        glTexCoord2f(0.0f, 1.0f);
        vertex(step->point1);
      }
    }
    glEnd();
  }
}

// Leaves the scene's clock and birds as they are and does not clear the buffers, unlike frameStep.
void drawFlock(const FlockScene& scene, FlockDrawing& scratch) {
  buildFlockDrawing(scene, scratch);
  submitFlockDrawing(scratch);
}

void frameStep(FlockScene& scene, const FlockClock& clock, FlockDrawing& scratch) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  advanceClock(scene, clock);
  runDirector(scene);
  updateFlockAndBuildDrawing(scene, scratch);
  submitFlockDrawing(scratch);
}

}  // namespace corvane
